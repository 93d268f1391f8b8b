/*
 * Sends mouse releases to a form and checks what they change in controls, settings, lists, level
 * cards and rendered sound. TPointerForm reads the interface text, opens a sound device that is
 * heard only through Mix, loads three sounds and makes the options window current. A test then
 * calls Click or ClickIn, which store the cursor and run FormMouseUp, and looks at the form's
 * state or at the peak returned by Heard. TMapForm adds a small level and two cards on top of
 * that. Load order matters, because one test reaches the music by its place in SoundList.
 */
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "puzzle/archive_fixture.h"
#include "puzzle/fixture.h"
#include "support/sound_files.h"

namespace {

// The options window at (100, 100) with its check boxes, radios, fields and a list of
// 5 + 1 rows (rows 20 pixels high from y = 5); two main-screen controls come first.
const char* const PointerInterface = R"([checkbox] CBShowPrompting
[rect] 10 10 50 30
[playsound] click.wav
[button] Beneath
[rect] 30 20 70 40
[playsound] bell.wav
[window] MapWindow
[window] OptionsWindow
[windowrect] 100 100 500 500
[checkbox] CBShowHintHelp
[rect] 0 0 20 20
[checkbox] CBShowBonusEffects
[rect] 10 0 30 20
[checkbox] CBFullScreen
[rect] 0 30 20 50
[radiogroup]
[radiobutton] Music100
[rect] 0 60 20 80
[radiobutton] Music20
[rect] 30 60 50 80
[radiobutton] Music0
[rect] 60 60 80 80
[radiogroup]
[radiobutton] Sound100
[rect] 0 90 20 110
[radiobutton] Sound60
[rect] 30 90 50 110
[edit] PlayerName
[text] Ann
[rect] 0 120 100 140
[edit] Locked
[text] Fixed
[rect] 0 150 100 170
[editavailable] NO
[bookmark] TabTwo
[rect] 0 180 20 200
[list] SavesList
[listrect] 200 0 300 110
[listlinespace] 20
[listuprect] 300 0 310 10
[listdownrect] 300 100 310 110
[listeditnametochange] PlayerName
[window] HelpWindow
[bookmark] TabIntro
[bookmark] TabHowToPlay
)";

struct TPointerForm : TInterfaceForm {
    // EXPECT is used here because the ASSERT macros of GoogleTest return from the function and
    // cannot be used in a constructor. Read comes first, since the window and list looked up below
    // exist only after it.
    TPointerForm() {
        Read(PointerInterface);
        // Device 0 has no output: only Mix renders, so what is heard can be checked.
        EXPECT_TRUE(Form.Bass.BASS_Init(0, 22050, 0, nullptr));
        Form.Bass.BASS_Start();
        // The two levels tell the sounds apart by their peak: 1000 is the click alone, 3000 the
        // bell alone, and 4000 would be both at once.
        Sound("click.wav", MakeLevelWav(22050, 2000, 1000), 0);
        Sound("bell.wav", MakeLevelWav(22050, 2000, 3000), 0);
        // The third sound loaded, so it is SoundList[2], which the music test stops by hand. The
        // last argument is 1 for the module and 0 for the two wave sounds.
        Sound("tune.mod", MakeModule(), 1);
        Form.Interface.CurrentWindow = Form.Interface.IndexOfWindow("OptionsWindow");
        // Eight items against six row places give a highest TopRow of 8 - 6 = 2.
        List("SavesList").Items = {"a", "b", "c", "d", "e", "f", "g", "h"};
    }

    void Sound(const std::string& Name, const std::vector<uint8_t>& Bytes, uint8_t Kind) {
        TMemoryStream s;
        s.Write(Bytes.data(), int64_t(Bytes.size()));
        Form.LoadSoundFromStream(s, Name, Kind);
    }

    // A release at (X, Y) in client pixels, the cursor stored there first.
    void Click(int X, int Y, TMouseButton Button = mbLeft) {
        Form.MouseX = X;
        Form.MouseY = Y;
        Form.FormMouseUp(nullptr, Button, 0, X, Y);
    }
    // A click on a point of the options window's contents.
    void ClickIn(int X, int Y) { Click(100 + X, 100 + Y); }

    // Renders stereo frames, two values for each, and returns their peak. Every call moves the
    // playback on, so a second call hears what follows, and Heard(1) looks at the first frame
    // alone.
    int Heard(int Frames = 2000) {
        std::vector<int16_t> out(2 * size_t(Frames));
        Form.Bass.Mix(out.data(), Frames);
        return Peak(out);
    }
};

}  // namespace

