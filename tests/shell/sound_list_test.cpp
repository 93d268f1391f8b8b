/*
 * Checks how TDDForm loads lists of sounds from archives and plays them by name. Archive builds an
 * archive on disk and reopens it, LoadSoundList reads a list member and the sounds it names, and
 * PlaySoundByName starts one of them. Nothing is sent to a sound device: the tests pull frames
 * from the mixer with Render and judge by their level which sounds are playing and how loud.
 * Playback moves on only as frames are pulled, so the order of plays, stops and renders decides
 * what a test hears.
 */
#include <gtest/gtest.h>

#include <map>

#include "archive/file_folder.h"
#include "platform/vcl/errors.h"
#include "shell/dd_form.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

namespace {

using TMembers = std::map<std::string, std::vector<uint8_t>>;

// The bytes of a list member, with no terminating zero, so a list ends exactly where its text
// does.
std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Sounds that tell apart which member is heard: the first frame is the level.
const std::vector<uint8_t> LevelClick = MakeLevelWav(22050, 2000, 1000);
const std::vector<uint8_t> GameClick = MakeLevelWav(22050, 2000, 3000);
const std::vector<uint8_t> Bell = MakeLevelWav(22050, 2000, 500);

class SoundListTest : public testing::Test {
protected:
    void SetUp() override {
        // Device 0: no output, only Mix renders, so levels are exact.
        ASSERT_TRUE(Form.Bass.BASS_Init(0, 22050, 0, nullptr));
        Form.Bass.BASS_Start();
    }

    // Written to disk and opened again, so the members are read from the file.
    TFileFolder& Archive(const std::string& name, const TMembers& members) {
        // Members are added in the order of the map's keys, not in the order a test writes them.
        // The file has to be saved before the second TFileFolder opens the same path.
        const std::string path = Temp.File(name);
        TFileFolder made = TFileFolder::CreateNew(path);
        for (const auto& [member, bytes] : members) {
            TMemoryStream s;
            s.Write(bytes.data(), int64_t(bytes.size()));
            made.AddFile(member, 0, s);
        }
        made.Save();
        return *Folders.emplace_back(std::make_unique<TFileFolder>(path));
    }

    // The mixer's output is 16-bit stereo with the two channels interleaved, hence two values for
    // each frame. Every call uses up the frames it returns.
    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(2 * size_t(frames));
        Form.Bass.Mix(out.data(), frames);
        return out;
    }
    int FirstFrame() { return Render(1)[0]; }

    TempFolder Temp;
    // Held by pointer, so that a reference returned by Archive stays good when a later archive
    // makes the vector grow. Members are destroyed in reverse order: the form goes first, then the
    // open archives, then the folder their files lie in.
    std::vector<std::unique_ptr<TFileFolder>> Folders;
    TDDForm Form;
};

}  // namespace

TEST_F(SoundListTest, LoadsBothListsAndALaterListReplacesAName) {
    TFileFolder& game = Archive("game.zxc", {{"musics.dat", Text("ritm.mod\r\n")},
                                             {"sounds.dat", Text("click.wav\n")},
                                             {"ritm.mod", MakeModule()},
                                             {"click.wav", GameClick}});
    // The last line has no line break.
    TFileFolder& level = Archive("level.zxc", {{"sounds.dat", Text("click.wav\r\nbell.wav")},
                                               {"CLICK.WAV", LevelClick},
                                               {"bell.wav", Bell}});
    // The lists build up in one SoundList. The third load names click.wav again and takes over the
    // entry at index 1 instead of adding a fourth, so the order stays ritm.mod, click.wav,
    // bell.wav. The level's list says click.wav while its member is CLICK.WAV: the archive ignores
    // case when it looks up a member.
    Form.LoadSoundList(game, "musics.dat", 1);
    Form.LoadSoundList(level, "sounds.dat", 0);
    Form.LoadSoundList(game, "sounds.dat", 0);

    ASSERT_EQ(Form.SoundList.size(), 3u);
    const std::vector<std::pair<std::string, uint8_t>> expected = {
        {"ritm.mod", 1}, {"click.wav", 0}, {"bell.wav", 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Form.SoundList[i].Name, expected[i].first);
        EXPECT_EQ(Form.SoundList[i].Kind, expected[i].second);
        EXPECT_NE(Form.SoundList[i].Handle, 0u) << expected[i].first;
    }
    EXPECT_EQ(Form.IndexOfSound("bell.wav"), 2);
    // Unlike the archive's lookup, the search in SoundList respects case.
    EXPECT_EQ(Form.IndexOfSound("Bell.wav"), -1);

    Form.PlaySoundByName("click.wav");
    EXPECT_EQ(FirstFrame(), 3000) << "the game archive's sample, loaded later, plays";
    // Without the stop the click would still be in the mix, and the frame would read 3500 instead
    // of 500.
    Form.StopAllSounds();
    Form.PlaySoundByName("bell.wav");
    EXPECT_EQ(FirstFrame(), 500);
}

