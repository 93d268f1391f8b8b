/*
 * Checks the sound and music lists against the archives that carry them. The set is built once and
 * shared by the tests; each list is split into lines, and each line must name a member of the same
 * archive. A last test feeds the list writer names that would spoil its lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "sound_set.h"

using namespace sound_gen;

namespace {

// The match is exact, including case. The result points into the archive and is null if the name
// is absent.
const SoundMember* Find(const SoundArchive& a, const std::string& name) {
    for (const SoundMember& m : a.members) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

// The lines as the game reads them: CR, LF or both end a line.
std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = char(bytes[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // Text after the last break still counts as a line, but a break at the very end adds none. The
    // list test therefore looks at the final byte itself.
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// Synthesising everything takes a moment: once for all the list tests.
const SoundSet& Built() {
    static const SoundSet set = BuildSoundSet();
    return set;
}

}  // namespace

TEST(SoundLists, EveryLineNamesAMemberOfItsOwnArchiveWithoutBlanks) {
    for (const SoundArchive* a : {&Built().game, &Built().levels}) {
        for (const char* list : {"sounds.dat", "musics.dat"}) {
            SCOPED_TRACE(list);
            const SoundMember* m = Find(*a, list);
            ASSERT_NE(m, nullptr);
            ASSERT_FALSE(m->bytes.empty());
            EXPECT_NE(m->bytes.back(), '\n');
            EXPECT_NE(m->bytes.back(), '\r');
            for (const std::string& line : Lines(m->bytes)) {
                EXPECT_FALSE(line.empty());
                EXPECT_EQ(line.find_first_of(" \t"), std::string::npos) << line;
                EXPECT_NE(Find(*a, line), nullptr) << line;
            }
        }
    }
}

TEST(SoundLists, StartMusicIsInTheGameArchiveOnlyAndNamesAreSafeMemberNames) {
    EXPECT_EQ(Built().game.musics.front(), "ritm.it");
    EXPECT_EQ(std::count(Built().levels.musics.begin(), Built().levels.musics.end(), "ritm.it"), 0);
    EXPECT_EQ(std::count(Built().game.sounds.begin(), Built().game.sounds.end(), "Click.wav"), 1);
    for (const SoundArchive* a : {&Built().game, &Built().levels}) {
        std::set<std::string> folded;
        for (const SoundMember& m : a->members) {
            SCOPED_TRACE(m.name);
            EXPECT_LE(m.name.size(), 32u);
            EXPECT_EQ(std::count(m.name.begin(), m.name.end(), '.'), 1);
            std::string f = m.name;
            // Folding to lower case catches two members whose names differ only in case.
            for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(folded.insert(f).second);
        }
    }
}

TEST(SoundListText, RefusesNamesThatWouldMakeBlankOrBrokenLines) {
    EXPECT_EQ(SoundListText({"a.wav", "b.wav"}),
              (std::vector<uint8_t>{'a', '.', 'w', 'a', 'v', '\r', '\n', 'b', '.', 'w', 'a', 'v'}));
    // The last name would split into two lines, and the blanks would become part of a name.
    for (const char* bad : {"", "a.wav ", " a.wav", "a\r\nb.wav"}) {
        EXPECT_THROW(SoundListText({"x.wav", bad}), std::invalid_argument) << bad;
    }
}