TEST(ControlClick, EveryMouseButtonActsAlikeAndPlaysTheClickSound) {
    for (TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
        TPointerForm t;
        // With -1 no window is open and the main-screen controls take the click. The point (35,
        // 25) lies in both of their rectangles, 10 10 50 30 and 30 20 70 40.
        t.Form.Interface.CurrentWindow = -1;
        t.Form.MouseIsDown = 1;
        t.Click(35, 25, button);
        EXPECT_EQ(t.Form.MouseIsDown, 0);
        // State 1 is an unchecked box and 2 a checked one; the setting follows in the same click.
        EXPECT_EQ(t.Button("CBShowPrompting").State, 1);
        EXPECT_FALSE(t.Form.Settings.ShowPrompting);
        // The first of the two overlapping controls alone, with its own sound.
        EXPECT_EQ(t.Heard(1), 1000) << button;
    }
}

TEST(ControlClick, HeldPieceBlocksEveryControlButTheCursorIsStillTaken) {
    TPointerForm t;
    t.ClickIn(5, 125);
    // The cursor goes behind the last character: "Ann" has three.
    EXPECT_EQ(t.Button("PlayerName").CursorPos, 3);
    // HeldFishka is an index, so 0 already means a held piece and -1 means none.
    t.Form.HeldFishka = 0;
    t.ClickIn(5, 5);
    EXPECT_EQ(t.Button("CBShowHintHelp").State, 2);
    EXPECT_TRUE(t.Form.Settings.ShowHintHelp);
    // The field loses its cursor although the box under the click did not react: taking the cursor
    // does not depend on the held piece.
    EXPECT_EQ(t.Button("PlayerName").CursorPos, -1);

    // A hit stops the scan: a field after the hit control keeps its cursor.
    t.Form.HeldFishka = -1;
    t.ClickIn(5, 125);
    // x = 15 lies in both boxes, 0 to 20 and 10 to 30. The scan ends at the first, before it gets
    // to PlayerName, which is further down the interface text.
    t.ClickIn(15, 5);
    EXPECT_EQ(t.Button("CBShowHintHelp").State, 1) << "first of two overlapping controls";
    EXPECT_EQ(t.Button("CBShowBonusEffects").State, 2);
    EXPECT_EQ(t.Button("PlayerName").CursorPos, 3);
    // A click on nothing takes it.
    t.ClickIn(390, 390);
    EXPECT_EQ(t.Button("PlayerName").CursorPos, -1);
}

TEST(ControlClick, KindsOfCheckBoxesFieldsAndBookmarks) {
    TPointerForm t;
    t.ClickIn(5, 5);
    EXPECT_FALSE(t.Form.Settings.ShowHintHelp);
    t.ClickIn(5, 5);
    EXPECT_TRUE(t.Form.Settings.ShowHintHelp);
    EXPECT_EQ(t.Button("CBShowHintHelp").State, 2);

    // The full-screen box only flips FullScreenChanged. The mode in the settings stays as it was,
    // and a second click withdraws the change.
    const int fullScreen = t.Form.Settings.FullScreenMode;
    t.ClickIn(5, 35);
    EXPECT_TRUE(t.Form.FullScreenChanged);
    t.ClickIn(5, 35);
    EXPECT_FALSE(t.Form.FullScreenChanged);
    EXPECT_EQ(t.Form.Settings.FullScreenMode, fullScreen);

    t.ClickIn(5, 155);
    EXPECT_EQ(t.Button("Locked").CursorPos, -1) << "a read-only field gets no cursor";

    // A bookmark turns the page now shown, CurrentTab. ActiveTab, the page a window opens with,
    // must not move with it.
    const int32_t activeTab = t.Form.Interface.Windows[1].ActiveTab;
    t.ClickIn(5, 185);
    EXPECT_EQ(t.Form.Interface.CurrentTab, t.Button("TabTwo").Tab);
    EXPECT_EQ(t.Form.Interface.Windows[1].ActiveTab, activeTab);
}

// The index counts down the volumes: 1 is 100 percent, 5 is 20 and 6 is silence. The option
// controls have no "[playsound]" of their own, so what is heard here is the tune.
TEST(VolumeRadios, MusicRestartsOnlyWhenItWasSilent) {
    TPointerForm t;
    TSettings& s = t.Form.Settings;
    t.Form.PlaySoundByName("tune.mod");
    ASSERT_GT(t.Heard(), 500);
    // Checked already at 100: the volumes are set again, the music is not restarted.
    t.Form.Bass.BASS_ChannelStop(t.Form.SoundList[2].Handle);
    t.ClickIn(5, 65);
    EXPECT_EQ(t.Button("Music100").State, 2);
    EXPECT_EQ(s.MusicVolumeIdx, 1);
    // The channel was stopped by hand, so a peak above 0 would betray a restart.
    EXPECT_EQ(t.Heard(), 0);

    t.ClickIn(65, 65);
    EXPECT_EQ(s.MusicVolumeIdx, 6);
    EXPECT_EQ(t.Button("Music0").State, 2);
    EXPECT_EQ(t.Button("Music100").State, 1);
    EXPECT_EQ(t.Heard(), 0);

    // Going from index 6 to 5 leaves silence, the one step here that must start the stopped music
    // again.
    t.ClickIn(35, 65);
    EXPECT_EQ(s.MusicVolumeIdx, 5);
    EXPECT_EQ(t.Button("Music0").State, 1);
    EXPECT_EQ(t.Button("Sound100").State, 2) << "another group is left alone";
    const int quiet = t.Heard();
    EXPECT_GT(quiet, 0) << "restarted at 20 percent";

    // From 20 to 100 percent the level should grow about five times; the factor 3 leaves room for
    // a different passage of the tune.
    t.ClickIn(5, 65);
    EXPECT_GT(t.Heard(), 3 * quiet) << "the global music volume follows";
}

