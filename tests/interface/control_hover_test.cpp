#include <gtest/gtest.h>

#include "interface_fixture.h"

namespace {

// A window at (100, 100) with a button, a check box, a field of 8 characters and a list
// whose track runs from y = 10 to y = 210 with a 20-pixel thumb.
const char* const HoverInterface = R"([button] Outside
[rect] 0 0 50 50
[window] LoadWindow
[windowrect] 100 100 500 500
[button] LoadGame
[rect] 0 0 40 20
[textcolor] 1 2 3
[mouseontextcolor] 9 9 9
[checkbox] CBShowHintHelp
[rect] 0 30 20 50
[textcolor] 1 2 3
[mouseontextcolor] 9 9 9
[edit] SaveName
[text] abcdefgh
[rect] 0 60 100 80
[length] 8
[list] SavesList
[listrect] 200 0 300 110
[listlinespace] 20
[listuprect] 300 0 310 10
[listdownrect] 300 210 310 220
[listeditnametochange] SaveName
)";

struct THoverForm : TInterfaceForm {
    THoverForm() {
        Read(HoverInterface);
        Form.Interface.CurrentWindow = 0;
        TList& l = List("SavesList");
        l.TrackHeight = 20;
        for (int i = 0; i < 20; ++i) l.Items.push_back("save" + std::to_string(i));
        l.MouseOver = 1;
    }
    void MoveTo(int X, int Y) {
        Form.MouseX = 100 + X;
        Form.MouseY = 100 + Y;
        Form.ControlsMouseMove();
    }
    void PressAt(int X, int Y) {
        Form.MouseX = 100 + X;
        Form.MouseY = 100 + Y;
        Form.MouseIsDown = 1;
        Form.ControlsMouseDown();
    }
    void Type(const std::string& Text) {
        for (char c : Text) Form.FormKeyPress(nullptr, c);
    }
};

}  // namespace

TEST(ControlHover, HoverPressAndLeave) {
    THoverForm t;
    TGButton& b = t.Button("LoadGame");
    t.MoveTo(5, 5);
    EXPECT_EQ(b.State, 2);
    EXPECT_EQ(b.CurTextColor, RGBColor(9, 9, 9));
    EXPECT_EQ(t.Button("Outside").State, 1) << "only controls of the current window";
    t.PressAt(5, 5);
    EXPECT_EQ(b.State, 3);
    t.MoveTo(6, 6);
    EXPECT_EQ(b.State, 3) << "still held down";
    t.Form.MouseIsDown = 0;
    t.MoveTo(300, 300);
    EXPECT_EQ(b.State, 1);
    EXPECT_EQ(b.CurTextColor, RGBColor(1, 2, 3));

    // A check box keeps its checked look and changes its caption colour only.
    TGButton& c = t.Button("CBShowHintHelp");
    ASSERT_EQ(c.State, 2);
    t.MoveTo(5, 35);
    t.PressAt(5, 35);
    EXPECT_EQ(c.State, 2);
    EXPECT_EQ(c.CurTextColor, RGBColor(9, 9, 9));

    // Hidden controls are left alone.
    b.State = -1;
    t.MoveTo(5, 5);
    t.PressAt(5, 5);
    EXPECT_EQ(b.State, -1);
}

TEST(ControlHover, HeldPieceHoversAndPressesNothing) {
    THoverForm t;
    t.Form.HeldFishka = 0;
    t.PressAt(5, 5);
    EXPECT_EQ(t.Button("LoadGame").State, 1);
    t.MoveTo(5, 5);
    EXPECT_EQ(t.Button("LoadGame").State, 1);
    EXPECT_EQ(t.Button("LoadGame").CurTextColor, RGBColor(1, 2, 3));
}

TEST(ListHover, RowUnderTheCursorEvenPastTheLastItem) {
    THoverForm t;
    TList& l = t.List("SavesList");
    l.TopRow = 3;
    t.MoveTo(250, 25);
    EXPECT_EQ(l.HoverRow, 3) << "the line between two rows belongs to the upper";
    t.MoveTo(250, 4);
    EXPECT_EQ(l.HoverRow, -1);
    l.Items.resize(2);
    l.TopRow = 0;
    t.MoveTo(250, 90);
    EXPECT_EQ(l.HoverRow, 4);
}

TEST(MapStatusText, NamesWhatAClickOnTheCardWouldDo) {
    THoverForm t;
    TDDForm& f = t.Form;
    f.MayClickOnPassedText = "again";
    f.MayClickText = "play";
    f.CannotClickText = "locked";
    f.CannotClickOnGoldText = "gold";
    f.Game.Cards.resize(4);
    for (int i = 0; i < 4; ++i) f.Game.Cards[size_t(i)].Rect = {i * 100, 0, i * 100 + 50, 50};
    f.Game.Cards[0].State = csPassed;
    f.Game.Cards[3].RangCheck = 3;
    f.Game.Accessible = {0, 1};
    f.Game.State = 1;
    f.Interface.CurrentWindow = -1;
    const struct {
        int X;
        const char* Text;
    } cases[] = {{10, "again"}, {110, "play"}, {210, "locked"}, {310, "gold"}, {260, ""}};
    for (const auto& c : cases) {
        f.MouseX = c.X;
        f.MouseY = 10;
        f.ControlsMouseMove();
        EXPECT_EQ(f.Game.MapStatusText, c.Text) << c.X;
    }
    // Under a stacked window the text stays as it was.
    f.MouseX = 10;
    f.ControlsMouseMove();
    f.Interface.WindowStack = {0};
    f.MouseX = 260;
    f.ControlsMouseMove();
    EXPECT_EQ(f.Game.MapStatusText, "again");
}

