/*
 * Checks that WorkingCopyWhole accepts the archive TPNGMorf makes from a shipped one and refuses
 * it after a small change. The fixture writes the shipped archive, converts it and keeps the fresh
 * bytes in Made. Tests then spoil the file at Copy, and Whole opens both archives again to compare
 * what is on disk. Each spoiled file is built from Made or from a freshly restored copy, so one
 * fault never hides behind another.
 */
#include "archive/working_copy.h"

#include <gtest/gtest.h>

#include <functional>

#include "archive/png_morf.h"
#include "morf_fixture.h"

namespace {

// A shipped archive with a packed pair, a picture whose colours are its own JPEG member and
// a text, and the working copy the conversion makes of it.
class WorkingCopyTest : public ::testing::Test {
public:
    void SetUp() override {
        // The pair a._JPG and a._PNG ends up joined as a.PNG, while x.PnG ends up as x._PnG beside
        // the kept x._jpg. The tests below look members up by these converted names.
        const TImageRows Pic = Picture();
        WriteArchive(Shipped, {{"a._JPG", JpegOf(Pic)},
                               {"a._PNG", GreyOf(Pic)},
                               {"x.PnG", PngOf(Pic)},
                               {"x.jpg", JpegOf(Pic)},
                               {"c.txt", BytesOf(std::string("some text"))}});
        TPNGMorf(90).MorphFile(Shipped, Copy);
        Made = ReadFile(Copy);
    }

    bool Whole() {
        TFileFolder CopyFolder(Copy), ShippedFolder(Shipped);
        return WorkingCopyWhole(CopyFolder, ShippedFolder);
    }

    // Where a member's bytes start in the copy.
    size_t StartOf(const std::string& Name) {
        // Offsets count from DataStart, not from the start of the file. The directory is read from
        // the file at Copy, so that file must still be laid out like the bytes being edited.
        TFileFolder Folder(Copy);
        return size_t(Folder.DataStart() + Folder.Dir().at(size_t(Folder.IndexOf(Name))).Offset);
    }

    // Temp must stay declared before the two paths, because their initialisers call it and members
    // are built in order of declaration.
    TempFolder Temp;
    std::string Shipped = Temp.File("shipped.zxc");
    std::string Copy = Temp.File("copy.zxc");
    std::string Made;
};

TEST_F(WorkingCopyTest, TheConversionsOwnCopyIsWhole) {
    EXPECT_TRUE(Whole());
    // The tags are kept with the members but read by nothing.
    std::vector<TMember> Members = ReadArchive(Copy);
    for (TMember& M : Members) M.Tag = 77;
    WriteArchive(Copy, Members);
    EXPECT_TRUE(Whole());
}

TEST_F(WorkingCopyTest, ACutOrAChangeAnywhereShows) {
    const struct {
        const char* What;
        std::function<void(WorkingCopyTest&)> Spoil;
    } Cases[] = {
        {"cut in half",
         [](WorkingCopyTest& T) { WriteFile(T.Copy, T.Made.substr(0, T.Made.size() / 2)); }},
        {"cut by a byte",
         [](WorkingCopyTest& T) { WriteFile(T.Copy, T.Made.substr(0, T.Made.size() - 1)); }},
        {"a byte beyond", [](WorkingCopyTest& T) { WriteFile(T.Copy, T.Made + "!"); }},
        {"header", [](WorkingCopyTest& T) { WriteFile(T.Copy, "\x39\x31" + T.Made.substr(2)); }},
        {"a copied text",
         [](WorkingCopyTest& T) {
             std::string B = T.Made;
             // Flipping a bit changes the byte whatever it held, and the length stays the same, so
             // only a look at the content can tell.
             B[T.StartOf("c.txt") + 2] ^= 1;
             WriteFile(T.Copy, B);
         }},
        {"a joined picture",
         [](WorkingCopyTest& T) {
             std::string B = T.Made;
             B[T.StartOf("a.PNG") + 40] ^= 1;
             WriteFile(T.Copy, B);
         }},
        {"an alpha half",
         [](WorkingCopyTest& T) {
             std::string B = T.Made;
             B[T.StartOf("x._PnG") + 20] ^= 0x80;
             WriteFile(T.Copy, B);
         }},
        {"a kept JPEG",
         [](WorkingCopyTest& T) {
             std::string B = T.Made;
             B[T.StartOf("x._jpg") + 30] ^= 4;
             WriteFile(T.Copy, B);
         }},
        {"a name the conversion never gives",
         [](WorkingCopyTest& T) {
             std::vector<TMember> Members = ReadArchive(T.Copy);
             // The bytes stay those of a real member and the archive is well formed; only the name
             // is wrong.
             Members.back().Name = "d.txt";
             WriteArchive(T.Copy, Members);
         }},
        {"a member dropped",
         [](WorkingCopyTest& T) {
             std::vector<TMember> Members = ReadArchive(T.Copy);
             // What remains is a readable archive, so the loss shows only against the shipped one.
             Members.erase(Members.begin());
             WriteArchive(T.Copy, Members);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        // Restoring comes first, since some cases read the copy's directory before they spoil it.
        WriteFile(Copy, Made);
        C.Spoil(*this);
        EXPECT_FALSE(Whole());
    }
}

// Enough members to be looked at on several threads: a change shows wherever it lies.
TEST(WorkingCopyOfManyMembers, AChangeShowsInAnyRun) {
    TempFolder Temp;
    const std::string Shipped = Temp.File("shipped.zxc"), Copy = Temp.File("copy.zxc");
    std::vector<TMember> Members;
    for (int i = 0; i < 300; ++i)
        Members.push_back({"t" + std::to_string(i) + ".txt", BytesOf("text " + std::to_string(i))});
    WriteArchive(Shipped, Members);
    TPNGMorf(90).MorphFile(Shipped, Copy);
    const std::string Made = ReadFile(Copy);
    auto Whole = [&] {
        TFileFolder CopyFolder(Copy), ShippedFolder(Shipped);
        return WorkingCopyWhole(CopyFolder, ShippedFolder);
    };
    EXPECT_TRUE(Whole());
    // First, middle and last member, so that a run skipped at either end or in between would show.
    for (int Spoiled : {0, 150, 299}) {
        SCOPED_TRACE(Spoiled);
        // From the second round on, this opens the copy spoiled before. Only one data byte differs
        // there, so its offsets still fit Made.
        TFileFolder Folder(Copy);
        const TDirEntry& E =
            Folder.Dir().at(size_t(Folder.IndexOf("t" + std::to_string(Spoiled) + ".txt")));
        std::string B = Made;
        B[size_t(Folder.DataStart() + E.Offset)] ^= 1;
        WriteFile(Copy, B);
        EXPECT_FALSE(Whole());
    }
}

}  // namespace
