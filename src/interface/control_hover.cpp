// How the controls answer the pointer before a click, and the keyboard: hover and pressed
// looks, list hover rows and track clicks, the level map's status text, edit fields and
// the list that follows the arrow and page keys.
#include <algorithm>

#include "interface/hint_bubbles.h"
#include "interface/interface_drawing.h"
#include "shell/dd_form.h"

namespace {

// The kinds whose State is a look: 1 released, 2 under the pointer, 3 pressed. Check boxes and
// radio buttons keep their checked state in the same field, so pointer code must not write it for
// them.
bool PushesDown(const TGButton& B) { return B.Kind == bkButton || B.Kind == bkBookmark; }

// A focus left behind a text that a list copy has since shortened stays inside it.
size_t CursorIn(const TGButton& B) {
    // With a text of 4 characters, a CursorPos of 7 gives 4; -1 gives 0.
    return size_t(std::clamp<int64_t>(B.CursorPos, 0, int64_t(B.Text.size())));
}

// The values of the Windows virtual-key codes.
enum : uint16_t {
    VK_BACK = 8,
    VK_RETURN = 13,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46
};

}  // namespace

void TDDForm::SetHoverRow(TList& L, TPoint P) {
    L.HoverRow = -1;
    // VisibleRows is the offset of the last visible row, not their number: with 9, ten rows are
    // tested. HoverRow is an index into the whole list, hence the added TopRow.
    for (int32_t r = 0; r <= L.VisibleRows; ++r) {
        if (PointInRect(L.RowRect(r), P)) {
            L.HoverRow = L.TopRow + r;
            return;
        }
    }
}

// Every look is worked out afresh on each move: a control is first set back to released and then
// raised if the pointer is on it, so the one just left needs no tracking.
void TDDForm::ControlsMouseMove() {
    const TPoint P = ControlPoint();
    bool hovered = false;
    for (size_t i = 0; i < Interface.Buttons.size(); ++i) {
        TGButton& b = Interface.Buttons[i];
        // State -1 takes a button out of play; resetting it to 1 would bring it back.
        if (b.State == -1) continue;
        if (PushesDown(b)) b.State = 1;
        b.CurTextColor = b.TextColor;
        // While a piece is held no control reacts to the pointer.
        if (b.Window == Interface.CurrentWindow && PointInRect(b.Rect, P) && HeldFishka == -1) {
            b.CurTextColor = b.MouseOnTextColor;
            if (PushesDown(b)) b.State = MouseIsDown ? 3 : 2;
            UpdateButtonHint(int32_t(i));
            hovered = true;
        }
    }
    if (!hovered) UpdateButtonHint(-1);

    for (TList& l : Interface.Lists)
        if (l.Window == Interface.CurrentWindow) SetHoverRow(l, P);

    // The status text belongs to the bare level map; with a window open over it the old text
    // stays.
    if (Game.State != 1 || !Interface.WindowStack.empty()) return;
    Game.MapStatusText.clear();
    for (size_t i = 0; i < Game.Cards.size(); ++i) {
        const TLevelCard& c = Game.Cards[i];
        // Cards are tested against the raw mouse position, controls against ControlPoint. The loop
        // does not stop at a hit, so where cards overlap the last one gives the text.
        if (!PointInRect(c.Rect, {MouseX, MouseY})) continue;
        if (IntInArray(int32_t(i), Game.Accessible))
            Game.MapStatusText = c.State == csPassed ? MayClickOnPassedText : MayClickText;
        else
            Game.MapStatusText = c.RangCheck > 0 ? CannotClickOnGoldText : CannotClickText;
    }
}

// What a click or a key hid, or covered with a window, loses its hover look and its bubble
// at once, not at the next move of the mouse: a bubble goes with its control.
void TDDForm::DropUnreachableHover() {
    const auto Reachable = [&](const TGButton& b) {
        return b.State != -1 && b.Window == Interface.CurrentWindow;
    };
    for (TGButton& b : Interface.Buttons) {
        if (Reachable(b)) continue;
        if (b.State != -1 && PushesDown(b)) b.State = 1;
        b.CurTextColor = b.TextColor;
    }
    for (const THintBubbleView& bubble : LiveHintBubbles()) {
        const int32_t i = HintBubbleIndex(bubble.Name);
        if (i < 0 || size_t(i) >= Interface.Buttons.size() ||
            !Reachable(Interface.Buttons[size_t(i)]))
            KillHintBubble(bubble.Effect);
    }
}

void TDDForm::ControlsMouseDown() {
    const TPoint P = ControlPoint();
    for (TGButton& b : Interface.Buttons) {
        if (!PushesDown(b) || b.State == -1) continue;
        b.State = 1;
        if (b.Window == Interface.CurrentWindow && PointInRect(b.Rect, P) && HeldFishka == -1)
            b.State = 3;
    }

    // A click in the track pages the list until the thumb's top reaches the click. The
    // pages stop at the ends, so a track with no room for the thumb cannot page forever.
    for (TList& l : Interface.Lists) {
        // With 12 items and VisibleRows 9, last is 11 and d is 2, so TopRow runs from 0 to 2. A
        // list of 10 items or fewer fits and has nothing to page.
        const int32_t last = int32_t(l.Items.size()) - 1;
        if (l.Window != Interface.CurrentWindow || last <= l.VisibleRows) continue;
        const int32_t d = last - l.VisibleRows;
        const int32_t top = l.UpRect.Bottom;
        // The track above the thumb, from the up arrow to the thumb's top; the next rectangle is
        // the rest, down to the down arrow. ListThumbOffset follows TopRow, so the loops ask for
        // it again at each step.
        const TRect above{l.UpRect.Left, top, l.UpRect.Right, top + ListThumbOffset(l)};
        const TRect below{l.UpRect.Left, top + ListThumbOffset(l) + l.TrackHeight, l.UpRect.Right,
                          l.DownRect.Top};
        if (PointInRect(above, P)) {
            while (l.TopRow > 0 && top + ListThumbOffset(l) > P.Y) --l.TopRow;
            l.TopRow = std::max(l.TopRow, 0);
        } else if (PointInRect(below, P)) {
            while (l.TopRow < d && top + ListThumbOffset(l) < P.Y) ++l.TopRow;
            l.TopRow = std::min({l.TopRow, d, last});
        }
    }
}

