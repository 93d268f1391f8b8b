// The mouse-up handler: the one place where a click acts on the interface.
#include <algorithm>
#include <array>

#include "archive/words.h"
#include "shell/dd_form.h"

namespace {

// The radio names of the volumes, in the order of their indexes 1 to 6.
constexpr std::array<const char*, 6> VolumeSteps = {"100", "80", "60", "40", "20", "0"};

// Gives a place from 1 to 6, which leaves 0 free to mean that the name is no volume. With the
// prefix "Music", "Music60" leaves "60", third in the table, so the result is 3; "Music0" gives 6.
int VolumeIndexOf(const std::string& Name, const std::string& Prefix) {
    if (Name.compare(0, Prefix.size(), Prefix) != 0) return 0;
    const std::string rest = Name.substr(Prefix.size());
    for (size_t i = 0; i < VolumeSteps.size(); ++i)
        if (rest == VolumeSteps[i]) return int(i) + 1;
    return 0;
}

}  // namespace

// The window is looked up at each call, so the result follows a window change made earlier in the
// same click. With a window at left 100, top 50, the mouse at (130, 70) gives (30, 20); with no
// valid window the mouse position comes back as it is.
TPoint TDDForm::ControlPoint() const {
    const int32_t w = Interface.CurrentWindow;
    if (w < 0 || size_t(w) >= Interface.Windows.size()) return {MouseX, MouseY};
    const TRect& r = Interface.Windows[size_t(w)].Rect;
    return {MouseX - r.Left, MouseY - r.Top};
}

void TDDForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    MouseIsDown = 0;
    if (Game.State == 1 && Interface.WindowStack.empty()) PickLevelCard(X, Y);

    // The card pick may have opened another screen: the rest acts on that one.
    const TPoint P = ControlPoint();
    ClickLists(P);

    int hit = -1;
    for (size_t i = 0; i < Interface.Buttons.size(); ++i) {
        TGButton& b = Interface.Buttons[i];
        b.CursorPos = -1;
        // The first match in list order wins where controls overlap. While HeldFishka is not -1
        // nothing can be hit, yet the loop still takes the cursor out of each control.
        if (b.State != -1 && b.Window == Interface.CurrentWindow && PointInRect(b.Rect, P) &&
            HeldFishka == -1) {
            hit = int(i);
            break;
        }
    }
    if (hit >= 0) ClickControl(size_t(hit));
    DropUnreachableHover();
}

void TDDForm::ClickControl(size_t Index) {
    ApplyControlKind(Interface.Buttons[Index]);
    // Copied first: a command may rebuild the controls.
    const std::string name = Interface.Buttons[Index].Name;
    const std::string sound = Interface.Buttons[Index].Sound;
    // A true result ends the click without the control's own sound.
    if (RunControlCommand(name)) return;
    PlaySoundByName(sound);
}

void TDDForm::PickLevelCard(int X, int Y) {
    int32_t picked = -1;
    for (size_t i = 0; i < Game.Cards.size(); ++i)
        if (IntInArray(int32_t(i), Game.Accessible) && PointInRect(Game.Cards[i].Rect, {X, Y})) {
            picked = int32_t(i);
            break;
        }
    // Nothing has been changed up to here, so a click beside the accessible cards leaves the game
    // as it was.
    if (picked < 0) return;

    Fishkas.clear();
    Game.CurrentLevel = picked;
    ComputeGameTotals();
    StartEffect("SelectLevelToPlay", "SelectLevelToPlay", -1, -1);
    StartLevel();
    Game.State = 2;
    Game.ReturnState = 2;
    // Must come before the help window is shown: with -1 as the previous window nothing is pushed
    // on the stack, so closing the help finds it empty and returns to state 2.
    Interface.CurrentWindow = -1;
    FragPointsStep = 0.0;
    BonusPointsStep = 0.0;
    ShownFragPoints = 0;
    ShownBonusPoints = 0;
    // The effects just started are gone before the next frame; their sounds are stopped
    // below, once the level is built.
    Interface.WindowStack.clear();
    SurfEngine.Effects.clear();
    DrawStateBackground();
    if (ShowHowToPlay) {
        // Called while the state is 2, so that 2 is what lands in the return state.
        SetGameState(3);
        std::fill(RuleLit.begin(), RuleLit.end(), uint8_t(0));
        // The tab is chosen first because ShowInterfaceWindow copies the window's active tab into
        // the current one.
        SelectTab("HelpWindow", "TabHowToPlay");
        ShowInterfaceWindow("HelpWindow", -1);
        ShowHowToPlay = false;
    }
    HideFillUpButton();
    StopAllSounds();
    PlaySoundByName(Level.Music);
}