TEST_F(SoundListTest, SamplesPlayAtTheConfiguredVolume) {
    TFileFolder& game =
        Archive("game.zxc", {{"sounds.dat", Text("click.wav")}, {"click.wav", LevelClick}});
    Form.LoadSoundList(game, "sounds.dat", 0);
    // The sample's level is 1000, so a volume of p percent is heard as 10 * p: index 2 means 80
    // percent and gives 800.
    const int percents[] = {100, 80, 60, 40, 20, 0};
    for (int idx = 1; idx <= 6; ++idx) {
        Form.StopAllSounds();
        Form.Settings.SoundVolumeIdx = idx;
        Form.PlaySoundByName("click.wav");
        EXPECT_EQ(FirstFrame(), 10 * percents[idx - 1]) << "volume index " << idx;
    }
    // Each call adds a playback; the sixth takes over the oldest.
    Form.StopAllSounds();
    Form.Settings.SoundVolumeIdx = 1;
    for (int i = 0; i < 6; ++i) Form.PlaySoundByName("click.wav");
    // Five playbacks of level 1000 add up to 5000; a sixth voice of its own would give 6000.
    EXPECT_EQ(FirstFrame(), 5000);
    // An unknown or empty name is ignored: it neither raises an error nor disturbs what is
    // playing.
    Form.PlaySoundByName("nothing.wav");
    Form.PlaySoundByName("");
    EXPECT_EQ(FirstFrame(), 5000);
}

TEST_F(SoundListTest, MusicRestartsOnlyWhenAudibleButAlwaysBecomesCurrent) {
    TFileFolder& game =
        Archive("game.zxc", {{"musics.dat", Text("ritm.mod")}, {"ritm.mod", MakeModule()}});
    Form.LoadSoundList(game, "musics.dat", 1);
    Form.Settings.MusicVolumeIdx = 6;  // silence
    Form.PlaySoundByName("ritm.mod");
    // The name becomes the current music even at zero volume, where nothing is heard.
    EXPECT_EQ(Form.CurrentMusic, "ritm.mod");
    EXPECT_EQ(Peak(Render(2000)), 0);

    Form.Settings.MusicVolumeIdx = 1;
    // Cleared so that the check below can only pass if the second play sets the name again.
    Form.CurrentMusic.clear();
    Form.PlaySoundByName("ritm.mod");
    EXPECT_EQ(Form.CurrentMusic, "ritm.mod");
    EXPECT_GT(Peak(Render(2000)), 500);

    // Listed again: the playing module is freed, which stops it, and reloaded in place.
    TFileFolder& level =
        Archive("level.zxc", {{"musics.dat", Text("ritm.mod")}, {"ritm.mod", MakeModule()}});
    // A different handle after the second load shows that the module was really loaded anew, while
    // the list keeps its single entry.
    const uint32_t before = Form.SoundList[0].Handle;
    Form.LoadSoundList(level, "musics.dat", 1);
    ASSERT_EQ(Form.SoundList.size(), 1u);
    EXPECT_NE(Form.SoundList[0].Handle, before);
    // Loading does not start the music again by itself; that takes another play by name.
    EXPECT_EQ(Peak(Render(2000)), 0);
    Form.PlaySoundByName("ritm.mod");
    EXPECT_GT(Peak(Render(2000)), 500);
}

