/*
 * Feeds interface text to a form and checks the windows, controls, lists and settings that come
 * out of it. Reading keeps a running state: a key applies to the control, list or window opened
 * before it, and controls inside a bookmark carry its number until it is closed. Surfaces and
 * settings must be in place before Read, since heights and initial checks are taken from them.
 * Expected places rest on glyphs 4 pixels wide and 8 high.
 */
#include <gtest/gtest.h>

#include "archive/words.h"
#include "interface/caption_layout.h"
#include "interface_fixture.h"
#include "platform/vcl/errors.h"

TEST(InterfaceReader, TwoWindowsOwnTheirControlsListsAndTabs) {
    TInterfaceForm t;
    t.AddSurface("Thumb", 10, 14, 0);
    t.Form.Settings.ShowHintHelp = true;
    t.Form.Settings.MusicVolumeIdx = 2;  // 80 percent
    t.Read(TwoWindowInterface);
    const TInterface& I = t.Form.Interface;

    ASSERT_EQ(I.Windows.size(), 2u);
    EXPECT_EQ(I.Windows[0].Name, "StartMenuWindow");
    EXPECT_EQ(I.Windows[0].Rect, (TRect{100, 50, 700, 550}));
    EXPECT_EQ(I.Windows[1].BackWindows, 1);
    EXPECT_EQ(I.Windows[1].ActiveTab, 0);
    EXPECT_EQ(I.CurrentWindow, -1);
    EXPECT_EQ(I.CurrentTab, -1);

    EXPECT_EQ(t.Button("FillUpButton").Window, -1);
    EXPECT_EQ(t.Button("FillUpButton").Opacity, 255);
    EXPECT_EQ(t.Button("FillUpButton").Images[2], "fill3");
    // Three words were given, so the fourth slot holds NoWord.
    EXPECT_EQ(t.Button("FillUpButton").Images[3], NoWord);
    EXPECT_EQ(t.Button("CBShowHintHelp").Opacity, 0);
    // Taken from ShowHintHelp; 2 is checked, 1 unchecked.
    EXPECT_EQ(t.Button("CBShowHintHelp").State, 2);
    EXPECT_EQ(t.Button("StartGame").Window, 0);
    EXPECT_EQ(t.Button("StartGame").Text, "Start new game");
    EXPECT_EQ(t.Button("StartGame").Hint, "Begin a game");

    // Radio buttons before the first "[radiogroup]" are in group 0; these are in group 1.
    EXPECT_EQ(t.Button("Music80").RadioGroup, 1);
    EXPECT_EQ(t.Button("Music80").State, 2);
    EXPECT_EQ(t.Button("Music60").State, 1);

    // Tab numbers count bookmarks over the file; controls on a page carry its number.
    EXPECT_EQ(t.Button("TabIntroduction").Tab, 0);
    EXPECT_EQ(t.Button("TabIntroduction").Window, 1);
    EXPECT_EQ(t.Button("IntroText").Tab, 0);
    EXPECT_EQ(t.Button("IntroText").Text, "First line~Second line~");
    EXPECT_EQ(t.Button("IntroText").HighlightColor, 0x00FF00u);
    EXPECT_EQ(t.Button("TabHowToPlay").Tab, 1);
    EXPECT_EQ(t.Button("PlayerName").Tab, 1);
    // The length is kept in 8 bits, so 300 becomes 44.
    EXPECT_EQ(t.Button("PlayerName").MaxLength, 300 % 256);
    EXPECT_EQ(t.Button("PlayerName").Editable, 0);
    EXPECT_EQ(t.Button("PlayerName").CursorPos, -1);
    EXPECT_EQ(t.Button("StartGame").Tab, -1);

    const TList& l = t.List("SavesList");
    EXPECT_EQ(l.Window, 1);
    // 110 pixels hold five rows of 20, and the 10 left over make no row. TrackHeight below is the
    // height of Thumb.
    EXPECT_EQ(l.VisibleRows, 5);
    EXPECT_EQ(l.TrackHeight, 14);
    EXPECT_EQ(l.HoverRow, -1);
}