void TDDForm::ClickLists(TPoint P) {
    for (TList& l : Interface.Lists) {
        if (l.Window != Interface.CurrentWindow) continue;
        l.MouseOver = PointInRect(l.Rect, P) ? 1 : 0;
        // Signed, so an empty list gives -1 and every row fails the range test below.
        const int64_t last = int64_t(l.Items.size()) - 1;
        if (PointInRect(l.UpRect, P) && l.TopRow > 0) --l.TopRow;
        // VisibleRows is the offset of the last row shown, not their number. With 10 items and
        // VisibleRows 4, last is 9 and scrolling stops at TopRow 5, which shows items 5 to 9.
        if (PointInRect(l.DownRect, P) && last > int64_t(l.TopRow) + l.VisibleRows) ++l.TopRow;
        for (int32_t j = 0; j <= l.VisibleRows; ++j) {
            if (!PointInRect(l.RowRect(j), P)) continue;
            const int64_t item = int64_t(l.TopRow) + j;
            if (item < 0 || item > last) break;
            const int e = Interface.IndexOfButton(l.EditName);
            if (e >= 0) Interface.Buttons[size_t(e)].Text = l.Items[size_t(item)];
            // Holds the item's index in the whole list: row 2 with TopRow 3 selects item 5.
            l.SelectedRow = int32_t(item);
            break;
        }
    }
}

void TDDForm::ApplyControlKind(TGButton& B) {
    switch (B.Kind) {
        case bkBookmark:
            Interface.CurrentTab = B.Tab;
            break;
        case bkCheckBox: {
            B.State = B.State == 1 ? 2 : 1;
            const bool on = B.State == 2;
            if (B.Name == "CBShowPrompting") Settings.ShowPrompting = on;
            if (B.Name == "CBMakeFishkaTransparent") Settings.MakeFishkaTransparent = on;
            if (B.Name == "CBShowBonusEffects") Settings.ShowBonusEffects = on;
            if (B.Name == "CBShowHintHelp") Settings.ShowHintHelp = on;
            // Flips on each click instead of taking the box's state, so a second click cancels the
            // first.
            if (B.Name == "CBFullScreen") FullScreenChanged = !FullScreenChanged;
            break;
        }
        case bkRadioButton:
            if (B.State == 1) {
                for (TGButton& other : Interface.Buttons)
                    if (&other != &B && other.RadioGroup == B.RadioGroup) other.State = 1;
                B.State = 2;
            }
            ApplyVolumeRadio(B.Name);
            break;
        case bkEdit:
            if (B.Editable != 0) B.CursorPos = int32_t(B.Text.size());
            break;
        default:
            break;
    }
}

void TDDForm::ApplyVolumeRadio(const std::string& Name) {
    TSettings& s = Settings;
    auto SetVolumes = [&] {
        Bass.BASS_SetGlobalVolumes(TSettings::VolumePercent(s.MusicVolumeIdx),
                                   TSettings::VolumePercent(s.SoundVolumeIdx), 0);
    };
    if (const int music = VolumeIndexOf(Name, "Music"); music == 6) {
        s.MusicVolumeIdx = 6;
        StopAllSounds();
    } else if (music > 0) {
        // Read before the index is overwritten. Choosing index 6 stopped the sounds, so leaving
        // silence has to start the music again, while a change between audible volumes lets it
        // play on.
        const bool wasSilent = TSettings::VolumePercent(s.MusicVolumeIdx) == 0;
        s.MusicVolumeIdx = music;
        SetVolumes();
        if (wasSilent) PlaySoundByName(CurrentMusic);
    } else if (const int sound = VolumeIndexOf(Name, "Sound"); sound > 0) {
        s.SoundVolumeIdx = sound;
        SetVolumes();
    }
}

void TDDForm::FillNameWord(int32_t Block, const std::string& Name) {
    if (Block < 0 || size_t(Block) >= Interface.Buttons.size()) return;
    TGButton& b = Interface.Buttons[size_t(Block)];
    SavedBlockText = b.Text;
    std::string text;
    const int n = WordCount(SavedBlockText);
    for (int w = 1; w <= n; ++w) {
        const std::string word = ExtractWord(SavedBlockText, uint8_t(w));
        // Only a word equal to %name is replaced, and each word gets a space after it: "Well done
        // %name" with Ace becomes "Well done "Ace" ", trailing space included.
        text += word == "%name" ? "\"" + Name + "\" " : word + " ";
    }
    b.Text = text;
}
