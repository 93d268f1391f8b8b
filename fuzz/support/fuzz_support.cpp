/*
 * Gives each harness a form ready for one input without paying for the game's loading each time.
 * The shipped archives are converted and loaded once per process into a constant form, and
 * TakeShipped copies from it the parts a harness asks for. The input's bytes then go in through
 * AddInputMember or WriteBytes. AddInputMember has to come after TakeShipped, which replaces the
 * folders when archives are asked for. A broken expectation ends the process through FuzzCheck.
 */
#include "support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "archive/png_morf.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/memory_stream.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Made at the first call, removed when the process ends normally; the registry stand-in and
// the log are pointed into it, so a harness never touches the player's own files.
class TScratch {
public:
    TScratch() {
        setenv("XDG_CONFIG_HOME", (Path + "/config").c_str(), 1);
        setenv("QUILLORA_HEADLESS", "1", 1);
        // The last argument 0 keeps a driver already chosen in the environment; the two settings
        // above overwrite.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Must stay declared before Path, whose initialiser reads it.
    TempFolder Folder;
    std::string Path = Folder.Path.string();
};

const char* const WorkSurfaces[] = {"MemorySurface", "MemorySurfaceCopy", "GameStateBackground"};

// The frame and its two companions are drawn on and never read back by a harness: one set
// serves every input, so that no input pays for making three frames anew.
void AddWorkSurfaces(TDDForm& Form) {
    static const std::vector<TSurface> Work = [] {
        std::vector<TSurface> Made;
        TDisplayDevice Device;
        Device.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        TSurfEngine Engine(Device);
        for (const char* Name : WorkSurfaces) {
            TSurface S;
            S.Name = Name;
            S.Width = 800;
            S.Height = 600;
            Engine.CreateSurface(Device.DDObject, S.Surface, S.Width, S.Height);
            Made.push_back(std::move(S));
        }
        return Made;
    }();
    // Deleting by name first keeps one entry per name when the list already holds these surfaces,
    // as it does after the shipped list is copied in.
    for (const TSurface& S : Work) {
        Form.SurfEngine.DeleteSurface(S.Name);
        Form.SurfEngine.AddSurface(S);
    }
}

// The engine holds plain pointers to folders the form owns, so they are set again whenever the
// folders are replaced.
void OpenArchives(TDDForm& Form, const std::string& GameCopy, const std::string& LevelCopy) {
    Form.GameFolder = std::make_unique<TFileFolder>(GameCopy);
    Form.LevelFolder = std::make_unique<TFileFolder>(LevelCopy);
    Form.SurfEngine.GameFolder = Form.GameFolder.get();
    Form.SurfEngine.LevelFolder = Form.LevelFolder.get();
}

// The game as its loading sequence leaves it, sounds aside, over working copies made by
// the game's own conversion.
struct TShipped {
    // ScratchFile finishes the scratch static before this object is built, so at exit the scratch
    // folder outlives the archives opened in it.
    std::string GameCopy = ScratchFile("GameFF.zxc");
    std::string LevelCopy = ScratchFile("TriSqrFF.zxc");
    TDDForm Form;

    TShipped() {
        const std::string Program = QUILLORA_PROGRAM_DIR;
        TPNGMorf Morf(90);
        Morf.MorphFile(Program + "/game/GameFF.zxc", GameCopy);
        Morf.MorphFile(Program + "/levels/TriSqrFF.zxc", LevelCopy);
        MakeHeadless(Form);
        OpenArchives(Form, GameCopy, LevelCopy);
        // The registry file a harness fuzzed must not decide the shipped language.
        const std::string Config = std::getenv("XDG_CONFIG_HOME");
        // Config is a copy, as setenv may invalidate the pointer getenv returned.
        setenv("XDG_CONFIG_HOME", ScratchFile("shipped-config").c_str(), 1);
        try {
            Form.LoadLevelMap("levels.dat");
            Form.LoadEffectTypes("EffectsType.dat");
            Form.SurfEngine.LoadJPGSurface(*Form.LevelFolder, "background", "background1.jpg");
            Form.SurfEngine.LoadPNGSurface(*Form.GameFolder, "MouseCursor", "arrow.png");
            Form.LoadSurfaceList("surfaces.dat");
            Form.LoadTilingTables();
            Form.SurfEngine.LoadFonts("fonts.dat");
            Form.LoadInterface("interface.dat");
            Form.InitLanguages();
            Form.ExpandFishkaTypes();
        } catch (const Exception& E) {
            std::fprintf(stderr, "the shipped data does not load: %s\n", E.what());
            // An exception leaving the constructor would leave the static unbuilt, and the next
            // call would start the whole loading again.
            std::abort();
        }
        setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    }
};

const TShipped& Shipped() {
    static const TShipped S;
    return S;
}

}  // namespace