void TDDForm::ControlsKeyDown(uint16_t Key) {
    const int32_t tab = Interface.CurrentTab;
    for (TGButton& b : Interface.Buttons) {
        // A CursorPos of -1 means the field has no focus; a Tab of -1 belongs to every tab.
        if (b.Kind != bkEdit || b.CursorPos == -1 || (b.Tab != tab && b.Tab != -1) ||
            b.Window != Interface.CurrentWindow)
            continue;
        size_t pos = CursorIn(b);
        const size_t len = b.Text.size();
        switch (Key) {
            case VK_BACK:
                // The cursor steps back before the erase: "abc" with the cursor at 2 becomes "ac"
                // with it at 1.
                if (len > 0 && pos > 0) b.Text.erase(--pos, 1);
                break;
            case VK_DELETE:
                if (len > 0 && pos < len) b.Text.erase(pos, 1);
                break;
            case VK_LEFT:
                if (pos > 0) --pos;
                break;
            case VK_RIGHT:
                if (pos < len) ++pos;
                break;
            case VK_HOME:
                pos = 0;
                break;
            case VK_END:
                pos = len;
                break;
            default:
                break;
        }
        // Enter takes the focus away. Any other key stores the position, which also brings a
        // cursor past the end back inside the text.
        b.CursorPos = Key == VK_RETURN ? -1 : int32_t(pos);
    }

    const TPoint P = ControlPoint();
    for (TList& l : Interface.Lists) {
        if (l.Window != Interface.CurrentWindow || !l.MouseOver) continue;
        PressListKey(l, Key);
        // The key may have scrolled the list under a pointer that did not move.
        SetHoverRow(l, P);
    }
}

// Moves the selection and the first visible row together, then copies the selected item into the
// list's edit field. n is the last index, -1 for an empty list; s and t are references, so
// changing them changes the list.
void TDDForm::PressListKey(TList& L, uint16_t Key) {
    const int32_t n = int32_t(L.Items.size()) - 1;
    const int32_t v = L.VisibleRows;
    int32_t& s = L.SelectedRow;
    int32_t& t = L.TopRow;
    auto Copy = [&] {
        const int e = Interface.IndexOfButton(L.EditName);
        if (e >= 0 && s >= 0 && s <= n) Interface.Buttons[size_t(e)].Text = L.Items[size_t(s)];
    };
    switch (Key) {
        case VK_UP:
            // On the first visible row the list scrolls along: s and t of 3 both become 2.
            // Elsewhere only the selection moves.
            if (s == t && t > 0)
                s = --t;
            else if (s > 0)
                --s;
            Copy();
            // Brings back a selection that was scrolled out below: with v 9, t 0 and s 20, Up
            // gives s 19 and t 10.
            if (t + v < s) t = s - v;
            break;
        case VK_DOWN:
            // On the last visible row both move: with v 9, t 0 and s 9 become 1 and 10.
            if (t + v == s && s < n) {
                ++t;
                ++s;
            } else if (s < n) {
                ++s;
            }
            Copy();
            if (s < t) t = s;
            break;
        case VK_NEXT:
            s += v;
            t += v;
            if (s > n) s = n;
            // With n 25 and v 9, t stops at 16, which puts the last item on the last visible row.
            // For a list shorter than the window n - v is negative, so the next line brings t back
            // to 0.
            if (t > n - v) t = n - v;
            if (t < 0) t = 0;
            Copy();
            break;
        case VK_PRIOR:
            s = std::max(s - v, 0);
            t = std::max(t - v, 0);
            Copy();
            break;
        case VK_HOME:
            t = s = 0;
            Copy();
            break;
        case VK_END:
            t = std::max(n - v, 0);
            s = n;
            Copy();
            break;
        default:
            break;
    }
}

void TDDForm::FormKeyPress(TObject*, char& Key) {
    const uint8_t code = uint8_t(Key);
    if (code < 32) return;
    for (TGButton& b : Interface.Buttons) {
        // A field under the window on top is out of the player's reach, focus or not.
        if (b.CursorPos == -1 || (b.Tab != Interface.CurrentTab && b.Tab != -1) ||
            b.Window != Interface.CurrentWindow)
            continue;
        // The length is tested before the character goes in: a field may reach one more
        // than its MaxLength.
        if (b.Text.size() > b.MaxLength) continue;
        const size_t pos = CursorIn(b);
        b.Text.insert(pos, 1, Key);
        b.CursorPos = int32_t(pos) + 1;
    }
}