// A button centres its caption, an edit field starts it 5 pixels in from the left, and a text
// block starts it at its corner and keeps its right edge as read.
TEST(InterfaceReader, CaptionLayoutByKind) {
    TInterfaceForm t;
    t.Read(TwoWindowInterface);
    // "Fill": 16 pixels in a 40 x 20 button, the font 8 high.
    EXPECT_EQ(t.Button("FillUpButton").TextX, 600 + (40 - 16) / 2);
    EXPECT_EQ(t.Button("FillUpButton").TextY, 500 + (20 - 8) / 2);
    // "Start new game": 56 pixels in 80 x 20, then shifted by (3, -2).
    EXPECT_EQ(t.Button("StartGame").TextX, 10 + 12 + 3);
    EXPECT_EQ(t.Button("StartGame").TextY, 10 + 6 - 2);
    EXPECT_EQ(t.Button("StartGame").TextShiftX, 3);
    EXPECT_EQ(t.Button("PlayerName").TextX, 25);
    EXPECT_EQ(t.Button("IntroText").TextX, 20);
    EXPECT_EQ(t.Button("IntroText").TextY, 40);
    EXPECT_EQ(t.Button("IntroText").Rect.Right, 8);

    // A check box with a 40-pixel caption in 10 10 30 30 takes the caption into its area.
    t.Read("[checkbox] Box\n[text] abcdefghij\n[textshift] 3 -2\n[rect] 10 10 30 30\n");
    const TGButton& box = t.Button("Box");
    // The text starts 5 pixels past the right edge, 30 + 5, while the area grows by the caption's
    // 40 pixels alone, to 70.
    EXPECT_EQ(box.TextX, 35);
    EXPECT_EQ(box.Rect.Right, 70);
    EXPECT_EQ(box.TextY, 16);  // the shift before "[rect]" is overwritten by the layout
    EXPECT_EQ(box.TextShiftX, 3);
    EXPECT_EQ(box.TextShiftY, -2);
}

TEST(InterfaceReader, CaptionWidthWrapsAt16BitsAndSkipsUnknownCodes) {
    TInterfaceForm t;
    t.Form.SurfEngine.Fonts[0].Bounds = {0, 40000, 70000};  // blank 40000, "!" 30000 wide
    // Glyph i lies between Bounds[i] and Bounds[i + 1], the blank being glyph 0. CaptionWidth
    // gives 14464 for two blanks where PrefixWidth gives the full 80000. The double quote would be
    // glyph 2, past the last bound, and counts 0.
    EXPECT_EQ(CaptionWidth(t.Form.SurfEngine, "  "), 80000 - 65536);
    EXPECT_EQ(PrefixWidth(t.Form.SurfEngine, "  ", 2), 80000);
    EXPECT_EQ(CaptionWidth(t.Form.SurfEngine, "\x01\xFF\""), 0);
    EXPECT_EQ(PrefixWidth(t.Form.SurfEngine, " !", -1), 0);
    t.Form.SurfEngine.Fonts.clear();
    EXPECT_EQ(CaptionWidth(t.Form.SurfEngine, "abc"), 0);
}

TEST(InterfaceReader, RuleCaptionsTakeSixWholeLines) {
    TInterfaceForm t;
    t.Read("[rulecaptions]\nOne  point\n\tTwo\nThree\nFour\n[/rulecaptions]\nAfter\n");
    const auto& c = t.Form.Game.RuleCaptions;
    EXPECT_EQ(c[0], "One  point");
    EXPECT_EQ(c[1], "\tTwo");
    EXPECT_EQ(c[3], "Four");
    // The closing line is stored before it ends the block, so the sixth caption stays empty and
    // "After" is not taken.
    EXPECT_EQ(c[4], "[/rulecaptions]");
    EXPECT_EQ(c[5], "");
}

TEST(InterfaceReader, SettingsDecideTheInitialChecks) {
    struct Case {
        int FullScreen;
        int MusicIdx;
        int SoundIdx;
        int32_t Full, Music80, Sound100;
    };
    // Music index 2 checks Music80 and sound index 1 checks Sound100; 99 and -4 are accepted and
    // check neither. In the last three columns 2 is checked and 1 is not.
    for (const Case& c :
         {Case{1, 2, 1, 2, 2, 2}, Case{0, 3, 2, 1, 1, 1}, Case{1, 99, -4, 2, 1, 1}}) {
        TInterfaceForm t;
        t.Form.Settings.FullScreenMode = c.FullScreen;
        t.Form.Settings.MusicVolumeIdx = c.MusicIdx;
        t.Form.Settings.SoundVolumeIdx = c.SoundIdx;
        t.Read("[checkbox] CBFullScreen\n[radiobutton] Music80\n[radiobutton] Sound100\n");
        EXPECT_EQ(t.Button("CBFullScreen").State, c.Full) << c.FullScreen;
        EXPECT_EQ(t.Button("Music80").State, c.Music80) << c.MusicIdx;
        EXPECT_EQ(t.Button("Sound100").State, c.Sound100) << c.SoundIdx;
    }
}

