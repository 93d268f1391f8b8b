/*
 * Opens the options window, changes settings and radios behind it, and checks which of them
 * survive OK and Cancel. OK writes the settings to options.cfg; Cancel reads that file again and
 * sets the buttons from it. A language choice is held back until the language window confirms it.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "support/config_home.h"

namespace {

int32_t StateOf(TCommandForm& t, const std::string& Name) { return t.Button(Name).State; }

}  // namespace

TEST(OptionsCommands, OkWritesWhatTheWindowLeft) {
    TCommandForm t;
    t.Open(1, "LevelMapWindow");
    t.Run("LMOptions");
    // Settings are changed directly, in place of clicks on the boxes, and after the window has
    // opened.
    t.Form.Settings.ShowHintHelp = false;
    t.Form.Settings.SoundVolumeIdx = 4;
    EXPECT_FALSE(t.Run("WindowGOClose"));
    EXPECT_EQ(t.Current(), "LevelMapWindow");
    TSettings Read;
    Read.LoadOptions(t.Form.ProgramFolder);
    EXPECT_FALSE(Read.ShowHintHelp);
    EXPECT_EQ(Read.SoundVolumeIdx, 4);
}

// Cancel goes back to options.cfg and shows it, whatever the boxes and radios did.
TEST(OptionsCommands, CancelPutsOptionsAndChecksBack) {
    TCommandForm t;
    t.Form.Settings.ShowPrompting = false;
    t.Form.Settings.FullScreenMode = 0;
    t.Form.Settings.DesktopWidth = 1920;
    t.Form.Settings.MusicVolumeIdx = 3;  // 60
    t.Form.Settings.SoundVolumeIdx = 4;  // 40
    // Cancel reads this file back, so it must be written before the changes below.
    t.Form.Settings.SaveOptions(t.Form.ProgramFolder);
    t.Open(0, "StartMenuWindow");
    t.Run("SMOptions");

    t.Form.Settings.ShowPrompting = true;
    // Button state 2 is checked and 1 unchecked. Settings and buttons are changed separately, so
    // both have to be put back.
    t.Button("CBShowPrompting").State = 2;
    t.Button("CBFullScreen").State = 2;
    t.Form.Settings.MusicVolumeIdx = 6;
    t.Form.Settings.SoundVolumeIdx = 1;
    t.Button("Music0").State = 2;
    t.Button("Music60").State = 1;
    EXPECT_FALSE(t.Run("WindowGOCancel"));

    EXPECT_EQ(t.Current(), "StartMenuWindow");
    EXPECT_FALSE(t.Form.Settings.ShowPrompting);
    EXPECT_EQ(t.Form.Settings.FullScreenMode, 0);
    EXPECT_EQ(t.Form.Settings.MusicVolumeIdx, 3);
    EXPECT_EQ(t.Form.Settings.SoundVolumeIdx, 4);
    struct Check {
        const char* Name;
        int32_t State;
    };
    // Index 3 has to check Music60 and index 4 Sound40, and the other radios listed here go back
    // to 1.
    for (const Check& c : {Check{"CBShowPrompting", 1}, Check{"CBShowHintHelp", 2},
                           Check{"CBFullScreen", 1}, Check{"Music100", 1}, Check{"Music60", 2},
                           Check{"Music0", 1}, Check{"Sound100", 1}, Check{"Sound40", 2}})
        EXPECT_EQ(StateOf(t, c.Name), c.State) << c.Name;
}

// The choice counts only after the language window's OK, and Cancel shows the language in use.
TEST(OptionsCommands, LanguageIsTakenOnlyWhenConfirmed) {
    for (const bool Confirm : {false, true}) {
        TConfigHome Home;
        TCommandForm t;
        t.Form.GameFolder = std::make_unique<TFileFolder>(TFileFolder::CreateNew("game.zxc"));
        for (const char* Member : {"enu.lng", "deu.lng"})
            t.Form.GameFolder->AddFile(Member, 0, TMemoryStream());
        t.Open(0, "StartMenuWindow");
        t.Run("SMOptions");
        t.Run("WindowGOSelectLanguage");
        t.Button("deu.lng").State = 2;
        if (Confirm) t.Run("SelectLanguage_Ok");
        // OK in the options window does not take a language still unconfirmed, so without Confirm
        // LangCode stays empty and neither radio is checked.
        t.Run("WindowGOClose");
        t.Run("WindowGOCancel");
        EXPECT_EQ(StateOf(t, "deu.lng"), Confirm ? 2 : 1) << Confirm;
        EXPECT_EQ(StateOf(t, "eng.lng"), 1) << Confirm;
        EXPECT_EQ(t.Form.LangCode, Confirm ? "deu" : "") << Confirm;
    }
}
