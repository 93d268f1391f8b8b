// Start and life cycle of the main form: creation, the archives, the first activation, the
// exception handler and the end.
#include <filesystem>

#include "archive/png_morf.h"
#include "archive/working_copy.h"
#include "engine/log.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/message_box.h"
#include "platform/winapi/atomic_file.h"
#include "platform/winapi/desktop.h"
#include "platform/winapi/files.h"
#include "platform/winapi/registry.h"
#include "platform/winapi/tick_count.h"
#include "shell/dd_form.h"

namespace {

constexpr uint32_t BassVersion18 = 1 | (8u << 16);
constexpr int MorphQuality = 90;
// How often the start looks for a quit: often enough to end within a second, seldom enough
// to cost nothing beside the work.
constexpr uint32_t QuitPollMs = 50;

// A write killed before its rename leaves its temporary file; every folder the game writes
// into is swept once at start, so that they never pile up.
void RemoveLeftoverWrites(const std::string& ProgramFolder) {
    RemoveLeftoverTemporaries(ProgramFolder);
    RemoveLeftoverTemporaries(GamePath(ProgramFolder, "saves"));
    RemoveLeftoverTemporaries(GamePath(ProgramFolder, "temp"));
    RemoveLeftoverTemporaries(std::filesystem::path(RegistryFileName()).parent_path().string());
}

}  // namespace

void TDDForm::FormCreate(TObject* Sender) {
    Application.OnException = [this](TObject* S, const std::exception& E) { AppException(S, E); };
    ScatterRect = {4, 4, 592, 596};
    FrameCounter = 0;
    if (Sender) {
        Form2 = std::make_unique<TForm2>();
        Rnd = TRandom();
        int32_t Width = 0, Height = 0;
        GetDesktopSize(Width, Height);
        Settings.DesktopWidth = Width;
        Settings.DesktopHeight = Height;

        MoveCursor = -1;
        Game.CurrentLevel = -1;
        Game.State = 0;
        Game.Accessible.clear();
        MoveHistory.clear();
        Display.LoadingProgressOn = false;
        Interface.CurrentWindow = -1;
        Interface.ProgressBar.BarRect = {220, 220, 420, 230};
        Interface.ProgressBar.SegmentSurf = "OneTimeProgress";
        Interface.Buttons.clear();
        Interface.WindowStack.clear();
        EffectTypes.clear();
        SurfEngine.ProgressBar = &Interface.ProgressBar;

        SoundOK = Bass.BASS_GetVersion() == BassVersion18;
        if (SoundOK && !Bass.BASS_Init(-1, 22050, 0, nullptr)) SoundOK = false;
        if (SoundOK) Bass.BASS_Start();
        SoundList.clear();

        // A test points the form at a folder of its own before creating it.
        if (ProgramFolder.empty()) ProgramFolder = ProgramFolderPath();
        SurfEngine.ProgramFolder = ProgramFolder;
        RemoveLeftoverWrites(ProgramFolder);
        LoadReg();
        OpenArchives();
        QueueBasePictures();
    }
    Settings.LoadOptions(ProgramFolder);
    StyleWindow();
}

void TDDForm::StyleWindow() {
    if (Settings.FullScreenMode == 1) {
        // The window itself covers the desktop, so that it does even where no window
        // manager makes it full screen.
        if (Settings.DesktopWidth > 0 && Settings.DesktopHeight > 0) {
            SetBounds(0, 0);
            SetClientSize(Settings.DesktopWidth, Settings.DesktopHeight);
        }
        SetBorderStyle(bsNone);
        SetBorderIcons(0);
        SetFormStyle(fsStayOnTop);
        SetColor(clBlack);
        SetCursor(crNone);  // the frame carries its own cursor
        SetFullScreen(true);
        return;
    }
    SetBorderIcons(biSystemMenu | biMinimize);
    SetBorderStyle(bsSingle);
    SetFormStyle(fsNormal);
    SetColor(clBlack);
    SetCursor(crDefault);
    SetFullScreen(false);
    SetLeft(Settings.WindowModeX);
    SetTop(Settings.WindowModeY);
    SetClientWidth(800);
    SetClientHeight(600);
}

void TDDForm::OpenArchives() {
    const std::string GameCopy = GamePath(ProgramFolder, "temp\\GameFF.zxc");
    const std::string LevelCopy = GamePath(ProgramFolder, "temp\\TriSqrFF.zxc");
    const std::string GameShipped = GamePath(ProgramFolder, "game\\GameFF.zxc");
    const std::string LevelShipped = GamePath(ProgramFolder, "levels\\TriSqrFF.zxc");
    DropDamagedCopy(GameCopy, GameShipped);
    DropDamagedCopy(LevelCopy, LevelShipped);
    if (!FileExists(GameCopy) || !FileExists(LevelCopy)) {
        TPNGMorf Morf(MorphQuality);
        Morf.Progress = [this](const std::string& FileName, int Percent) {
            MorphProgress(FileName, Percent);
            EndStartOnQuit();
        };
        // What the conversion joined is loaded as it stands, not decoded from the copy again.
        Morf.Joined = [this](const std::string& FileName, const std::string& StoredName,
                             TImageRows Picture) {
            SurfEngine.Decoder.Keep(FileName, StoredName, TPictureKind::Png, std::move(Picture));
        };
        Morf.Jobs.Add("Source=\"" + GameShipped + "\" Dest=\"" + GameCopy + "\"");
        Morf.Jobs.Add("Source=\"" + LevelShipped + "\" Dest=\"" + LevelCopy + "\"");
        if (Form2) Form2->Show();
        try {
            Morf.Execute();
        } catch (...) {
            if (Form2) Form2->Hide();
            throw;
        }
        if (Form2) Form2->Hide();
    }
    LevelFolder = std::make_unique<TFileFolder>(LevelCopy);
    GameFolder = std::make_unique<TFileFolder>(GameCopy);
    SurfEngine.LevelFolder = LevelFolder.get();
    SurfEngine.GameFolder = GameFolder.get();
    WatchQuitWhileLoading(true);
}