// A key without words empties [text] and [progressbartext] but leaves [mayclick] as it was, unlike
// in a language text, where it clears it. The two [line] keys on B leave a single "~".
TEST(InterfaceReader, WordValuesAndEmptyKeys) {
    TInterfaceForm t;
    t.Read(
        "[textblock] Block\n[line] a\n[line]\n[text] x\n[text]\n[button] B\n[line] one  two\n"
        "[line]\n[mayclick] You  may\n[mayclick]\n[cannotclick] No\n[progressbartext] old\n"
        "[progressbartext]\n");
    EXPECT_EQ(t.Button("Block").Text, "");
    EXPECT_EQ(t.Button("B").Text, "one two~");
    EXPECT_EQ(t.Form.MayClickText, "You may");
    EXPECT_EQ(t.Form.CannotClickText, "No");
    EXPECT_EQ(t.Form.Interface.ProgressBar.Text, "");
}

TEST(InterfaceReader, LoadingScreenAndPlayScreenLayout) {
    TInterfaceForm t;
    // The height of the progress text is taken from this surface, so it has to exist before Read;
    // the width still comes from the layout font.
    t.AddSurface("LoadFont", 16, 10, 0);
    t.Read(
        "[progressbarwindow] LoadWin\n[progressbarwindowpos] 200 150\n[progressbar] 10 20 210 30\n"
        "[progressbarsurfname] Seg\n[progressbartext] Loading  now\n[progressbarfont] LoadFont\n"
        "[progressbartextrect] 0 40 400 60\n[progressbarcolor] 255 256 -1\n"
        "[posrules] 610 200 40 50\n[poslevelscores] 1 2\n[postotalscores] 3 4\n"
        "[poscurrentranknum] 5 6\n[poscurrentrankpic] 7 8\n[posnextrankscores] 9 10\n"
        "[statusbarpos] 11 12\n[statusbartextcolor] 1 2 3\n[finishlevelmusic] win.it extra\n"
        "[editcursor] Caret\n");
    const TProgressBar& p = t.Form.Interface.ProgressBar;
    EXPECT_EQ(p.WindowSurf, "LoadWin");
    EXPECT_EQ(p.WindowPos, (TPoint{200, 150}));
    EXPECT_EQ(p.BarRect, (TRect{10, 20, 210, 30}));
    EXPECT_EQ(p.SegmentSurf, "Seg");
    // "Loading now" is 44 pixels wide; the font surface is 10 high.
    EXPECT_EQ(p.TextPos, (TPoint{(400 - 44) / 2, 40 + 5}));
    // Each number is cut to 8 bits, 256 to 0 and -1 to 255, and the first is the lowest byte,
    // giving 0xFF00FF.
    EXPECT_EQ(p.Color, 255 + (0 << 8) + (255 << 16));
    EXPECT_EQ(t.Form.PosRules.DX, 40);
    EXPECT_EQ(t.Form.PosRules.Step, 50);
    EXPECT_EQ(t.Form.PosLevelScores, (TPoint{1, 2}));
    EXPECT_EQ(t.Form.PosNextRankScores, (TPoint{9, 10}));
    EXPECT_EQ(t.Form.StatusBarPos, (TPoint{11, 12}));
    EXPECT_EQ(t.Form.StatusBarTextColor, 1u + (2u << 8) + (3u << 16));
    EXPECT_EQ(t.Form.FinishLevelMusic, "win.it");
    EXPECT_EQ(t.Form.Interface.EditCursorSurf, "Caret");
}