const std::string& ScratchFolder() {
    static const TScratch S;
    return S.Path;
}

std::string ScratchFile(const std::string& Name) { return ScratchFolder() + "/" + Name; }

// Truncating matters because a path is reused between inputs: 10 bytes written after 50 leave a
// file of 10.
void WriteBytes(const std::string& Path, const uint8_t* Data, size_t Size) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    FuzzCheck(bool(Out), "the scratch file could not be written");
}

void FuzzCheck(bool Condition, const char* What) {
    if (Condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    // Aborting makes libFuzzer report the input, and no harness's catch of Exception can swallow
    // it.
    std::abort();
}

void MakeHeadless(TDDForm& Form) {
    // Called for its side effect: the first call sets the environment variables.
    ScratchFolder();
    Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
    Form.ProgramFolder = ScratchFolder() + "/";
    Form.SurfEngine.ProgramFolder = ScratchFolder();
    // A fixed seed lets a failing input fail the same way when replayed.
    Form.Rnd = TRandom(11);
    AddWorkSurfaces(Form);
}

void TakeShipped(TDDForm& Form, uint32_t Parts) {
    const TShipped& S = Shipped();
    const TDDForm& From = S.Form;
    MakeHeadless(Form);
    if (Parts & spPictures) {
        // This replaces the whole list, including the work surfaces MakeHeadless has just added.
        Form.SurfEngine.Surfaces = From.SurfEngine.Surfaces;
        Form.SurfEngine.Fonts = From.SurfEngine.Fonts;
        AddWorkSurfaces(Form);  // drawn on: never shared between inputs
    }
    if (Parts & spInterface) {
        Form.Interface = From.Interface;
        Form.PosTotalScores = From.PosTotalScores;
        Form.PosLevelScores = From.PosLevelScores;
        Form.PosCurrentRankNum = From.PosCurrentRankNum;
        Form.PosCurrentRankPic = From.PosCurrentRankPic;
        Form.PosNextRankScores = From.PosNextRankScores;
        Form.StatusBarPos = From.StatusBarPos;
        Form.PosRules = From.PosRules;
        Form.StatusBarTextColor = From.StatusBarTextColor;
        Form.LangCode = From.LangCode;
    }
    if (Parts & spEffects) Form.EffectTypes = From.EffectTypes;
    if (Parts & spTiling) {
        Form.Points = From.Points;
        Form.Fishes = From.Fishes;
        Form.FragTypes = From.FragTypes;
        Form.FishkaTypesOld = From.FishkaTypesOld;
        Form.FishkaTypes = From.FishkaTypes;
    }
    // Replaces the whole game state, so a harness sets Game.State after this call.
    if (Parts & spLevelMap) Form.Game = From.Game;
    // Each form opens its own folder objects on the converted copies, as the owning pointers
    // cannot be copied.
    if (Parts & spArchives) OpenArchives(Form, S.GameCopy, S.LevelCopy);
}

void AddInputMember(std::unique_ptr<TFileFolder>& Folder, const std::string& Name,
                    const uint8_t* Data, size_t Size) {
    // An existing folder keeps its shipped members beside the input; only a form without one gets
    // a new archive.
    if (!Folder)
        Folder = std::make_unique<TFileFolder>(TFileFolder::CreateNew(ScratchFile("input.zxc")));
    TMemoryStream Stream;
    Stream.Write(Data, int64_t(Size));
    Folder->AddFile(Name, 0, Stream);
}

// First is taken modulo the window count: with 7 windows, First 12 and Count 4 show windows 5, 6,
// 0 and 1. The bound on i stops repeats and, with no windows, the division by zero.
void DrawWindows(TDDForm& Form, size_t First, size_t Count) {
    const uint8_t State = Form.Game.State;
    for (uint8_t S = 0; S <= 2; ++S) {
        Form.Game.State = S;
        // Each state is drawn with no window open, whatever the caller had showing.
        Form.Interface.CurrentWindow = -1;
        Form.Interface.WindowStack.clear();
        Form.DrawInterface("MemorySurface");
    }
    const size_t Windows = Form.Interface.Windows.size();
    for (size_t i = 0; i < Count && i < Windows; ++i) {
        const std::string Name = Form.Interface.Windows[(First + i) % Windows].Name;
        Form.ShowInterfaceWindow(Name, -1);
        Form.DrawInterface("MemorySurface");
    }
    // The caller gets its state back, but the windows opened above stay open.
    Form.Game.State = State;
}
