// The game's keyboard: the frame-rate line, the display switch, the windows on the
// function keys, the history on the page keys and Delete, Esc for a held piece, and the
// paging of the high scores. Every step tests the key itself and sees the state the
// steps before it left.
#include <string_view>
#include <utility>

#include "shell/dd_form.h"

namespace {

enum : uint16_t {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_DELETE = 46,
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F3 = 114,
    VK_F4 = 115,
    VK_F10 = 121
};

// A function key that opens a window.
struct TWindowKey {
    uint16_t Key;
    bool PlayOnly;  // a save needs a game in progress
    const char* Window;
    const char* List;  // the saved-game list filled before the window opens, "" none
    const char* Edit;
    bool KeepsVolumes;  // the options window: Cancel puts back the volumes it opened with
};

constexpr TWindowKey WindowKeys[] = {
    {VK_F1, false, "HelpWindow", "", "", false},
    {VK_F2, true, "SaveGameWindow", "SaveFileList", "EditSaveName", false},
    {VK_F3, false, "LoadGameWindow", "LoadFileList", "EditLoadName", false},
    {VK_F4, false, "GameOptions", "", "", true},
};

// The menu buttons that open a key's window.
constexpr std::pair<std::string_view, std::string_view> MenuButtons[] = {
    {"HelpWindow", "SMHelp"},         {"HelpWindow", "LMHelp"},
    {"HelpWindow", "GMHelp"},         {"SaveGameWindow", "LMSaveGame"},
    {"LoadGameWindow", "SMLoadGame"}, {"LoadGameWindow", "LMLoadGame"},
    {"LoadGameWindow", "GMLoadGame"}, {"GameOptions", "SMOptions"},
    {"GameOptions", "LMOptions"},     {"GameOptions", "GMOptions"},
};

const TWindowKey* WindowKeyOf(uint16_t Key) {
    for (const TWindowKey& W : WindowKeys)
        if (W.Key == Key) return &W;
    return nullptr;
}

// The first row (from 1) a paging key shows, 0 when the key does not page. Any table
// longer than a page reaches its last row, as the scroll buttons do.
int64_t PagedTop(uint16_t Key, int64_t Top, int64_t Count, int64_t Rows) {
    const int64_t Last = Count - 1;
    const int64_t LastPage = Last - Rows + 2;
    switch (Key) {
        case VK_HOME:
            return 1;
        case VK_END:
            return Last >= Rows ? LastPage : 0;
        case VK_PRIOR:
            return Top <= Rows ? 1 : Top - Rows;
        case VK_NEXT:
            if (Last < Rows) return 0;
            return Last - Rows - Top > Rows ? Top + Rows : LastPage;
        default:
            return 0;
    }
}

}  // namespace

bool TDDForm::DisplayKeyDown(uint16_t Key, TShiftState Shift) {
    bool Acted = false;
    if (Key == VK_F10 && Shift == ssCtrl) {
        Settings.ShowFPS = !Settings.ShowFPS;
        Acted = true;
    }
    if (Key == VK_RETURN && (Shift & ssAlt) != 0) {
        ToggleFullScreen();
        Acted = true;
    }
    return Acted;
}

bool TDDForm::GameKeyDown(uint16_t Key) {
    bool Acted = false;

    const TWindowKey* W = WindowKeyOf(Key);
    auto Open = [&] {
        if (W->KeepsVolumes) {
            Settings.SavedMusicVolumeIdx = Settings.MusicVolumeIdx;
            Settings.SavedSoundVolumeIdx = Settings.SoundVolumeIdx;
        }
        OpenWindowByKey(W->Window, W->List, W->Edit);
    };
    if ((Game.State == 0 || Game.State == 1) && W != nullptr && !W->PlayOnly &&
        WindowKeyReaches(W->Window)) {
        Open();
        Acted = true;
    }

    if (Game.State == 2) {
        if (W != nullptr) {
            Open();
            Acted = true;
        }
        // The history keys are ignored during a hold (the history steps refuse it), so
        // the held piece's take entry stays the last one.
        switch (Key) {
            case VK_PRIOR:
                Undo();
                Acted = true;
                break;
            case VK_NEXT:
                Redo();
                Acted = true;
                break;
            case VK_DELETE:
                Strip();
                Acted = true;
                break;
            case VK_ESCAPE:
                if (HeldFishka >= 0 && size_t(HeldFishka) < Fishkas.size() &&
                    !MoveHistory.empty()) {
                    // The slide starts first, so it shows the piece as it is now, turned or not.
                    const TFishka& F = Fishkas[size_t(HeldFishka)];
                    const TFishkaMove& Take = MoveHistory.back();
                    SlideFishka(HeldFishka, {F.X, F.Y}, {Take.XBefore, Take.YBefore}, 0);
                    CancelTakeFishka();
                    Acted = true;
                }
                break;
            default:
                break;
        }
    }

    if (Game.State == 0 && PageHighScoresByKey(Key)) Acted = true;
    return Acted;
}

// The start menu or the map alone, whose menus hold the buttons, or a window that holds one
// of them: over any other window the key would stack a window twice.
bool TDDForm::WindowKeyReaches(const std::string& Window) const {
    if (Interface.WindowStack.empty()) return true;
    for (const TGButton& B : Interface.Buttons) {
        if (B.State == -1 || B.Window != Interface.CurrentWindow ||
            (B.Tab != -1 && B.Tab != Interface.CurrentTab))
            continue;
        for (const auto& [Opened, Button] : MenuButtons)
            if (Opened == Window && B.Name == Button) return true;
    }
    return false;
}

void TDDForm::OpenWindowByKey(const std::string& Window, const std::string& List,
                              const std::string& Edit) {
    const bool InPlay = Game.State == 2;
    if (InPlay) {
        CancelTakeFishka();
        SetGameState(3);
    } else {
        Game.ReturnState = Game.State;
    }
    DrawStateBackground();
    if (!List.empty()) FillSavedGameList(List, "saves", Edit);
    ShowInterfaceWindow(Window, InPlay ? 0 : 3);
}

bool TDDForm::PageHighScoresByKey(uint16_t Key) {
    const int32_t Current = Interface.CurrentWindow;
    if (Current < 0 || size_t(Current) >= Interface.Windows.size() ||
        Interface.Windows[size_t(Current)].Name != "HighScoresWindow")
        return false;
    const int64_t Top =
        PagedTop(Key, Game.HighScoreTop, int64_t(Game.HighScores.size()), HighScoreRows);
    if (Top < 1) return false;
    Game.HighScoreTop = int32_t(Top);
    FillHighScoreTable(Game.HighScoreTop, HighScoreMarkLine());
    return true;
}

void TDDForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    DisplayKeyDown(Key, Shift);
    ControlsKeyDown(Key);
    GameKeyDown(Key);
    DropUnreachableHover();
}
