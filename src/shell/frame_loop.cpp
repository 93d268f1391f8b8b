// The idle-driven frame loop, the game tick, pause and resume, and the display switch.
#include <cmath>
#include <cstdlib>

#include "platform/winapi/memory.h"
#include "platform/winapi/tick_count.h"
#include "shell/dd_form.h"

namespace {

constexpr int32_t StartMenuEffectPeriod = 400;
// The loop sleeps through so many quiet ticks at most: the first of them is then taken well
// inside the lag at which the pacer drops ticks.
constexpr int32_t MaxQuietTicks =
    int32_t(TFramePacer::MaxLagMs / 2 * TFramePacer::TicksPerSecond / 1000);

// Rounded to the nearest integer, halves to the even one.
int32_t RoundEven(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

// One tick of a shown count toward its target. A gap no larger than the step closes at
// once, so a stale step cannot overshoot back and forth for ever; a step that rounds to
// nothing still moves one point, so a small gap cannot stall either.
void StepShownPoints(int32_t& Shown, int32_t Target, double& Step) {
    if (Shown == Target) return;
    if (std::abs(double(Target) - Shown) <= Step) {
        Shown = Target;
        Step = 0;
        return;
    }
    const int32_t Moved = RoundEven(Shown > Target ? Shown - Step : Shown + Step);
    Shown = Moved != Shown ? Moved : Shown + (Shown > Target ? -1 : 1);
}

}  // namespace

void TDDForm::AppIdle(TObject*, bool& Done) {
    // Without the display there is nothing to draw: let the loop wait for events.
    if (!CanCompose()) {
        Done = true;
        return;
    }
    const uint32_t Now = GetTickCount();
    if (Now - FPSMark > 1000) {
        FPSMark = Now;
        FPS = static_cast<uint8_t>(FrameCounter);
        FrameCounter = 0;
    }
    // A due tick moves what moves; input that came since the last pass shows now, tick or
    // not. A frame in which nothing changed composes and sends nothing; a tick foreseen to
    // leave the frame as it is, with no event since, is not even composed.
    const bool Ticked = Pacer.TakeTick(Now);
    if (Ticked) GameTick();
    const uint64_t Events = Application.EventsTaken();
    if (Ticked && QuietTicks > 0 && Events == EventsAtFrame) {
        --QuietTicks;
    } else {
        RenderFrame();
        EventsAtFrame = Events;
        QuietTicks = QuietTicksAhead();
    }
    if (FreeAfterFirstFrame) {
        FreeAfterFirstFrame = false;
        ReleaseFreeMemory();
    }
    Done = true;
    // After a tick that left nothing to move, no tick moves anything until an event comes:
    // the loop sleeps till then, and the pacer starts afresh.
    if (Ticked && TicksStandStill()) return;
    // Otherwise it sleeps through the quiet ticks, woken early only by an event; then it
    // takes the ticks that fell due one per pass, before any event that came after them.
    Application.DueAt(Pacer.TickDueAt());
    Application.WakeAfter(int(Pacer.MsToNextTick(GetTickCount(), uint32_t(QuietTicks))));
}

int32_t TDDForm::QuietTicksAhead() const {
    // On the level map a tick moves nothing but the effects.
    if (Game.State != 1 || Settings.ShowFPS) return 0;
    return SurfEngine.TicksDrawnAlike(MaxQuietTicks);
}

bool TDDForm::TicksStandStill() const {
    if (Settings.ShowFPS) return false;  // the rate line is counted anew every second
    switch (Game.State) {
        case 0:
            return false;  // the start menu's effect comes back every few seconds
        case 1:
            return SurfEngine.Effects.empty();
        case 2:
            return SurfEngine.Effects.empty() && Level.Bonuses.empty() &&
                   ShownFragPoints == Level.FragPoints && ShownBonusPoints == Level.BonusPoints;
        default:
            return true;
    }
}

void TDDForm::GameTick() {
    ++GameTicks;
    switch (Game.State) {
        case 0:
            SurfEngine.UpdateEffects();
            if (StartMenuEffectTick == StartMenuEffectPeriod) {
                StartEffect("StartMenuEffect", "StartMenuEffect", -1, -1);
                StartMenuEffectTick = 1;
            } else {
                ++StartMenuEffectTick;
            }
            break;
        case 1:
            SurfEngine.UpdateEffects();
            break;
        case 2: {
            SurfEngine.UpdateEffects();
            UpdateBonusEffects();
            StepShownPoints(ShownFragPoints, Level.FragPoints, FragPointsStep);
            StepShownPoints(ShownBonusPoints, Level.BonusPoints, BonusPointsStep);
            const int64_t Shown = int64_t(ShownFragPoints) + ShownBonusPoints;
            const int64_t Target = int64_t(Level.FragPoints) + Level.BonusPoints;
            if (std::llabs(Shown - Target) < 10) {
                ShownFragPoints = Level.FragPoints;
                ShownBonusPoints = Level.BonusPoints;
                FragPointsStep = 0;
                BonusPointsStep = 0;
            }
            break;
        }
        default:
            break;  // effects stand still while a window is open over the game
    }
}

void TDDForm::AppMessage(TMsg& Msg, bool& Handled) {
    if (Msg.Message == WM_ACTIVATEAPP) {
        if ((Msg.wParam & 0xFF) != 0) {
            PostMessage(this, WM_RESUMEGAME, 0, 0);
        } else {
            Application.OnIdle = nullptr;
            Bass.BASS_Pause();
        }
    } else if (Msg.Message == WM_SYSCOMMAND) {
        Handled = Msg.wParam == SC_SCREENSAVE;
    } else if (Msg.Message == WM_RESUMEGAME) {
        ResumeGame();
    }
}

void TDDForm::ResumeGame() {
    if (!CanCompose()) return;
    RestoreSurfaces();
    Application.OnIdle = [this](TObject* Sender, bool& Done) { AppIdle(Sender, Done); };
    Pacer.Start(GetTickCount());
    RenderFrame();
    Bass.BASS_Start();
}

void TDDForm::AppDeactivate(TObject*) {
    Application.OnIdle = nullptr;
    Bass.BASS_Pause();
    RenderFrame();
}

void TDDForm::AppActivate(TObject*) { PostMessage(this, WM_RESUMEGAME, 0, 0); }

void TDDForm::FormPaint(TObject*) { RenderFrame(); }

void TDDForm::WMMove(TObject*) {
    if (Settings.FullScreenMode != 0) return;
    int L = 0, T = 0, R = 0, B = 0;
    ClientRectOnScreen(L, T, R, B);
    Display.ScreenClientRect = {L, T, R, B};
    Display.ScreenClientOrigin = {L, T};
    Settings.WindowLeft = Left();
    Settings.WindowTop = Top();
}

// The device and every surface anew in the mode the settings now hold; a display that
// cannot be set up again ends the program.
bool TDDForm::ReopenDisplay() {
    DoneDirectDraw();
    for (TSurface& Surface : SurfEngine.Surfaces) Surface.Surface.reset();
    FormCreate(nullptr);
    if (!SetUpDisplay()) {
        DisplayFailed();
        return false;
    }
    SurfEngine.ReinitSurfaces();
    return true;
}

void TDDForm::RestartStartMenuEffect() {
    StartEffect("StartMenuEffect", "StartMenuEffect", -1, -1);
    StartMenuEffectTick = 1;
}

void TDDForm::ToggleFullScreen() {
    if (Settings.DesktopWidth <= 800) return;
    Settings.FullScreenMode = (Settings.FullScreenMode + 1) % 2;
    Settings.SaveOptions(ProgramFolder);
    if (!ReopenDisplay()) return;
    if (HeldFishka != -1) DrawPromptSurface(HeldFishka);
    DrawBoardSurface();
    DrawStateBackground();
    ShowFullScreenCheck(Settings.FullScreenMode == 1);
}

// The first control of that name shows the mode.
void TDDForm::ShowFullScreenCheck(bool Checked) {
    const int Index = Interface.IndexOfButton("CBFullScreen");
    if (Index >= 0) Interface.Buttons[size_t(Index)].State = Checked ? 2 : 1;
}
