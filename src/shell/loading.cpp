// The loading sequence, run once between the first activation and the frame loop.
#include "platform/winapi/files.h"
#include "platform/winapi/memory.h"
#include "platform/winapi/tick_count.h"
#include "shell/dd_form.h"

namespace {

// The cell tiles: shape outer, zone inner, then their prompt variants in the same order.
std::vector<std::string> TileNames() {
    std::vector<std::string> names;
    for (const char* Suffix : {"", "d"})
        for (int Shape = 1; Shape <= 6; ++Shape)
            for (int Zone = 1; Zone <= 3; ++Zone)
                names.push_back("Frag" + std::to_string(Shape) + std::to_string(Zone) + Suffix);
    return names;
}

// What was decoded ahead and not taken goes with the loading, however it ends. The memory
// left free goes back at once after a loading that failed, else after the start menu's first
// frame, so that the menu is not kept waiting for it.
struct TDecodedAhead {
    TPictureDecoder& Decoder;
    const bool& FreeLater;
    ~TDecodedAhead() {
        Decoder.Clear();
        if (!FreeLater) ReleaseFreeMemory();
    }
};

}  // namespace

void TDDForm::RunGame() {
    const TDecodedAhead Ahead{SurfEngine.Decoder, FreeAfterFirstFrame};
    Application.OnMessage = [this](TMsg& Msg, bool& Handled) { AppMessage(Msg, Handled); };
    Application.OnDeactivate = [this](TObject* Sender) { AppDeactivate(Sender); };
    Application.OnActivate = [this](TObject* Sender) { AppActivate(Sender); };
    Bass.BASS_SetGlobalVolumes(TSettings::VolumePercent(Settings.MusicVolumeIdx),
                               TSettings::VolumePercent(Settings.SoundVolumeIdx), 0);
    LoadLevelMap("levels.dat");
    LoadEffectTypes("EffectsType.dat");
    const bool DisplayUp = SetUpDisplay();
    // Pictures decoded from now on come with their surfaces made.
    if (DisplayUp && Display.DDObject)
        SurfEngine.Decoder.MakeSurfaces(Display.DDObject->DisplayBits());
    if (!DisplayUp || !LoadBaseSurfaces()) {
        DisplayFailed();
        return;
    }
    LoadTilingTables();
    SurfEngine.LoadFonts("fonts.dat");
    LoadInterface("interface.dat");
    InitLanguages();

    Display.LoadingProgressOn = true;
    SurfEngine.InitProgress(100);
    SurfEngine.DrawProgress();
    ExpandFishkaTypes();
    Display.LoadingProgressOn = false;

    LoadSoundList(*LevelFolder, "sounds.dat", SoundKindSample);
    LoadSoundList(*GameFolder, "sounds.dat", SoundKindSample);
    LoadSoundList(*LevelFolder, "musics.dat", SoundKindMusic);
    LoadHighScores(GamePath(ProgramFolder, "HighScores.dat"));

    const int Cursor = SurfEngine.IndexOfSurface("MouseCursor");
    CursorWidth = Cursor < 0 ? 0 : SurfEngine.Surfaces[size_t(Cursor)].Width;
    CursorHeight = Cursor < 0 ? 0 : SurfEngine.Surfaces[size_t(Cursor)].Height;

    DrawStateBackground();
    ShowInterfaceWindow("StartMenuWindow", -1);
    StartEffect("StartMenuEffect", "StartMenuEffect", -1, -1);
    StartMenuEffectTick = 1;
    CurrentMusic = "ritm.it";
    FPSMark = GetTickCount();
    PostMessage(this, WM_ACTIVATEAPP, 1, 0);
    FreeAfterFirstFrame = true;
}

// The configured depth first, then 16 bits; the setting keeps its value either way.
bool TDDForm::SetUpDisplay() {
    const HWND Wnd = DisplayWindow();
    if (InitDirectDraw(Wnd, Settings.ScreenWidth, Settings.ScreenHeight, Settings.BitsPerPixel,
                       Settings.FullScreenMode))
        return true;
    return InitDirectDraw(Wnd, Settings.ScreenWidth, Settings.ScreenHeight, 16,
                          Settings.FullScreenMode);
}

bool TDDForm::LoadBaseSurfaces() {
    for (const std::string& Name : WorkSurfaceNames) {
        TSurface Work;
        Work.Name = Name;
        if (!SurfEngine.CreateSurface(Display.DDObject, Work.Surface, WorkSurfaceWidth,
                                      WorkSurfaceHeight))
            return false;
        Work.Width = WorkSurfaceWidth;
        Work.Height = WorkSurfaceHeight;
        SurfEngine.AddSurface(std::move(Work));
    }
    LoadSoundList(*GameFolder, "musics.dat", SoundKindMusic);
    PlaySoundByName("ritm.it");
    SurfEngine.LoadJPGSurface(*LevelFolder, "background", "background1.jpg");
    SurfEngine.LoadPNGSurface(*GameFolder, "MouseCursor", "arrow.png");
    SurfEngine.SetColorKey("MouseCursor", 0);
    for (const std::string& Name : TileNames())
        SurfEngine.LoadPNGSurface(*LevelFolder, Name, Name + ".png");
    LoadSurfaceList("surfaces.dat");
    return true;
}

void TDDForm::QueueBasePictures() {
    if (!GameFolder || !LevelFolder) return;
    TPictureDecoder& Decoder = SurfEngine.Decoder;
    Decoder.Queue(*LevelFolder, "background1.jpg", TPictureKind::Jpeg);
    Decoder.Queue(*GameFolder, "arrow.png", TPictureKind::Png);
    for (const std::string& Name : TileNames())
        Decoder.Queue(*LevelFolder, Name + ".png", TPictureKind::Png);
    SurfEngine.QueueSurfaceList(*GameFolder, "surfaces.dat");
    SurfEngine.QueueSurfaceList(*LevelFolder, "surfaces.dat");
    PrepareMusicList(*GameFolder, "musics.dat");
    PrepareMusicList(*LevelFolder, "musics.dat");
}

bool TDDForm::CanCompose() const {
    if (!Display.DDObject || !Display.DDPrimary) return false;
    for (const std::string& Name : WorkSurfaceNames) {
        const int Index = SurfEngine.IndexOfSurface(Name);
        if (Index < 0 || !SurfEngine.Surfaces[size_t(Index)].Surface) return false;
    }
    return true;
}