TEST(VolumeRadios, SoundRadioSetsTheSampleVolume) {
    TPointerForm t;
    // Sound60 covers x 30 to 50 and y 90 to 110. A level of 1000 then becomes 1000 * 0.6 * 0.6 =
    // 360, with 2 allowed for rounding.
    t.ClickIn(35, 95);
    EXPECT_EQ(t.Form.Settings.SoundVolumeIdx, 3);
    EXPECT_EQ(t.Button("Sound100").State, 1);
    t.Form.PlaySoundByName("click.wav");
    // The playback's own 60 percent under the global 60 percent.
    EXPECT_NEAR(t.Heard(1), 360, 2);
}

TEST(ListClick, ScrollsWithinLimitsAndSelectsTheUpperOfTwoRows) {
    TPointerForm t;
    TList& l = t.List("SavesList");
    ASSERT_EQ(l.VisibleRows, 5);
    // The list is already at its top, so the up button changes nothing. The point is right of the
    // rows, which end at x = 300, and MouseOver is therefore 0.
    t.ClickIn(305, 5);
    EXPECT_EQ(l.TopRow, 0);
    EXPECT_TRUE(l.MouseOver == 0);
    t.ClickIn(305, 105);
    t.ClickIn(305, 105);
    EXPECT_EQ(l.TopRow, 2) << "items 2 to 7 are shown: the last one already";
    t.ClickIn(305, 105);
    EXPECT_EQ(l.TopRow, 2);

    // y = 25 is the line between rows 0 and 1.
    t.ClickIn(250, 25);
    EXPECT_TRUE(l.MouseOver != 0);
    // Row 0 wins the shared line, and with TopRow 2 it stands for item 0 + 2 = 2, "c". The item's
    // text is also copied to the field named by EditName.
    EXPECT_EQ(l.SelectedRow, 2);
    EXPECT_EQ(t.Button("PlayerName").Text, "c");

    // The up button's left edge is the rows' right edge: scroll and select at once.
    t.ClickIn(300, 5);
    // Scrolling must come before selecting: TopRow goes from 2 to 1 and row 0 is then item 1. In
    // the other order item 2 would stay selected.
    EXPECT_EQ(l.TopRow, 1);
    EXPECT_EQ(l.SelectedRow, 1);

    // A row past the last item selects nothing; a missing field still lets a row select.
    l.Items.resize(3);
    l.EditName = "Nowhere";
    // With TopRow 1, y = 90 is row (90 - 5) / 20 = 4, item 5, past the three left. The later click
    // at y = 30 is row 1, item 2.
    t.ClickIn(250, 90);
    EXPECT_EQ(l.SelectedRow, 1);
    t.ClickIn(250, 30);
    EXPECT_EQ(l.SelectedRow, 2);
    EXPECT_EQ(t.Button("PlayerName").Text, "b") << "no copy";
}

// The text is taken apart into words and put together with one space after each, so runs of blanks
// and tabs shrink and a space ends the result. "%name~" and "%Name" are other words and stay; an
// empty text has no words and stays empty.
TEST(FillNameWord, ReplacesOnlyTheWholeWordAndSavesTheOldText) {
    const struct {
        const char* Text;
        const char* Filled;
    } cases[] = {
        {"Replace   %name\tnow?", "Replace \"Old save\" now? "},
        {"Delete %name~ for good~", "Delete %name~ for good~ "},
        {"%name %Name %name", "\"Old save\" %Name \"Old save\" "},
        {"", ""},
    };
    for (const auto& c : cases) {
        TPointerForm t;
        const int b = t.Form.Interface.IndexOfButton("Beneath");
        t.Form.Interface.Buttons[size_t(b)].Text = c.Text;
        t.Form.FillNameWord(b, "Old save");
        EXPECT_EQ(t.Form.Interface.Buttons[size_t(b)].Text, c.Filled);
        EXPECT_EQ(t.Form.SavedBlockText, c.Text);
    }
    TPointerForm t;
    // An index outside the buttons is ignored, and SavedBlockText is not touched either.
    t.Form.FillNameWord(-1, "x");
    t.Form.FillNameWord(1000, "x");
    EXPECT_TRUE(t.Form.SavedBlockText.empty());
}