// A working copy that is no longer what the conversion made (cut short, bits flipped) would
// end every start in an error box: it is removed, so that this start makes it again. Only a
// shipped archive that opens whole can be trusted to make a better one.
void TDDForm::DropDamagedCopy(const std::string& Copy, const std::string& Shipped) {
    if (!FileExists(Copy) || !FileExists(Shipped)) return;
    try {
        TFileFolder CopyFolder(Copy);
        TFileFolder ShippedFolder(Shipped);
        if (!FolderOpenedWhole(ShippedFolder) || WorkingCopyWhole(CopyFolder, ShippedFolder))
            return;
    } catch (const Exception&) {
        return;  // what cannot be opened shows as it does without the look
    }
    AppendLogLine(ProgramFolder, "debug.log", "Damaged working copy made again:", Copy);
    std::error_code Ec;
    std::filesystem::remove(Copy, Ec);
}

void TDDForm::MorphProgress(const std::string& FileName, int Percent) {
    if (!Form2) return;
    // An archive of many members reports the same figure many times: paint what changed.
    const int Before = Form2->ProgressBar1.Position();
    Form2->ProgressBar1.SetPosition(Percent);
    if (Form2->ProgressBar1.Position() == Before && Form2->Label2.Caption == FileName) return;
    Form2->Label2.Caption = FileName;
    Form2->Repaint();
}

// The loading reads the archives from its first step to its last: each read looks for a quit.
void TDDForm::WatchQuitWhileLoading(bool On) {
    const std::function<void()> Watch = [this] { EndStartOnQuit(); };
    for (TFileFolder* Folder : {LevelFolder.get(), GameFolder.get()})
        if (Folder) Folder->OnRead = On ? Watch : nullptr;
}

// A quit asked for during the start ends the program at once, without a box. Whatever was
// being written goes through the atomic writer, which leaves the old file or none.
void TDDForm::EndStartOnQuit() {
    const uint32_t Now = GetTickCount();
    if (QuitPolled != 0 && Now - QuitPolled < QuitPollMs) return;
    QuitPolled = Now == 0 ? 1 : Now;
    if (!Application.QuitRequested()) return;
    Application.Terminate();
    throw EAbort();
}

void TDDForm::FormActivate(TObject*) {
    // Once per process, and only over both archives: however the platform reports later
    // activations, the game is never loaded twice.
    if (GameLoaded || !GameFolder || !LevelFolder) return;
    GameLoaded = true;
    Phase = TRunPhase::Loading;
    try {
        RunGame();
    } catch (...) {
        WatchQuitWhileLoading(false);
        throw;
    }
    WatchQuitWhileLoading(false);
    if (Phase == TRunPhase::Loading) Phase = TRunPhase::Running;
}

void TDDForm::AppException(TObject*, const std::exception& E) {
    Application.OnIdle = nullptr;
    if (Display.DDObject) Display.DDObject->FlipToGDISurface();
    MessageBox(E.what(), "Error", MB_OK | MB_ICONERROR, this);
    // A game that failed to start or to load cannot be played: it ends after the box.
    if (Phase != TRunPhase::Running) {
        EndedByFailure = true;
        Application.Terminate();
        return;
    }
    Application.OnIdle = [this](TObject* Sender, bool& Done) { AppIdle(Sender, Done); };
}

void TDDForm::DisplayFailed() {
    MessageBox("Cannot set up the display", "Error", MB_OK | MB_ICONERROR, this);
    Application.OnIdle = nullptr;
    EndedByFailure = true;
    Application.Terminate();
}

void TDDForm::FormDestroy(TObject*) {
    Application.OnException = nullptr;
    Application.OnIdle = nullptr;
    DoneDirectDraw();
    SurfEngine.Destroy();
    Level.Cells.clear();
    Fishkas.clear();
    Game.Accessible.clear();
    MoveHistory.clear();
    EffectTypes.clear();
    Interface = TInterface{};
    SoundList.clear();
    Bass.BASS_Stop();
    Bass.BASS_Free();
    Form2.reset();
    SurfEngine.LevelFolder = nullptr;
    SurfEngine.GameFolder = nullptr;
    LevelFolder.reset();
    GameFolder.reset();
    ScratchStream.reset();
}

void TDDForm::ReleaseDirectDraw() {
    Display.DDClipper.reset();
    Display.DDPrimary.reset();
    Display.Done();
}

HWND TDDForm::DisplayWindow() {
    WindowRecord.Window = Handle();
    return &WindowRecord;
}