TEST_F(SoundListTest, StopAllSoundsSilencesSamplesAndMusic) {
    TFileFolder& game = Archive("game.zxc", {{"musics.dat", Text("ritm.mod")},
                                             {"sounds.dat", Text("click.wav\r\nnoise.wav")},
                                             {"ritm.mod", MakeModule()},
                                             {"click.wav", LevelClick},
                                             {"noise.wav", std::vector<uint8_t>(300, 0x41)}});
    Form.LoadSoundList(game, "musics.dat", 1);
    Form.LoadSoundList(game, "sounds.dat", 0);
    // A member that exists but holds no sound keeps its place in the list with a zero handle.
    // Playing it below does nothing and leaves the click and the music to be heard. A member that
    // is absent raises an error instead.
    EXPECT_EQ(Form.SoundList[2].Handle, 0u) << "what is no sound loads as nothing";
    Form.PlaySoundByName("noise.wav");
    Form.PlaySoundByName("click.wav");
    Form.PlaySoundByName("ritm.mod");
    EXPECT_GT(Peak(Render(500)), 500);
    Form.StopAllSounds();
    EXPECT_EQ(Peak(Render(2000)), 0);
}

TEST_F(SoundListTest, NamesDifferingInCaseKeepTheirOwnEntries) {
    TFileFolder& game = Archive(
        "game.zxc", {{"sounds.dat", Text("click.wav\nClick.wav\n")}, {"click.wav", LevelClick}});
    Form.LoadSoundList(game, "sounds.dat", 0);
    // Both lines find the one member click.wav, since the archive ignores case, yet they stay two
    // entries. If playing matched names without case, both would sound and the level would be
    // 2000.
    ASSERT_EQ(Form.SoundList.size(), 2u);
    Form.PlaySoundByName("Click.wav");
    EXPECT_EQ(FirstFrame(), 1000) << "one entry plays, not both";
}

TEST_F(SoundListTest, AMissingMemberRaisesTheArchiveLoadError) {
    struct Case {
        const char* what;
        std::string list;
        std::string listName;
    };
    // A line is taken as it stands: a blank line is looked up as an empty name, and a trailing
    // blank stays part of the name, so neither finds a member. In the first case the list itself
    // is absent.
    const Case cases[] = {
        {"no such list", "click.wav", "other.dat"},
        {"no such member", "click.wav\r\ngone.wav\r\nbell.wav", "sounds.dat"},
        {"a blank line", "click.wav\r\n\r\nbell.wav", "sounds.dat"},
        {"a trailing blank", "click.wav\r\nbell.wav ", "sounds.dat"},
    };
    for (const Case& c : cases) {
        // A form of its own for each case, so that its SoundList starts empty and the count below
        // belongs to this case alone.
        TDDForm form;
        ASSERT_TRUE(form.Bass.BASS_Init(0, 22050, 0, nullptr));
        TFileFolder& game =
            Archive(std::string(c.what) + ".zxc",
                    {{"sounds.dat", Text(c.list)}, {"click.wav", LevelClick}, {"bell.wav", Bell}});
        try {
            form.LoadSoundList(game, c.listName, 0);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Cannot load file (wrong file name)") << c.what;
        }
        // Loading stops at the bad line: what came before it stays loaded.
        const bool listFound = c.listName == "sounds.dat";
        // When the list is found, click.wav comes before the bad line and is the one entry kept;
        // when it is not, nothing is loaded.
        EXPECT_EQ(form.SoundList.size(), listFound ? 1u : 0u) << c.what;
        EXPECT_EQ(form.IndexOfSound("bell.wav"), -1) << c.what;
    }
}