// An ignored key's value is not checked either: [listlinespace] 0 raises no error here, though it
// does once a list is open. Early uses up no tab number, so First is tab 0, and the early
// [windowrect] is not kept for W.
TEST(InterfaceReader, KeysBeforeTheirOwnerAreIgnored) {
    TInterfaceForm t;
    t.Read(
        "[text] lost\n[rect] 1 2 3 4\n[listrect] 0 0 50 50\n[listlinespace] 0\n"
        "[windowrect] 1 2 3 4\n[backwindow] x\n[bookmark] Early\n[button] Main\n[/bookmark]\n"
        "[window] W\n[bookmark] First\n");
    const TInterface& I = t.Form.Interface;
    EXPECT_EQ(I.IndexOfButton("Early"), -1);
    ASSERT_EQ(I.Buttons.size(), 2u);
    EXPECT_EQ(t.Button("Main").Tab, -1);
    EXPECT_EQ(t.Button("Main").Text, "");
    EXPECT_EQ(t.Button("First").Tab, 0);
    EXPECT_EQ(I.Windows[0].Rect, TRect{});
    EXPECT_TRUE(I.Lists.empty());
}

TEST(InterfaceReader, BadFieldsNameTheFileAndLine) {
    struct Case {
        const char* Text;
        int Line;  // counting the "[edit] Kept" line before it
    };
    const Case bad[] = {
        {"[button] B\n[rect] 1 2 x 4\n", 3},   {"[button] B\n[textcolor] 1 2\n", 3},
        {"[list] L\n[listlinespace] 0\n", 3},  {"[list] L\n[listlinespace] -20\n", 3},
        {"[list] L\n[listwindow] 0\n", 3},     {"[window] W\n[list] L\n[listwindow] -2\n", 4},
        {"[button] B\n[trans]\n", 3},          {"[window]\n[button] B\n", 2},
        {"[posrules] 1 2 3\n[button] B\n", 2}, {"[button] B\n[textshift] 1 $\n", 3}};
    for (const Case& c : bad) {
        TInterfaceForm t;
        try {
            t.Read(std::string("[edit] Kept\n") + c.Text + "[button] Never\n");
            ADD_FAILURE() << c.Text;
        } catch (const Exception& e) {
            EXPECT_NE(
                std::string(e.what()).find("interface.dat, line " + std::to_string(c.Line) + ":"),
                std::string::npos)
                << c.Text << e.what();
        }
        EXPECT_NE(t.Form.Interface.IndexOfButton("Kept"), -1);
        EXPECT_EQ(t.Form.Interface.IndexOfButton("Never"), -1);
    }
}

// Of two equal names the first is found. The -1 must not be used as an index: the fixture's Button
// turns it into a huge size_t, for which at() throws.
TEST(InterfaceReader, LookupsAreExactAndFirst) {
    TInterfaceForm t;
    t.Read("[button] StartGame\n[button] StartGame\n[list] Saves\n");
    const TInterface& I = t.Form.Interface;
    EXPECT_EQ(I.IndexOfButton("StartGame"), 0);
    EXPECT_EQ(I.IndexOfButton("startgame"), -1);
    EXPECT_EQ(I.IndexOfList("Saves"), 0);
    EXPECT_EQ(I.IndexOfList("saves"), -1);
    EXPECT_EQ(TInterface{}.IndexOfButton("StartGame"), -1);
}

TEST(InterfaceReader, LoadsTheMemberOfTheGameArchive) {
    TInterfaceForm t;
    t.Form.GameFolder = std::make_unique<TFileFolder>(TFileFolder::CreateNew("game.zxc"));
    TMemoryStream s;
    // The CR of each line end must not reach the values: "8" has to parse and "Win" to compare
    // equal.
    const std::string text = "[window] W\r\n[windowrect] 5 6 7 8\r\n[progressbarwindow] Win\r\n";
    s.Write(text.data(), int64_t(text.size()));
    t.Form.GameFolder->AddFile("interface.dat", 0, s);
    t.Form.LoadInterface("INTERFACE.DAT");
    EXPECT_EQ(t.Form.Interface.Windows.at(0).Rect, (TRect{5, 6, 7, 8}));
    // The engine points at the form's own ProgressBar instead of holding a copy, so the pointer is
    // good only while that form lives.
    ASSERT_EQ(t.Form.SurfEngine.ProgressBar, &t.Form.Interface.ProgressBar);
    EXPECT_EQ(t.Form.SurfEngine.ProgressBar->WindowSurf, "Win");
    EXPECT_THROW(t.Form.LoadInterface("missing.dat"), Exception);
}
