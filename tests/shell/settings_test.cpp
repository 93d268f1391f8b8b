/*
 * Checks how the game's settings are read from options.cfg and written back, with a real file in a
 * temporary folder for each case. Reading goes through LoadFrom, which writes the file, sets the
 * desktop size and then calls LoadOptions, so that range checks can be tried against a chosen
 * desktop. Missing, malformed and out-of-range values are expected to end as usable settings.
 * Saving is checked by reading the raw keys with TIniFile, by loading them into a second
 * TSettings, and by cutting the write short with a file size limit.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/errors.h"
#include "platform/vcl/ini_file.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace {

// The desktop size has to be set before LoadOptions, which judges the screen size, window position
// and full-screen mode against it.
TSettings LoadFrom(const TempFolder& folder, const std::string& options, int desktopWidth = 1920,
                   int desktopHeight = 1080) {
    // Empty text leaves the folder without options.cfg, which is how a caller asks for the
    // missing-file case.
    if (!options.empty()) WriteFile(folder.File("options.cfg"), options);
    TSettings s;
    s.DesktopWidth = desktopWidth;
    s.DesktopHeight = desktopHeight;
    s.LoadOptions(folder.Path.string());
    return s;
}

}  // namespace

TEST(Settings, MissingFileGivesDefaults) {
    TempFolder temp;
    const TSettings s = LoadFrom(temp, "");
    EXPECT_EQ(s.ScreenWidth, 800);
    EXPECT_EQ(s.ScreenHeight, 600);
    EXPECT_EQ(s.BitsPerPixel, 32);
    EXPECT_EQ(s.BonusTimeout, 10);
    EXPECT_EQ(s.SoundVolumeIdx, 1);
    EXPECT_EQ(s.FullScreenMode, 1);
    EXPECT_EQ(s.PlayerName, "Player");
    EXPECT_TRUE(s.ShowPrompting && s.MakeFishkaTransparent && s.ShowBonusEffects && s.ShowHintHelp);
    // The volume index counts from 1, the loudest at 100 percent, to 6, which is silence.
    EXPECT_EQ(TSettings::VolumePercents[6], 0);
    EXPECT_EQ(TSettings::VolumePercents[1], 100);
}

TEST(Settings, ReadsTheFile) {
    TempFolder temp;
    const TSettings s =
        LoadFrom(temp,
                 "[Options]\nScreenWidth=1024\nBitsPerPixel=16\nSoundVolumeIdx=3\n"
                 "MusicVolumeIdx=6\nFullScreenMode=0\nWindowModeX=40\nWindowModeY=$20\n"
                 "PlayerName=Ada Lovelace\nShowPrompting=2\nShowHintHelp=0\n"
                 "ScreenHeight=tall\n[Game]\nBonusTimeout=65546\n");
    EXPECT_EQ(s.ScreenWidth, 1024);
    EXPECT_EQ(s.ScreenHeight, 600);  // not a number
    EXPECT_EQ(s.BitsPerPixel, 16);
    EXPECT_EQ(s.BonusTimeout, 10);  // low 16 bits of 65546
    EXPECT_EQ(s.SoundVolumeIdx, 3);
    // Loading fills both the volume index in use and its saved copy.
    EXPECT_EQ(s.SavedSoundVolumeIdx, 3);
    EXPECT_EQ(s.MusicVolumeIdx, 6);
    EXPECT_EQ(s.SavedMusicVolumeIdx, 6);
    EXPECT_EQ(s.FullScreenMode, 0);
    EXPECT_EQ(s.WindowModeX, 40);
    // A leading $ marks a hexadecimal number, so $20 is 2 * 16 = 32.
    EXPECT_EQ(s.WindowModeY, 32);
    EXPECT_EQ(s.PlayerName, "Ada Lovelace");
    EXPECT_FALSE(s.ShowPrompting);  // only 1 is on
    EXPECT_FALSE(s.ShowHintHelp);
    EXPECT_TRUE(s.ShowBonusEffects);
}

TEST(Settings, HandEditedValuesStayInRange) {
    struct Case {
        const char* options;
        int desktop, sound, music, fullScreen;
    };
    // Volume indexes run from 1 to 6. One outside goes back to 1 rather than to the nearest end,
    // so 7 gives 1 and not 6. A full-screen mode other than 0 or 1 counts as windowed, but the
    // desktop has the last word: 2 gives 0 at a width of 1920 and 1 at 640.
    const Case cases[] = {
        {"[Options]\nSoundVolumeIdx=0\nMusicVolumeIdx=7\n", 1920, 1, 1, 1},
        {"[Options]\nSoundVolumeIdx=-3\nMusicVolumeIdx=99\n", 1920, 1, 1, 1},
        {"[Options]\nFullScreenMode=2\n", 1920, 1, 1, 0},
        {"[Options]\nFullScreenMode=-1\n", 1920, 1, 1, 0},
        {"[Options]\nFullScreenMode=0\n", 800, 1, 1, 1},  // narrow desktop forces full screen
        {"[Options]\nFullScreenMode=2\n", 640, 1, 1, 1},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const TSettings s = LoadFrom(temp, c.options, c.desktop);
        EXPECT_EQ(s.SoundVolumeIdx, c.sound) << c.options;
        EXPECT_EQ(s.MusicVolumeIdx, c.music) << c.options;
        EXPECT_EQ(s.FullScreenMode, c.fullScreen) << c.options << " desktop " << c.desktop;
    }
}

// A size or position the desktop cannot hold falls back to its default, so that the display
// is set up and the window is on the screen.
TEST(Settings, ScreenAndWindowFitTheDesktop) {
    struct Case {
        const char* options;
        int width, height, x, y;
    };
    // The window's position is held to a frame of 800 by 600, whatever screen size is set. On the
    // 1920 by 1080 desktop the last position that fits is 1920 - 800 = 1120 across and 1080 - 600
    // = 480 down; 1121 and 481 are one too far and give 0. Likewise a screen height of 1080 is
    // kept and 1081 becomes 600.
    const Case cases[] = {
        {"ScreenWidth=1920\nScreenHeight=1080\nWindowModeX=1120\nWindowModeY=480\n", 1920, 1080,
         1120, 480},
        {"ScreenWidth=-1\nScreenHeight=0\nWindowModeX=2147483647\nWindowModeY=-2147483648\n", 800,
         600, 0, 0},
        {"ScreenWidth=100000\nScreenHeight=1081\nWindowModeX=100000\nWindowModeY=481\n", 800, 600,
         0, 0},
        {"ScreenWidth=0\nScreenHeight=-600\nWindowModeX=1121\nWindowModeY=-1\n", 800, 600, 0, 0},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const TSettings s =
            LoadFrom(temp, std::string("[Options]\nFullScreenMode=0\n") + c.options);
        EXPECT_EQ(s.ScreenWidth, c.width) << c.options;
        EXPECT_EQ(s.ScreenHeight, c.height) << c.options;
        EXPECT_EQ(s.WindowModeX, c.x) << c.options;
        EXPECT_EQ(s.WindowModeY, c.y) << c.options;
    }
    // The defaults hold on a desktop smaller than the frame.
    TempFolder temp;
    const TSettings small = LoadFrom(temp, "[Options]\nScreenWidth=800\n", 640, 480);
    EXPECT_EQ(small.ScreenWidth, 800);
    EXPECT_EQ(small.ScreenHeight, 600);
}

TEST(Settings, SaveWritesOnlyItsKeys) {
    TempFolder temp;
    TSettings s;
    s.PlayerName = "Zo\xEB";
    s.SoundVolumeIdx = 4;
    s.ShowPrompting = false;
    // The live window position goes into the file under another key, WindowModeX, and only in
    // windowed mode, so the first save below must leave it out.
    s.WindowLeft = 12;
    s.SaveOptions(temp.Path.string());

    const TIniFile ini(temp.File("options.cfg"));
    EXPECT_EQ(ini.ReadString("Options", "PlayerName", ""), "Zo\xEB");
    EXPECT_EQ(ini.ReadInteger("Options", "SoundVolumeIdx", 0), 4);
    EXPECT_EQ(ini.ReadInteger("Options", "MusicVolumeIdx", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Options", "FullScreenMode", 9), 1);
    EXPECT_EQ(ini.ReadInteger("Options", "ShowPrompting", 9), 0);
    EXPECT_EQ(ini.ReadInteger("Options", "ShowHintHelp", 9), 1);
    // The fallback -7 is a value these settings do not hold, so getting it back proves that the
    // key is absent from the file.
    for (const char* key : {"WindowModeX", "ScreenWidth", "ScreenHeight", "BitsPerPixel"})
        EXPECT_EQ(ini.ReadInteger("Options", key, -7), -7) << key;
    EXPECT_EQ(ini.ReadInteger("Game", "BonusTimeout", -7), -7);

    s.FullScreenMode = 0;  // windowed: the position is kept as well
    // A folder path with a trailing slash must lead to the same options.cfg, which is opened again
    // below.
    s.SaveOptions(temp.Path.string() + "/");
    const TIniFile again(temp.File("options.cfg"));
    EXPECT_EQ(again.ReadInteger("Options", "WindowModeX", -7), 12);
    EXPECT_EQ(again.ReadInteger("Options", "WindowModeY", -7), 0);

    TSettings back;
    // Without a desktop wide enough, loading would force full screen and the windowed mode just
    // saved could not be seen.
    back.DesktopWidth = 1920;
    back.DesktopHeight = 1080;
    back.LoadOptions(temp.Path.string());
    EXPECT_EQ(back.FullScreenMode, 0);
    EXPECT_EQ(back.WindowModeX, 12);
    EXPECT_FALSE(back.ShowPrompting);
}

TEST(Settings, ASaveThatCannotBeWrittenWholeLeavesTheOldFile) {
    TempFolder temp;
    const std::string old = "[Options]\r\nPlayerName=Ann\r\nSoundVolumeIdx=2\r\n";
    WriteFile(temp.File("options.cfg"), old);
    TSettings s;
    s.PlayerName = "Bea";
    s.SoundVolumeIdx = 5;
    s.FullScreenMode = 0;
    {
        // Room for a file of a few keys, not for all of them: no mix of old and new values.
        const FileSizeLimit full(old.size() + 40);
        // The old text is 45 bytes long, so the limit is 85. The two old keys with their header,
        // the music volume and the full-screen mode come to 81 bytes, and one more switch passes
        // the limit. The save must therefore fail partway and report it by throwing.
        EXPECT_THROW(s.SaveOptions(temp.Path.string()), Exception);
    }
    EXPECT_EQ(ReadFile(temp.File("options.cfg")), old);
    // The only entry left is options.cfg, so a failed save leaves no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path), {}), 1);
}