TEST(TrackClick, PagesUntilTheThumbReachesTheClick) {
    THoverForm t;
    TList& l = t.List("SavesList");
    ASSERT_EQ(l.VisibleRows, 5);
    // 14 pages over a 180-pixel run: the thumb's top is 10 + round(TopRow * 180 / 14).
    t.PressAt(305, 150);
    EXPECT_EQ(l.TopRow, 11) << "10 + 141 is the first top past 150";
    t.PressAt(305, 155);
    EXPECT_EQ(l.TopRow, 11) << "on the thumb itself";
    t.PressAt(305, 60);
    EXPECT_EQ(l.TopRow, 3);
    t.PressAt(305, 209);
    EXPECT_EQ(l.TopRow, 14);
    t.PressAt(305, 10);
    EXPECT_EQ(l.TopRow, 0);

    // A thumb that fills the whole track cannot move, yet the click ends at the last page.
    l.TrackHeight = 200;
    l.TopRow = 0;
    t.PressAt(305, 210);
    EXPECT_EQ(l.TopRow, 14);

    // Lists that show every item have no track.
    l.Items.resize(6);
    l.TopRow = 0;
    t.PressAt(305, 209);
    EXPECT_EQ(l.TopRow, 0);
}

TEST(ListKeys, MoveTheSelectionAndThePage) {
    THoverForm t;
    TList& l = t.List("SavesList");
    const struct {
        uint16_t Key;
        int32_t Top, Selected;
    } steps[] = {
        {38, 0, 0},    // Up on item 0 stays there
        {34, 5, 5},    // PageDown from the top shows items 5 to 10
        {38, 4, 4},    // Up on the first shown row scrolls by one row
        {40, 4, 5},    // Down inside the page
        {35, 14, 19},  // End shows items 14 to 19
        {40, 14, 19},  // Down on the last item
        {34, 14, 19},  // PageDown at the end
        {33, 9, 14},   // PageUp
        {36, 0, 0},    // Home
        {33, 0, 0},    // PageUp at the top
    };
    for (const auto& s : steps) {
        t.Form.ControlsKeyDown(s.Key);
        EXPECT_EQ(l.TopRow, s.Top) << s.Key;
        EXPECT_EQ(l.SelectedRow, s.Selected) << s.Key;
        EXPECT_EQ(t.Button("SaveName").Text, l.Items[size_t(s.Selected)]) << s.Key;
    }
    // Down on the last shown row scrolls.
    l.SelectedRow = 5;
    t.Form.ControlsKeyDown(40);
    EXPECT_EQ(l.TopRow, 1);
    EXPECT_EQ(l.SelectedRow, 6);

    // The hover row follows the rows under the resting cursor; unmarked lists ignore keys.
    t.MoveTo(250, 30);
    t.Form.ControlsKeyDown(34);
    EXPECT_EQ(l.HoverRow, l.TopRow + 1);
    l.MouseOver = 0;
    t.Form.ControlsKeyDown(36);
    EXPECT_NE(l.TopRow, 0);
}

TEST(EditKeys, TypingAndEditingInTheFocusedField) {
    THoverForm t;
    t.List("SavesList").MouseOver = 0;  // else Home and End would page it into the field
    TGButton& e = t.Button("SaveName");
    t.Type("x");
    EXPECT_EQ(e.Text, "abcdefgh") << "no focus, no text";
    e.CursorPos = 8;
    t.Type("ij");
    EXPECT_EQ(e.Text, "abcdefghi") << "one past the length, then refused";
    EXPECT_EQ(e.CursorPos, 9);

    const struct {
        uint16_t Key;
        int32_t Cursor;
        const char* Text;
    } steps[] = {
        {46, 9, "abcdefghi"},  // Delete at the end
        {8, 8, "abcdefgh"},   {36, 0, "abcdefgh"}, {8, 0, "abcdefgh"},
        {37, 0, "abcdefgh"},  {39, 1, "abcdefgh"}, {46, 1, "acdefgh"},
        {35, 7, "acdefgh"},   {39, 7, "acdefgh"},  {13, -1, "acdefgh"},
    };
    for (const auto& s : steps) {
        t.Form.ControlsKeyDown(s.Key);
        EXPECT_EQ(e.CursorPos, s.Cursor) << s.Key;
        EXPECT_EQ(e.Text, s.Text) << s.Key;
    }

    e.CursorPos = 0;
    char enter = 13;
    t.Form.FormKeyPress(nullptr, enter);
    char high = char(0xE9);
    t.Form.FormKeyPress(nullptr, high);
    EXPECT_EQ(e.Text,
              "\xE9"
              "acdefgh");

    // A cursor left past a text that has since been shortened stays inside it.
    e.Text = "ab";
    e.CursorPos = 6;
    t.Form.ControlsKeyDown(8);
    EXPECT_EQ(e.Text, "a");
    EXPECT_EQ(e.CursorPos, 1);
    e.CursorPos = 6;
    t.Type("z");
    EXPECT_EQ(e.Text, "az");
}

// A field keeps its focus under another window, but neither keys nor letters reach it there.
TEST(EditKeys, AFieldUnderAnotherWindowTakesNothing) {
    THoverForm t;
    t.List("SavesList").MouseOver = 0;
    TGButton& e = t.Button("SaveName");
    e.CursorPos = 8;
    t.Form.Interface.CurrentWindow = -1;
    t.Type("x");
    t.Form.ControlsKeyDown(8);
    EXPECT_EQ(e.Text, "abcdefgh");
    EXPECT_EQ(e.CursorPos, 8);
}
