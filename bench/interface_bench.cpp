/*
 * Times the drawing of one frame of the options window into an 800 x 600 off-screen surface. The
 * scene's constructor does the slow work before timing starts: it converts the archive into a
 * scratch folder, loads everything from that copy and opens the window. The timed loop then only
 * lays down the background and draws the interface over it.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/png_morf.h"
#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

namespace {

// The shipped game archive, converted as at the first start, with its pictures, fonts,
// interface and English texts loaded into a form drawing at 32 bits.
struct OptionsScene {
    // The process id keeps runs at the same time out of each other's folder.
    std::filesystem::path Scratch =
        std::filesystem::temp_directory_path() / ("quillora-bench-" + std::to_string(getpid()));
    TDDForm Form;

    OptionsScene() {
        std::filesystem::create_directories(Scratch);
        const std::string Copy = (Scratch / "GameFF.zxc").string();
        TPNGMorf(90).MorphFile(QUILLORA_GAME_ARCHIVE, Copy);
        Form.GameFolder = std::make_unique<TFileFolder>(Copy);
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        // A plain pointer to the folder the form owns, so it has to be set again if
        // Form.GameFolder is ever replaced.
        Form.SurfEngine.GameFolder = Form.GameFolder.get();
        TSurface Frame;
        Frame.Name = "MemorySurface";
        Frame.Width = 800;
        Frame.Height = 600;
        Form.SurfEngine.CreateSurface(Form.Display.DDObject, Frame.Surface, 800, 600);
        Form.SurfEngine.AddSurface(std::move(Frame));
        Form.SurfEngine.LoadSurfaceList(*Form.GameFolder, "surfaces.dat");
        Form.SurfEngine.LoadFonts("fonts.dat");
        Form.LoadInterface("interface.dat");
        Form.InitLanguages();
        Form.ShowInterfaceWindow("GameOptions", -1);
    }
    ~OptionsScene() { std::filesystem::remove_all(Scratch); }
};

}  // namespace

// The options window with all its controls over the start-menu picture, one frame.
static void BM_DrawInterfaceOptions(benchmark::State& state) {
    if (!std::filesystem::exists(QUILLORA_GAME_ARCHIVE)) {
        state.SkipWithError("the game archive is not built");
        return;
    }
    try {
        OptionsScene Scene;
        TDDForm& F = Scene.Form;
        // A negative index means that no window is open, and the loop would time the background
        // alone.
        if (F.Interface.CurrentWindow < 0) {
            state.SkipWithError("no window GameOptions");
            return;
        }
        for (auto _ : state) {
            // Covers the frame before, so that each iteration draws the controls over the same
            // picture.
            F.SurfEngine.BltSurface("StartWindow", "MemorySurface", 0, 0, DDBLTFAST_WAIT);
            F.DrawInterface("MemorySurface");
            benchmark::ClobberMemory();
        }
    } catch (const Exception& E) {
        state.SkipWithError(E.what());
    }
}
BENCHMARK(BM_DrawInterfaceOptions)->Unit(benchmark::kMicrosecond);
