/*
 * Checks what the interface drawing leaves on an 800 by 600 screen surface by reading single
 * pixels back. A test adds plain-coloured pictures, reads a short interface text that names them,
 * sets run-time fields such as State or CursorPos by hand, and then draws with a chosen game
 * state. Picture pixels are compared exactly, text pixels only nearly. The place of a list's
 * scroll thumb is also checked as plain arithmetic, with no drawing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "interface/interface_drawing.h"
#include "interface_fixture.h"

namespace {

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Grey = 0x808080;

// Text is drawn tinted with weight 1: each channel within 2 of the colour asked for.
bool Near(uint32_t A, uint32_t B) {
    // Compares the three colour bytes at shifts 0, 8 and 16 and ignores the top byte. The casts to
    // int let a difference go negative; as unsigned values, 0xFD minus 0xFF would wrap instead of
    // giving 2 after abs.
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((A >> s) & 255) - int((B >> s) & 255)) > 2) return false;
    return true;
}

struct TScreen : TInterfaceForm {
    // The screen starts filled with 0, so a pixel that reads 0 later is one where nothing was
    // drawn, or only black.
    TScreen() { AddSurface("Screen", 800, 600, 0, false); }
    TInterface& I() { return Form.Interface; }
    // Nothing is cleared here between two calls, so a test that expects an empty pixel should
    // check it on the first draw or use a new TScreen.
    void Draw(uint8_t State) {
        Form.Game.State = State;
        Form.DrawInterface("Screen");
    }
    uint32_t At(int32_t X, int32_t Y) { return Pixel("Screen", X, Y); }
};

}  // namespace

TEST(InterfaceDrawing, MainScreenOnlyWhilePlaying) {
    for (uint8_t state : {0, 1, 2, 3}) {
        TScreen t;
        t.AddSurface("img", 20, 10, Blue);
        t.Read("[button] B\n[images] img\n[rect] 50 60 70 70\n");
        t.Draw(state);
        // The 20 by 10 picture at (50, 60) covers x 50 to 69 and y 60 to 69; the right and bottom
        // of the rect are already outside.
        EXPECT_EQ(t.At(50, 60), state >= 2 ? Blue : 0u) << int(state);
        EXPECT_EQ(t.At(69, 69), state >= 2 ? Blue : 0u);
        EXPECT_EQ(t.At(70, 70), 0u);
    }
}

TEST(InterfaceDrawing, ControlsSitInTheirWindowAndOpacityCountsOnlyOutside) {
    TScreen t;
    t.AddSurface("winimg", 200, 100, Grey);
    t.AddSurface("box", 8, 8, Blue);
    // Rects inside a window count from its corner: 100 + 10 and 50 + 10 put Inside at (110, 60).
    // Hidden would cover (130, 80), so grey there proves that State -1 draws nothing.
    t.Read(
        "[checkbox] Outside\n[images] box\n[rect] 10 10 18 18\n[window] W\n"
        "[windowsurfname] winimg\n[windowrect] 100 50 300 150\n[checkbox] Inside\n"
        "[images] box box\n[rect] 10 10 18 18\n[button] Hidden\n[images] box\n[rect] 30 30 38 "
        "38\n");
    t.Button("Hidden").State = -1;
    t.Button("Inside").State = 2;
    t.Form.ShowInterfaceWindow("W", -1);
    t.Draw(2);
    EXPECT_EQ(t.At(10, 10), 0u);  // no "[trans]": opacity 0 on the main screen
    EXPECT_EQ(t.At(100, 50), Grey);
    EXPECT_EQ(t.At(110, 60), Blue);
    EXPECT_EQ(t.At(130, 80), Grey);
}

TEST(InterfaceDrawing, BackWindowsDeepestFirstAndOnlyThosePresent) {
    TScreen t;
    t.AddSurface("a", 50, 50, Red);
    t.AddSurface("b", 50, 50, Green);
    t.AddSurface("c", 10, 10, Blue);
    // A and B overlap from x 25 to 49, so the pixel at x 30 tells which of them was drawn later.
    // Drawing with state 0 shows that windows, unlike the main screen, do not wait for play.
    t.Read(
        "[window] A\n[windowsurfname] a\n[windowrect] 0 0 50 50\n[window] B\n[windowsurfname] b\n"
        "[windowrect] 25 0 75 50\n[window] C\n[windowsurfname] c\n[windowrect] 200 0 210 10\n");
    t.Form.ShowInterfaceWindow("A", -1);
    t.Form.ShowInterfaceWindow("B", -1);
    t.Form.ShowInterfaceWindow("C", 2);
    t.Draw(0);
    EXPECT_EQ(t.At(10, 10), Red);
    EXPECT_EQ(t.At(30, 10), Green);  // the most recent is drawn last
    EXPECT_EQ(t.At(205, 5), Blue);
    EXPECT_EQ(t.I().CurrentWindow, 2);

    TScreen one;
    one.AddSurface("a", 50, 50, Red);
    one.AddSurface("b", 50, 50, Green);
    one.Read(
        "[window] A\n[windowsurfname] a\n[window] B\n[windowsurfname] b\n[windowrect] 100 0 1 1\n");
    one.Form.ShowInterfaceWindow("A", -1);
    // B is shown with 2 although only A was shown before it. Its picture also reaches (110, 10)
    // despite the tiny rect, which gives the position but does not cut the picture.
    one.Form.ShowInterfaceWindow("B", 2);
    one.Draw(0);
    EXPECT_EQ(one.At(10, 10), Red);
    EXPECT_EQ(one.At(110, 10), Green);
}

TEST(InterfaceDrawing, TextBlockLinesAndHighlight) {
    TScreen t;
    t.AddSurface("winimg", 10, 10, 0);
    t.Read(
        "[textblock] Main\n[textcolor] 0 0 255\n[font] azbuka\n[line] ab\n[line] cd\n[text] "
        "ab~cd~ef\n"
        "[rect] 100 100 12 0\n[window] W\n[windowsurfname] winimg\n[windowrect] 300 0 1 1\n"
        "[textblock] Inner\n[textcolor] 0 0 255\n[font] azbuka\n[line] ab\n[line] cd\n[rect] 0 100 "
        "12 0\n");
    t.Button("Main").HighlightLine = 1;
    // HighlightLine counts from 0, so 1 means "cd", drawn 12 pixels below "ab".
    t.Button("Inner").HighlightLine = 1;
    t.Form.ShowInterfaceWindow("W", -1);
    t.Draw(2);
    EXPECT_TRUE(Near(t.At(100, 100), Blue));
    EXPECT_TRUE(Near(t.At(100, 112), Blue));  // the highlight is for windows only
    EXPECT_EQ(t.At(100, 124), 0u);            // "ef" has no "~"
    EXPECT_TRUE(Near(t.At(300, 100), Blue));
    EXPECT_TRUE(Near(t.At(300, 112), Green));
}

TEST(InterfaceDrawing, CaptionsTabsAndEditCursor) {
    TScreen t;
    t.AddSurface("winimg", 10, 10, 0);
    t.AddSurface("Caret", 1, 8, Red);
    t.Read(
        "[editcursor] Caret\n[window] W\n[windowsurfname] winimg\n[bookmark] T0\n[text] x\n"
        "[textcolor] 0 0 255\n[font] azbuka\n[rect] 0 0 4 8\n[button] OnPage\n[text] "
        "x\n[textcolor] 0 0 255\n[font] azbuka\n"
        "[rect] 0 20 4 28\n[/bookmark]\n[bookmark] T1\n[text] x\n[textcolor] 0 0 255\n[font] "
        "azbuka\n"
        "[rect] 10 0 14 8\n[edit] Name\n[text] ab\n[rect] 40 40 100 48\n");
    t.Button("Name").CursorPos = 0;
    t.Form.ShowInterfaceWindow("W", -1);
    t.I().CurrentTab = 1;
    t.Draw(0);
    EXPECT_TRUE(Near(t.At(0, 0), Blue));       // a bookmark not on show
    EXPECT_TRUE(Near(t.At(10, 0), 0xFFFFFF));  // the bookmark on show is white
    EXPECT_EQ(t.At(0, 20), 0u);                // its page is not on show
    // Edit text at 45; with the caret at character 0 its picture is 3 pixels left of it.
    EXPECT_EQ(t.At(42, 40), Red);
    // Characters are 4 pixels wide, so two of them move the caret from x 42 to x 50.
    t.Button("Name").CursorPos = 2;
    t.Draw(0);
    EXPECT_EQ(t.At(45 + 8 - 3, 40), Red);
}

TEST(InterfaceDrawing, ListRowsAndThumb) {
    TList l;
    l.UpRect = {110, 0, 120, 10};
    l.DownRect = {110, 100, 120, 110};
    l.TrackHeight = 14;
    l.VisibleRows = 3;
    l.Items.assign(10, "r");
    l.TopRow = 6;
    // The track is 100 - 10 - 14 = 76 pixels long. Of 10 items the last top row is 10 - 3 - 1 = 6,
    // because VisibleRows is one less than the rows shown; there the thumb touches the down
    // button.
    EXPECT_EQ(l.UpRect.Bottom + ListThumbOffset(l), l.DownRect.Top - l.TrackHeight);
    l.TopRow = 3;  // 3 / 6 of a track of 76
    EXPECT_EQ(ListThumbOffset(l), 38);
    l.Items.assign(4, "r");
    // Here 4 - 3 - 1 leaves no row to scroll, so the offset must be 0 and not a division by zero,
    // even with TopRow still at 3.
    EXPECT_EQ(ListThumbOffset(l), 0);
    l.Items.resize(8);  // 2 / 4 x 76 = 38; 1 / 4 x 75 = 18.75
    l.TopRow = 1;
    l.TrackHeight = 15;
    EXPECT_EQ(ListThumbOffset(l), 19);

    TScreen t;
    t.AddSurface("Thumb", 10, 14, Red);
    t.AddSurface("Sel", 2, 2, Green);
    t.Read(
        "[list] L\n[listrect] 0 0 100 50\n[listlinespace] 10\n[listtrackimage] Thumb\n"
        "[listuprect] 110 0 120 10\n[listdownrect] 110 100 120 110\n[listcursorimage] Sel\n"
        "[listtextcolor] 0 0 255\n[listfont] azbuka\n[listcursorcolor] 255 255 255\n");
    t.Draw(0);  // an empty list: the thumb and no row
    EXPECT_EQ(t.At(110, 10), Red);
    EXPECT_EQ(t.At(0, 5), 0u);
    TList& list = t.List("L");
    ASSERT_EQ(list.VisibleRows, 4);
    list.Items = {"a", "b", "c", "d"};
    list.SelectedRow = 1;
    // Selection and hover sit on different rows to be told apart: row n has its text at y 10 * n +
    // 5, the selection adds the picture at x 0, and the hover changes the text colour.
    list.HoverRow = 2;
    t.Draw(0);
    EXPECT_TRUE(Near(t.At(5, 5), Blue));
    EXPECT_EQ(t.At(0, 15), Green);
    EXPECT_TRUE(Near(t.At(5, 25), 0xFFFFFF));
    EXPECT_TRUE(Near(t.At(5, 35), Blue));
    EXPECT_EQ(t.At(110, 10), Red);
}