namespace {

// The level map with two cards at (400, 0) and (500, 0), the second locked, and a level
// of eight squares behind the first; the map window is current.
struct TMapForm : TPointerForm {
    // Built after the TPointerForm base, so Form is complete when it is passed in.
    TTestTiling Tiling{Form};

    TMapForm() {
        // 4 by 2 gives the eight squares that the "[frags]" and "[zones]" lines of the level
        // count.
        Tiling.AddBlock(4, 2);
        Tiling.AddStandardTypes();
        Form.Level = TLevel{};
        AddMember(Form, "one.lev",
                  "[frags] 0 1 2 3 4 5 6 7\n[zones] 1 1 1 1 1 1 1 1\n[fragscore] 5\n"
                  "[statusrect] 600 0 799 599\n[fishes]\ndomh 5 allrotate\nsq 0\n[/fishes]\n"
                  "[bonusrules] 2 1\n[music] tune.mod\n");
        Form.Game.Cards.resize(2);
        Form.Game.Cards[0] = {{0, 0, 60, 40}, "one.lev"};
        Form.Game.Cards[1] = {{0, 0, 60, 40}, "two.lev"};
        // A list of card indexes, not a flag for each card: {0} alone lets card 0 start, and {1}
        // alone does not.
        Form.Game.Accessible = {1, 0};
        Form.Game.State = 1;
        Form.Interface.CurrentWindow = 0;
        // Values other than 0, so that the reset at the start of a level can be seen.
        Form.ShownFragPoints = 7;
        Form.FragPointsStep = 2.5;
    }
};

}  // namespace

TEST(CardPick, StartsTheFirstAccessibleCardAndClicksTheNewScreen) {
    TMapForm t;
    // Both cards now lie under (12, 12) and both are accessible; card 0 is the one that starts.
    t.Form.Game.Cards[1].Rect = {0, 0, 60, 40};
    t.Form.Game.Accessible = {0, 1};
    t.Click(12, 12);
    EXPECT_EQ(t.Form.Game.CurrentLevel, 0);
    EXPECT_EQ(t.Form.Game.State, 2);
    EXPECT_EQ(t.Form.Game.ReturnState, 2);
    EXPECT_EQ(t.Form.Interface.CurrentWindow, -1);
    EXPECT_FALSE(t.Form.Fishkas.empty());
    EXPECT_EQ(t.Form.ShownFragPoints, 0);
    EXPECT_EQ(t.Form.FragPointsStep, 0.0);
    // The play screen's control under the cursor took the same click.
    EXPECT_EQ(t.Button("CBShowPrompting").State, 1);
    EXPECT_EQ(t.Form.CurrentMusic, "tune.mod");
}

TEST(CardPick, LockedCardsAndStackedWindowsPickNothing) {
    TMapForm t;
    // Card 1 may be played but is moved away, and card 0 under the click is not in the list.
    t.Form.Game.Accessible = {1};
    t.Form.Game.Cards[1].Rect = {200, 200, 260, 240};
    t.Click(12, 12);
    EXPECT_EQ(t.Form.Game.State, 1);
    EXPECT_EQ(t.Form.Game.CurrentLevel, -1);

    t.Form.Game.Accessible = {0};
    // The map lies beneath window 1. Card 0 is accessible now, so only the window on top keeps it
    // from starting.
    t.Form.Interface.WindowStack = {0};
    t.Form.Interface.CurrentWindow = 1;
    t.Click(12, 12);
    EXPECT_EQ(t.Form.Game.State, 1);
    EXPECT_EQ(t.Form.Game.CurrentLevel, -1);
}

TEST(CardPick, HowToPlayOpensTheHelpOnce) {
    TMapForm t;
    t.Form.ShowHowToPlay = true;
    t.Form.Game.Accessible = {0};
    t.Click(12, 12);
    const int help = t.Form.Interface.IndexOfWindow("HelpWindow");
    EXPECT_EQ(t.Form.Interface.CurrentWindow, help);
    EXPECT_EQ(t.Form.Interface.CurrentTab, t.Button("TabHowToPlay").Tab);
    EXPECT_EQ(t.Form.Game.State, 3);
    // State 3 goes with the open help, and ReturnState 2 is the play state that follows it. The
    // map is not on the stack, so closing the help does not lead back to it.
    EXPECT_EQ(t.Form.Game.ReturnState, 2);
    EXPECT_FALSE(t.Form.ShowHowToPlay);
    EXPECT_TRUE(t.Form.Interface.WindowStack.empty());
    for (uint8_t lit : t.Form.RuleLit) EXPECT_EQ(lit, 0);
}
