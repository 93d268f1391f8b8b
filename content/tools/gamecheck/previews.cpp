// Every window as the game draws it: its state's background composed by the game, then the
// interface drawing, read back from the frame surface into a PNG.
#include <filesystem>
#include <fstream>
#include <map>

#include "gamecheck.h"
#include "interface/interface_drawing.h"
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

// Copies the first three bytes of each pixel in their stored order, blue first, and steps by the
// whole pixel size, so the fourth byte of a 32-bit pixel is dropped. It relies on pixels of at
// least three bytes; the display that main sets up has 32 bits.
TImageRows FrameRows(const TSurface& S) {
    TImageRows Rows;
    Rows.Width = S.Width;
    Rows.Height = S.Height;
    Rows.ColorType = 2;
    Rows.Bgr.reserve(size_t(S.Width) * size_t(S.Height) * 3);
    const int32_t Bytes = S.Surface->BitCount() / 8;
    for (int32_t y = 0; y < S.Height; ++y) {
        // The row start comes from the pitch, not from width times pixel size, because a surface
        // row may be longer than its visible pixels.
        const uint8_t* P = S.Surface->Pixels() + y * S.Surface->Pitch();
        for (int32_t x = 0; x < S.Width; ++x, P += Bytes) Rows.Bgr.insert(Rows.Bgr.end(), P, P + 3);
    }
    return Rows;
}

}  // namespace

uint8_t StateOfWindow(const std::string& Window) {
    // The game state each window opens in; the start menu for the rest.
    static const std::map<std::string, uint8_t> States = {
        {"LevelMapWindow", 1},     {"LevelMapMenuWindow", 1},  {"ExitToMainMenuSureDialog", 1},
        {"GameMenuWindow", 2},     {"ExitLevelSureDialog", 2}, {"LevelCompleteWindow", 2},
        {"GameCompleteWindow", 2}, {"SaveGameWindow", 2}};
    // A window that is not in the table gets state 0. One that opens over the map or a level needs
    // an entry above, or its preview gets the wrong background.
    const auto It = States.find(Window);
    return It == States.end() ? 0 : It->second;
}

namespace {

// The surface index is used unchecked: DrawWindowPreviews has already thrown if "MemorySurface" is
// absent. The stream is tested after the write, which also catches a file that could not be
// opened.
void SaveFrame(TGameChecker& C, const std::string& Folder, const std::string& Name) {
    TDDForm& F = C.Form;
    const std::vector<uint8_t> Png = WritePNG(
        FrameRows(F.SurfEngine.Surfaces[size_t(F.SurfEngine.IndexOfSurface("MemorySurface"))]));
    std::ofstream Out(std::filesystem::path(Folder) / (Name + ".png"), std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Png.data()), std::streamsize(Png.size()));
    if (!Out) C.Report.Fail(Folder, "cannot write the picture " + Name);
}

// The state must be set first, since DrawStateBackground takes no argument to tell it which one to
// draw. The copy at 0, 0 then paints over what the previous preview left on the frame.
void DrawBackground(TDDForm& F, uint8_t State) {
    F.Game.State = State;
    F.DrawStateBackground();
    F.SurfEngine.BltSurface("GameStateBackground", "MemorySurface", 0, 0, DDBLTFAST_WAIT);
}

}  // namespace

void DrawWindowPreviews(TGameChecker& C, const std::string& Folder) {
    TDDForm& F = C.Form;
    if (F.SurfEngine.IndexOfSurface("MemorySurface") < 0)
        throw Exception("no frame surface to draw on");
    std::filesystem::create_directories(Folder);
    // State and language are remembered here and put back after the loops, because both are
    // changed for the pictures.
    const uint8_t State = F.Game.State;
    const std::string Current = F.LangCode + ".lng";
    for (const std::string& Language : LanguageMembers(C)) {
        F.LoadLanguage(Language);
        // "enu.lng" gives the tag "enu-", which keeps the languages' pictures apart in one folder.
        const std::string Tag = Language.substr(0, Language.find('.')) + "-";
        for (int32_t W = 0; W < int32_t(F.Interface.Windows.size()); ++W) {
            const std::string Name = F.Interface.Windows[size_t(W)].Name;
            std::vector<int32_t> Tabs;
            for (const TGButton& B : F.Interface.Buttons)
                if (B.Window == W && B.Kind == bkBookmark) Tabs.push_back(B.Tab);
            // A window without bookmarks still gets one picture, with -1 as its tab.
            if (Tabs.empty()) Tabs.push_back(-1);
            for (size_t t = 0; t < Tabs.size(); ++t) {
                DrawBackground(F, StateOfWindow(Name));
                F.Interface.CurrentWindow = -1;
                F.Interface.WindowStack.clear();
                F.ShowInterfaceWindow(Name, -1);
                // Set after the window is opened, so that this tab is the one DrawInterface finds.
                F.Interface.CurrentTab = Tabs[t];
                F.DrawInterface("MemorySurface");
                // The first tab has no number and the second ends in "-2".
                SaveFrame(C, Folder, Tag + Name + (t > 0 ? "-" + std::to_string(t + 1) : ""));
            }
        }
    }
    F.LoadLanguage(Current);
    F.Interface.CurrentWindow = -1;
    F.Interface.WindowStack.clear();
    F.Game.State = State;
}
