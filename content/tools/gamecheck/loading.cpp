// The game's loading sequence on a form with no window: the same readers in the same order,
// so that a member they need later is there when they need it.
#include "gamecheck.h"
#include "platform/vcl/errors.h"

namespace {

struct TStep {
    const char* Member;  // what the step reads, for the report
    void (*Run)(TDDForm&);
};

void MakeWorkSurfaces(TDDForm& F) {
    for (const char* Name : {"MemorySurface", "MemorySurfaceCopy", "GameStateBackground"}) {
        TSurface S;
        S.Name = Name;
        S.Width = 800;
        S.Height = 600;
        F.SurfEngine.CreateSurface(F.Display.DDObject, S.Surface, S.Width, S.Height);
        F.SurfEngine.AddSurface(std::move(S));
    }
}

void LoadBaseImages(TDDForm& F) {
    F.SurfEngine.LoadJPGSurface(*F.LevelFolder, "background", "background1.jpg");
    F.SurfEngine.LoadPNGSurface(*F.GameFolder, "MouseCursor", "arrow.png");
    F.SurfEngine.SetColorKey("MouseCursor", 0);
}

void LoadSoundLists(TDDForm& F) {
    F.LoadSoundList(*F.LevelFolder, "sounds.dat", SoundKindSample);
    F.LoadSoundList(*F.GameFolder, "sounds.dat", SoundKindSample);
    F.LoadSoundList(*F.LevelFolder, "musics.dat", SoundKindMusic);
}

// The piece tables and pictures are the level archive's checker's.
const TStep Steps[] = {
    {"levels.dat", [](TDDForm& F) { F.LoadLevelMap("levels.dat"); }},
    {"EffectsType.dat", [](TDDForm& F) { F.LoadEffectTypes("EffectsType.dat"); }},
    {"work surfaces", MakeWorkSurfaces},
    {"musics.dat",
     [](TDDForm& F) {
         // Device 0 plays nothing, but loads every sound as the game does.
         F.Bass.BASS_Init(0, 44100, 0, nullptr);
         F.LoadSoundList(*F.GameFolder, "musics.dat", SoundKindMusic);
     }},
    {"base images", LoadBaseImages},
    {"surfaces.dat", [](TDDForm& F) { F.LoadSurfaceList("surfaces.dat"); }},
    {"fonts.dat", [](TDDForm& F) { F.SurfEngine.LoadFonts("fonts.dat"); }},
    {"interface.dat", [](TDDForm& F) { F.LoadInterface("interface.dat"); }},
    {"enu.lng", [](TDDForm& F) { F.InitLanguages(); }},
    {"sounds.dat", LoadSoundLists},
};

}  // namespace

void LoadLikeTheGame(TGameChecker& C) {
    for (const TStep& S : Steps) {
        try {
            S.Run(C.Form);
        } catch (const Exception& E) {
            C.Report.Fail(S.Member, std::string("does not load: ") + E.what());
        }
    }
}
