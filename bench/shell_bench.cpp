#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddraw/presenter.h"
#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

namespace fs = std::filesystem;

namespace {

// Headless: the dummy drivers unless the caller chose others, and error texts on stderr.
void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUILLORA_HEADLESS", "1", 0);
}

bool ShippedArchivesBuilt() {
    return fs::exists(QUILLORA_GAME_ARCHIVE) && fs::exists(QUILLORA_LEVEL_ARCHIVE);
}

// A program folder of its own with the shipped archives, options that choose the depth,
// and a settings store of its own, so that the player's is never touched.
struct ProgramFolder {
    fs::path Path =
        fs::temp_directory_path() / ("quillora-shell-bench-" + std::to_string(getpid()));
    std::string OldConfig;
    bool HadConfig = false;

    explicit ProgramFolder(int Bits) {
        UseHeadlessDrivers();
        fs::remove_all(Path);
        fs::create_directories(Path / "game");
        fs::create_directories(Path / "levels");
        fs::create_directories(Path / "saves");
        fs::copy_file(QUILLORA_GAME_ARCHIVE, Path / "game" / "GameFF.zxc");
        fs::copy_file(QUILLORA_LEVEL_ARCHIVE, Path / "levels" / "TriSqrFF.zxc");
        std::ofstream(Path / "options.cfg") << "[Options]\nBitsPerPixel=" << Bits << "\n";
        if (const char* Old = getenv("XDG_CONFIG_HOME")) {
            HadConfig = true;
            OldConfig = Old;
        }
        setenv("XDG_CONFIG_HOME", (Path / "config").c_str(), 1);
    }
    ~ProgramFolder() {
        if (HadConfig)
            setenv("XDG_CONFIG_HOME", OldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code Ignored;
        fs::remove_all(Path, Ignored);
    }
    std::string Folder() const { return Path.string() + "/"; }
    void RemoveWorkingCopies() const { fs::remove_all(Path / "temp"); }
};

// The program block up to the first composed frame; false when the start failed.
bool StartToFirstFrame(TDDForm& Form, const std::string& Folder) {
    Form.ProgramFolder = Folder;
    Form.Application.CreateForm(Form);
    for (int Pass = 0; Pass < 100 && Form.FrameCounter == 0; ++Pass)
        if (!Form.Application.RunPasses(1, 0)) return false;
    return Form.FrameCounter > 0;
}

void RunStart(benchmark::State& State, bool Fresh) {
    if (!ShippedArchivesBuilt()) {
        State.SkipWithError("the shipped archives are not built");
        return;
    }
    ProgramFolder Program(32);
    if (!Fresh) {
        TDDForm Convert;
        Convert.ProgramFolder = Program.Folder();
        Convert.Application.CreateForm(Convert);
    }
    for (auto _ : State) {
        if (Fresh) {
            State.PauseTiming();
            Program.RemoveWorkingCopies();
            State.ResumeTiming();
        }
        auto Form = std::make_unique<TDDForm>();
        if (!StartToFirstFrame(*Form, Program.Folder())) {
            State.SkipWithError("the game did not reach its first frame");
            return;
        }
        State.PauseTiming();
        Form->ReleaseDirectDraw();
        Form.reset();
        State.ResumeTiming();
    }
}

}  // namespace

// Conversion of both archives and loading, from a fresh program folder.
static void BM_FirstStart(benchmark::State& State) { RunStart(State, true); }
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Loading alone, on the working copies an earlier start left.
static void BM_WarmStart(benchmark::State& State) { RunStart(State, false); }
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

namespace {

// The largest shipped level, started from the level map by a click on its card, with the
// cursor over a piece, as the player has it; the same board and pieces at every run.
struct PlayScene {
    ProgramFolder Program;
    TDDForm Form;
    bool Ready = false;

