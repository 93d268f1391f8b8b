// Every window as the game draws it: its state's background composed by the game, then the
// interface drawing, read back from the frame surface into a PNG.
#include <filesystem>
#include <fstream>
#include <map>

#include "archive/errors.h"
#include "gamecheck.h"
#include "interface/interface_drawing.h"
#include "platform/image/png_image.h"

namespace {

// The game state each window opens in; the start menu for the rest.
const std::map<std::string, uint8_t> WindowStates = {
    {"LevelMapWindow", 1},     {"LevelMapMenuWindow", 1},  {"ExitToMainMenuSureDialog", 1},
    {"GameMenuWindow", 2},     {"ExitLevelSureDialog", 2}, {"LevelCompleteWindow", 2},
    {"GameCompleteWindow", 2}, {"SaveGameWindow", 2}};

TImageRows FrameRows(const TSurface& S) {
    TImageRows Rows;
    Rows.Width = S.Width;
    Rows.Height = S.Height;
    Rows.ColorType = 2;
    Rows.Bgr.reserve(size_t(S.Width) * size_t(S.Height) * 3);
    const int32_t Bytes = S.Surface->BitCount() / 8;
    for (int32_t y = 0; y < S.Height; ++y) {
        const uint8_t* P = S.Surface->Pixels() + y * S.Surface->Pitch();
        for (int32_t x = 0; x < S.Width; ++x, P += Bytes) Rows.Bgr.insert(Rows.Bgr.end(), P, P + 3);
    }
    return Rows;
}

}  // namespace

void DrawWindowPreviews(TGameChecker& C, const std::string& Folder) {
    TDDForm& F = C.Form;
    const int Frame = F.SurfEngine.IndexOfSurface("MemorySurface");
    if (Frame < 0) throw Exception("no frame surface to draw on");
    std::filesystem::create_directories(Folder);
    const uint8_t State = F.Game.State;
    for (const TWindow& W : std::vector<TWindow>(F.Interface.Windows)) {
        const auto It = WindowStates.find(W.Name);
        F.Game.State = It == WindowStates.end() ? 0 : It->second;
        F.DrawStateBackground();
        F.SurfEngine.BltSurface("GameStateBackground", "MemorySurface", 0, 0, DDBLTFAST_WAIT);
        F.Interface.CurrentWindow = -1;
        F.Interface.WindowStack.clear();
        F.ShowInterfaceWindow(W.Name, -1);
        F.DrawInterface("MemorySurface");
        const std::vector<uint8_t> Png = WritePNG(FrameRows(F.SurfEngine.Surfaces[size_t(Frame)]));
        std::ofstream Out(std::filesystem::path(Folder) / (W.Name + ".png"), std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Png.data()), std::streamsize(Png.size()));
        if (!Out) C.Report.Fail(Folder, "cannot write the picture of " + W.Name);
    }
    F.Interface.CurrentWindow = -1;
    F.Interface.WindowStack.clear();
    F.Game.State = State;
}