    explicit PlayScene(int Bits) : Program(Bits) {
        if (!StartToFirstFrame(Form, Program.Folder())) return;
        Form.Rnd = TRandom(1);
        Form.CmdStartGame();
        Form.ShowHowToPlay = false;
        size_t Largest = 0, MostCells = 0;
        for (size_t i = 0; i < Form.Game.Cards.size(); ++i) {
            Form.LoadLevelFile(Form.Game.Cards[i].FileName);
            if (Form.Level.Cells.size() > MostCells) {
                MostCells = Form.Level.Cells.size();
                Largest = i;
            }
        }
        const TRect Card = Form.Game.Cards[Largest].Rect;
        Form.Game.Accessible = {int32_t(Largest)};
        Form.FormMouseUp(&Form, mbLeft, {}, (Card.Left + Card.Right) / 2,
                         (Card.Top + Card.Bottom) / 2);
        if (Form.Game.State != 2 || Form.Fishkas.empty()) return;
        TPoint Center;
        Form.GetFishkaCenter(0, Center);
        Form.FormMouseMove(&Form, {}, Center.X, Center.Y);
        // A few ticks bring the effects the hover started onto the screen.
        Form.Application.RunPasses(20, 0);
        Ready = Form.Game.State == 2;
    }
};

// The first piece taken in the hand, as a player picks it up.
bool TakeFirstPiece(TDDForm& F) {
    TPoint Center;
    F.GetFishkaCenter(0, Center);
    const TPoint At{F.Fishkas[0].X + Center.X, F.Fishkas[0].Y + Center.Y};
    F.FormMouseMove(&F, {}, At.X, At.Y);
    F.FormMouseDown(&F, mbLeft, {}, At.X, At.Y);
    return F.HeldFishka >= 0;
}

// The play scene with its first piece in the hand; nullptr, with the benchmark skipped, when
// it cannot be had.
std::unique_ptr<PlayScene> SceneWithHeldPiece(benchmark::State& State, int Bits) {
    if (!ShippedArchivesBuilt()) {
        State.SkipWithError("the shipped archives are not built");
        return nullptr;
    }
    auto Scene = std::make_unique<PlayScene>(Bits);
    if (!Scene->Ready || !TakeFirstPiece(Scene->Form)) {
        State.SkipWithError("no piece could be taken");
        return nullptr;
    }
    return Scene;
}

// One step of the held piece across the board, with a game tick so the effects run. The
// effects the scene started do not live for ever: when one of them has ended, they all start
// again as they were, so that every frame has them.
constexpr int MoveSteps = 32;
void MoveHeldPiece(TDDForm& F, int Step, const std::vector<TEffect>& Running) {
    if (F.SurfEngine.Effects.size() < Running.size()) F.SurfEngine.Effects = Running;
    F.GameTick();
    F.FormMouseMove(&F, {}, F.BoardOriginX + 40 + 12 * Step, F.BoardOriginY + 120 + 5 * Step);
}

// The effects of the scene that still run.
std::vector<TEffect> RunningEffects(const TDDForm& F) {
    std::vector<TEffect> Running;
    for (const TEffect& E : F.SurfEngine.Effects)
        if (E.State != esdead) Running.push_back(E);
    return Running;
}

// The whole frame, composed and presented. Moving, the held piece crosses the board a step a
// frame while the effects run; still, nothing changes from one frame to the next.
void RunPlayFrame(benchmark::State& State, int Bits, bool Moving) {
    try {
        const std::unique_ptr<PlayScene> Scene = SceneWithHeldPiece(State, Bits);
        if (!Scene) return;
        TDDForm& F = Scene->Form;
        const std::vector<TEffect> Running = RunningEffects(F);
        F.RenderFrame();
        int Step = 0;
        size_t FewestEffects = F.SurfEngine.Effects.size();
        for (auto _ : State) {
            if (Moving) MoveHeldPiece(F, Step, Running);
            Step = (Step + 1) % MoveSteps;
            F.RenderFrame();
            FewestEffects = std::min(FewestEffects, F.SurfEngine.Effects.size());
            benchmark::ClobberMemory();
        }
        State.counters["cells"] = double(F.Level.Cells.size());
        State.counters["pieces"] = double(F.Fishkas.size());
        State.counters["rules"] = double(F.Level.Rules.size());
        State.counters["effects"] = double(FewestEffects);  // in the frame that had the fewest
        State.counters["bits"] = double(F.Display.DDPrimary->BitCount());
    } catch (const Exception& E) {
        State.SkipWithError(E.what());
    }
}

// The present alone: the frames of one crossing of the moving play frame, composed beforehand
// after a first crossing, handed to the screen in turn; still, one of them again and again,
// which sends nothing.
void RunPresent(benchmark::State& State, int Bits, bool Moving) {
    try {
        const std::unique_ptr<PlayScene> Scene = SceneWithHeldPiece(State, Bits);
        if (!Scene) return;
        TDDForm& F = Scene->Form;
        const std::vector<TEffect> Running = RunningEffects(F);
        const LPDIRECTDRAWSURFACE7& Composed =
            F.SurfEngine.Surfaces[size_t(F.SurfEngine.IndexOfSurface("MemorySurface"))].Surface;
        std::vector<LPDIRECTDRAWSURFACE7> Frames;
        for (int i = 0; i < 2 * MoveSteps; ++i) {
            MoveHeldPiece(F, i % MoveSteps, Running);
            F.RenderFrame();
            if (i < MoveSteps || (!Moving && !Frames.empty())) continue;
            Frames.push_back(IDirectDrawSurface7::CreateOffscreen(800, 600, Bits));
            Frames.back()->BltFast(0, 0, Composed, nullptr, DDBLTFAST_WAIT);
        }
        size_t Next = 0;
        for (auto _ : State) {
            F.Display.Present(Frames[Next]);
            Next = (Next + 1) % Frames.size();
            benchmark::ClobberMemory();
        }
        TPresenter* Presenter = F.Display.DDPrimary->PresenterOf();
        State.counters["sent"] = Presenter ? double(Presenter->PresentCount()) : 0;
        State.counters["bits"] = double(F.Display.DDPrimary->BitCount());
    } catch (const Exception& E) {
        State.SkipWithError(E.what());
    }
}

// One 800 x 600 copy between two surfaces of that depth, as the frame's first step makes
// it: the unit a frame is measured in.
void RunFrameCopy(benchmark::State& State, int Bits) {
    TDisplayDevice Device;
    TSurfEngine Engine{Device};
    Device.DDObject = std::make_shared<IDirectDraw7>(nullptr, Bits);
    for (const char* Name : {"GameStateBackground", "MemorySurface"}) {
        TSurface S;
        S.Name = Name;
        S.Width = 800;
        S.Height = 600;
        Engine.CreateSurface(Device.DDObject, S.Surface, 800, 600);
        Engine.AddSurface(std::move(S));
    }
    for (auto _ : State) {
        Engine.BltSurface("GameStateBackground", "MemorySurface", 0, 0, DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
}

}  // namespace

static void BM_RenderFramePlay32(benchmark::State& State) { RunPlayFrame(State, 32, true); }
BENCHMARK(BM_RenderFramePlay32)->Unit(benchmark::kMicrosecond);
static void BM_RenderFramePlay16(benchmark::State& State) { RunPlayFrame(State, 16, true); }
BENCHMARK(BM_RenderFramePlay16)->Unit(benchmark::kMicrosecond);
static void BM_RenderFrameStill32(benchmark::State& State) { RunPlayFrame(State, 32, false); }
BENCHMARK(BM_RenderFrameStill32)->Unit(benchmark::kMicrosecond);
static void BM_RenderFrameStill16(benchmark::State& State) { RunPlayFrame(State, 16, false); }
BENCHMARK(BM_RenderFrameStill16)->Unit(benchmark::kMicrosecond);
static void BM_PresentFrame32(benchmark::State& State) { RunPresent(State, 32, true); }
BENCHMARK(BM_PresentFrame32)->Unit(benchmark::kMicrosecond);
static void BM_PresentFrame16(benchmark::State& State) { RunPresent(State, 16, true); }
BENCHMARK(BM_PresentFrame16)->Unit(benchmark::kMicrosecond);
static void BM_PresentStillFrame32(benchmark::State& State) { RunPresent(State, 32, false); }
BENCHMARK(BM_PresentStillFrame32)->Unit(benchmark::kMicrosecond);
static void BM_PresentStillFrame16(benchmark::State& State) { RunPresent(State, 16, false); }
BENCHMARK(BM_PresentStillFrame16)->Unit(benchmark::kMicrosecond);
static void BM_FrameCopy32(benchmark::State& State) { RunFrameCopy(State, 32); }
BENCHMARK(BM_FrameCopy32)->Unit(benchmark::kMicrosecond);
static void BM_FrameCopy16(benchmark::State& State) { RunFrameCopy(State, 16); }
BENCHMARK(BM_FrameCopy16)->Unit(benchmark::kMicrosecond);
