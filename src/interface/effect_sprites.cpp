// The effect engine: sprites that pulse, circle, fly and fall over the game.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "archive/random.h"
#include "engine/surf_engine.h"
#include "puzzle/puzzle_types.h"
#include "shell/settings.h"

namespace {

// Each effect is a picture with its own opacity, colour pulse, movement and frame animation, kept
// in the Effects vector and addressed by index. AddEffect appends one with working defaults, and
// the SetEffect calls then overwrite what the caller wants different; SetEffectModes comes last,
// as it reads the values the others set. UpdateEffects moves every started effect on by one tick
// and removes the dead ones, and DrawEffects composes the visible ones in vector order, changing
// none of them. Through FlagPiece a linked puzzle piece is marked while its effect runs and freed
// when it ends.
constexpr double Pi = std::numbers::pi;
// The picture every effect is composed onto, 800 x 600 whatever the settings say.
const std::string EffectTarget = "MemorySurface";

// Nearest integer, halves to the even neighbour; kept far inside 32 bits so that a wild
// position can never overflow the clipping below.
int32_t RoundEven(double V) {
    // Only NaN differs from itself. It would pass through the clamp, and converting it to an
    // integer is undefined, so it becomes 0.
    if (!(V == V)) return 0;
    return int32_t(std::nearbyint(std::clamp(V, -1073741824.0, 1073741824.0)));
}

// One step of a cosine wave from Low (counter 0) up to High (half the period) and back.
double Wave(int32_t Counter, int32_t Period, double Low, double High) {
    // With Period 40, Low 0 and High 200, counter 10 gives 100, 20 gives 200 and 30 gives 100
    // again. Period must not be 0; UpdateEffects calls this only for periods above 0.
    return (std::cos(2 * Pi * Counter / Period - Pi) * (High - Low) + Low + High) / 2;
}

// The setters share this test, so a stale or negative index changes nothing instead of reaching
// outside the vector.
bool Inside(const std::vector<TEffect>& Effects, int32_t Index) {
    return Index >= 0 && size_t(Index) < Effects.size();
}

}  // namespace

// Callers may pass -1 for an effect without a piece: the range test drops it, as it does when no
// piece array is attached.
void TSurfEngine::FlagPiece(int32_t Fishka, uint8_t Flag) {
    if (EffectPieces && Fishka >= 0 && size_t(Fishka) < EffectPieces->size())
        (*EffectPieces)[size_t(Fishka)].UnderEffect = Flag;
}

// Without a random source the answer is 0, so AddEffect still works and gives the same defaults
// each time.
int TSurfEngine::EffectRandomBelow(int N) { return EffectRandom ? EffectRandom->Random(N) : 0; }

// Returns the new effect's index, which holds until an earlier effect is deleted. A TimeToLive of
// -1 means no end, and a Fishka of -1 means no linked piece. Opacity runs from TransBegin to
// TransEnd in TimeTransChange ticks: 0 to 200 in 50 ticks makes a step of 4.
int32_t TSurfEngine::AddEffect(const std::string& SurfName, int32_t TimeToLive, double TransBegin,
                               double TransEnd, int32_t TimeTransChange, int32_t Fishka,
                               int32_t Delay) {
    Effects.emplace_back();
    const int32_t Index = int32_t(Effects.size()) - 1;
    TEffect& E = Effects.back();
    E.SurfName = SurfName;
    E.TransBegin = TransBegin;
    E.CurrentTrans = TransBegin;
    E.TransEnd = TransEnd;
    E.TimeToLive = TimeToLive;
    // The ramp never outlasts the effect.
    if (TimeToLive < TimeTransChange && TimeToLive != -1) TimeTransChange = TimeToLive;
    E.TimeTransChange = TimeTransChange;
    E.TransStep = TimeTransChange == 0 ? 0 : (TransEnd - TransBegin) / TimeTransChange;
    E.State = esvisible;
    // Frames count from 1; DrawEffects subtracts one to find the left edge of the frame.
    E.CurrentFrame = 1;
    // Not above 0, so there is no pulse until SetEffectPulse gives a period.
    E.TimeTrackChange = -1;
    E.FishkaUnderEffect = Fishka;
    E.WaitBeforStart = Delay;
    // A delayed effect hides its piece from the start; others from the next tick.
    if (Fishka != -1 && Delay > 0) FlagPiece(Fishka, 1);

    // These draws happen even when the caller sets its own position and motion afterwards. Their
    // number and order decide what later users of the same random source get.
    const int CentreY = EffectRandomBelow(600);
    const int CentreX = EffectRandomBelow(800);
    const int TravelY = EffectRandomBelow(400) - 200;
    const int RadiusX = EffectRandomBelow(100) + 1;
    const int RadiusY = EffectRandomBelow(100) + 1;
    const int TravelX = EffectRandomBelow(400) - 200;
    SetEffectPos(Index, CentreX, CentreY, 0, 0);
    SetEffectMotion(Index, TravelX, TravelY, RadiusX, RadiusY, 1, 300, 0);
    SetEffectModes(Index, tcline, mtround);
    return Index;
}

// ShiftX and ShiftY are the fixed anchor on the screen, X and Y the moving offset from it.
// UpdateEffects changes only the offset.
void TSurfEngine::SetEffectPos(int32_t Index, int32_t ShiftX, int32_t ShiftY, double X, double Y) {
    if (!Inside(Effects, Index)) return;
    TEffect& E = Effects[size_t(Index)];
    E.ShiftX = ShiftX;
    E.ShiftY = ShiftY;
    E.X = X;
    E.Y = Y;
}

// Steps is the length of a straight move, or the ticks of one turn on an ellipse. A straight move
// of 200 in 50 steps gets a speed of 4 a tick, and 0 steps gives no speed. X and Y go back to 0,
// so an offset passed to SetEffectPos earlier is lost.
void TSurfEngine::SetEffectMotion(int32_t Index, int32_t ToX, int32_t ToY, int32_t A, int32_t B,
                                  int8_t Direction, int32_t Steps, double RotateAngle) {
    if (!Inside(Effects, Index)) return;
    TEffect& E = Effects[size_t(Index)];
    E.ToX = ToX;
    E.ToY = ToY;
    E.A = A;
    E.B = B;
    E.Direction = Direction;
    E.TimeToMove = Steps;
    E.RotateAngle = RotateAngle;
    E.DX = Steps == 0 ? 0 : double(ToX) / Steps;
    E.DY = Steps == 0 ? 0 : double(ToY) / Steps;
    E.X = 0;
    E.Y = 0;
}

// The frames lie side by side in one picture. Animation needs a FramesNumber above 1.
void TSurfEngine::SetEffectFrames(int32_t Index, uint8_t FramesNumber, int32_t TimeFrameChange) {
    if (!Inside(Effects, Index)) return;
    Effects[size_t(Index)].FramesNumber = FramesNumber;
    Effects[size_t(Index)].TimeFrameChange = TimeFrameChange;
}

// Starts the pulse over from Low. Color and the current strength go to DrawAlpha, and a Period of
// 0 or less leaves the strength at Low.
void TSurfEngine::SetEffectPulse(int32_t Index, int32_t Period, double Low, double High,
                                 uint32_t Color) {
    if (!Inside(Effects, Index)) return;
    TEffect& E = Effects[size_t(Index)];
    E.TimeTrackChange = Period;
    E.TrackBegin = Low;
    E.TrackEnd = High;
    E.Color = Color;
    E.TrackCounter = 0;
    E.CurrentTrack = Low;
}

void TSurfEngine::SetEffectModes(int32_t Index, uint8_t TransChange, uint8_t MoveType) {
    if (!Inside(Effects, Index)) return;
    TEffect& E = Effects[size_t(Index)];
    E.TransChange = TransChange;
    E.MoveType = MoveType;
    // Sparks have no step count: -1 keeps them moving until they leave the screen.
    if (MoveType == mtspark) E.TimeToMove = -1;
    if (MoveType == mtround) {
        // Onto the ellipse's point of counter 0, with whatever A, B and angle it has now.
        const double Angle = (E.StartAngle - Pi) * E.Direction;
        E.X = std::cos(Angle) * E.A;
        E.Y = std::sin(Angle) * E.B;
        ++E.EllipseCounter;
    }
}

// Writes the same DX and DY as SetEffectMotion, so it has to be called after it. Gravity is added
// to the speed on each tick of a spark.
void TSurfEngine::SetEffectBallistic(int32_t Index, double DX, double DY, double GravityX,
                                     double GravityY) {
    if (!Inside(Effects, Index)) return;
    TEffect& E = Effects[size_t(Index)];
    E.DX = DX;
    E.DY = DY;
    E.GravityX = GravityX;
    E.GravityY = GravityY;
}

// The clones share one ellipse and differ only in their starting angle. WavePeriod goes through
// AddEffect, which cuts it to TimeToLive: a period of 50 with a life of 30 becomes 30.
void TSurfEngine::AddRingClones(const std::string& SurfName, const std::string& Name, int32_t Count,
                                int32_t X, int32_t Y, int32_t A, int32_t B, int32_t Direction,
                                double RotateAngle, int32_t TimeToLive, int32_t Period,
                                int32_t Frames, int32_t TicksPerFrame, uint8_t WaveLow,
                                uint8_t WaveHigh, int32_t WavePeriod, uint8_t Follow) {
    if (IndexOfSurface(SurfName) < 0 || Count < 1) return;
    for (int32_t k = 1; k <= Count; ++k) {
        const int32_t I = AddEffect(SurfName, TimeToLive, WaveLow, WaveHigh, WavePeriod, -1, 0);
        SetEffectPos(I, X, Y, 0, 0);
        SetEffectFrames(I, uint8_t(Frames), TicksPerFrame);
        SetEffectMotion(I, 0, 0, A, B, int8_t(Direction), Period, RotateAngle);
        // Taken anew for each clone, because the next AddEffect may move the vector's storage.
        TEffect& E = Effects[size_t(I)];
        // Even spacing: four clones start at 0, a quarter, a half and three quarters of a turn. It
        // must be set before SetEffectModes, which places the clone by it.
        E.StartAngle = 2 * Pi * (k - 1) / Count;
        E.Name = Name;
        SetEffectModes(I, tcsinus, mtround);
        E.Follow = Follow;
    }
}

void TSurfEngine::AddSparkClones(const std::string& SurfName, const std::string& Name,
                                 int32_t Count, int32_t VecX, int32_t VecY, double Spread,
                                 int32_t X, int32_t Y, int32_t Frames, int32_t TicksPerFrame,
                                 uint8_t TransBegin, uint8_t TransEnd, int32_t Ramp,
                                 uint8_t Follow) {
    if (IndexOfSurface(SurfName) < 0 || Count < 1) return;
    // The squares are summed in 64 bits, since large components would overflow 32.
    const double Speed = std::sqrt(double(int64_t{VecX} * VecX + int64_t{VecY} * VecY));
    // A vector of no length has no direction: such sparks start at rest and fall.
    const double Base = Speed == 0 ? 0 : std::asin(VecY / Speed);
    for (int32_t k = 1; k <= Count; ++k) {
        const int32_t I = AddEffect(SurfName, -1, TransBegin, TransEnd, Ramp, -1, 0);
        // AddEffect has left X and Y on its default ellipse; the zeros bring the spark back to its
        // starting point.
        SetEffectPos(I, X, Y, 0, 0);
        SetEffectFrames(I, uint8_t(Frames), TicksPerFrame);
        // The angles spread evenly around the middle one: three sparks with a Spread of 1 lie at
        // -0.5, 0 and +0.5 from it. A lone spark takes angle 0, as the formula would divide by
        // Count - 1, which is 0.
        const double Angle =
            Count == 1 ? 0 : Base - Pi / 2 - Spread / 2 + Spread * (k - 1) / (Count - 1);
        SetEffectBallistic(I, std::cos(Angle) * Speed, std::sin(Angle) * Speed, 0.0, 2.0);
        TEffect& E = Effects[size_t(I)];
        E.Name = Name;
        SetEffectModes(I, tcline, mtspark);
        E.Follow = Follow;
    }
}

void TSurfEngine::UpdateEffects() {
    if (Effects.empty()) return;
    const int32_t ScreenW = EffectSettings ? EffectSettings->ScreenWidth : 800;
    const int32_t ScreenH = EffectSettings ? EffectSettings->ScreenHeight : 600;
    for (TEffect& E : Effects) {
        // A delay of 3 uses up three ticks and the effect starts on the fourth. Its life does not
        // run down meanwhile.
        if (E.WaitBeforStart > 0) {
            --E.WaitBeforStart;
            continue;
        }
        if (E.FishkaUnderEffect != -1) FlagPiece(E.FishkaUnderEffect, 1);
        if (E.State == esvisible) {
            // A life of 2 gives two ticks of change, and the third tick marks the effect dead.
            if (E.TimeToLive > 0 || E.TimeToLive == -1) {
                if (E.TimeTrackChange > 0) {
                    E.CurrentTrack =
                        Wave(E.TrackCounter, E.TimeTrackChange, E.TrackBegin, E.TrackEnd);
                    if (++E.TrackCounter == E.TimeTrackChange) E.TrackCounter = 0;
                }
                if (E.TimeTransChange > 0) {
                    // TimeTransChange has two meanings: for tcline it counts the steps left and
                    // the opacity then stays where it is, while for tcsinus it is the wave's
                    // period and does not change.
                    if (E.TransChange == tcline) {
                        E.CurrentTrans += E.TransStep;
                        --E.TimeTransChange;
                    } else if (E.TransChange == tcsinus) {
                        E.CurrentTrans =
                            Wave(E.TransCounter, E.TimeTransChange, E.TransBegin, E.TransEnd);
                        if (++E.TransCounter == E.TimeTransChange) E.TransCounter = 0;
                    }
                }
                if (E.TimeToMove > 0 || E.TimeToMove == -1) {
                    if (E.MoveType == mtline) {
                        E.X += E.DX;
                        E.Y += E.DY;
                        if (E.TimeToMove != -1) --E.TimeToMove;
                    } else if (E.MoveType == mtround) {
                        // With 300 ticks a turn, StartAngle 0 and Direction 1, counter 0 gives X =
                        // -A, and counter 75, a quarter turn on, gives Y = -B.
                        const double Angle =
                            (2 * Pi * E.EllipseCounter / E.TimeToMove - Pi + E.StartAngle) *
                            E.Direction;
                        E.X = std::cos(Angle) * E.A;
                        E.Y = std::sin(Angle) * E.B;
                        if (++E.EllipseCounter == E.TimeToMove) E.EllipseCounter = 0;
                    } else if (E.MoveType == mtspark) {
                        // The position moves before the speed changes: a DY of -10 with a gravity
                        // of 2 gives offsets of -10, -18 and -24.
                        E.X += E.DX;
                        E.Y += E.DY;
                        E.DX += E.GravityX;
                        E.DY += E.GravityY;
                        // A spark without its picture has no height, and still leaves.
                        const int S = IndexOfSurface(E.SurfName);
                        const double H = S < 0 ? 0 : Surfaces[size_t(S)].Height;
                        if (E.ShiftY + E.Y > ScreenH || E.ShiftY + E.Y - H < 0 ||
                            E.ShiftX + E.X > ScreenW)
                            E.State = esdead;
                    }
                }
                // With 3 frames and a TimeFrameChange of 5, each fifth tick shows the next frame,
                // and frame 3 is followed by 1.
                if (E.FramesNumber > 1 && ++E.CurrentFrameTime == E.TimeFrameChange) {
                    E.CurrentFrame = E.CurrentFrame == E.FramesNumber ? 1 : E.CurrentFrame + 1;
                    E.CurrentFrameTime = 0;
                }
            } else {
                E.State = esdead;
            }
        }
        if (E.TimeToLive != -1) --E.TimeToLive;
    }
    // Removal waits for its own pass, because erasing inside the loop above would break its
    // iteration. After an erase the next effect sits at the same i, so i does not advance.
    for (size_t i = 0; i < Effects.size();) {
        if (Effects[i].State == esdead) {
            // Before the deletion, while the link to the piece can still be read.
            FlagPiece(Effects[i].FishkaUnderEffect, 0);
            DeleteEffect(int32_t(i));
        } else {
            ++i;
        }
    }
    // A piece freed above may still be linked by another running effect.
    for (const TEffect& E : Effects)
        if (E.FishkaUnderEffect != -1 && E.WaitBeforStart <= 0) FlagPiece(E.FishkaUnderEffect, 1);
}

// Tells how many coming updates, up to Limit, would leave the effects' picture as it is. A new
// property that UpdateEffects changes over time must be tested here too.
int32_t TSurfEngine::TicksDrawnAlike(int32_t Limit) const {
    int32_t Alike = Limit;
    for (const TEffect& E : Effects) {
        // A linked piece is flagged as the effect starts; a waiting one starts at some tick.
        if (E.FishkaUnderEffect != -1 || E.WaitBeforStart > 0) return 0;
        if (E.State != esvisible) continue;  // never drawn, never ends
        if (E.TimeToLive != -1) {
            if (E.TimeToLive <= 0) return 0;  // it ends at the next tick
            Alike = std::min(Alike, E.TimeToLive);
        }
        if (E.TimeTrackChange > 0) return 0;
        // A linear ramp with a step of 0 still counts down but changes nothing visible.
        if (E.TimeTransChange > 0 && !(E.TransChange == tcline && E.TransStep == 0)) return 0;
        const bool Moves = E.MoveType == mtline || E.MoveType == mtround || E.MoveType == mtspark;
        if (Moves && (E.TimeToMove > 0 || E.TimeToMove == -1)) return 0;
        // With a TimeFrameChange of 5 and a CurrentFrameTime of 1, three updates keep the frame
        // and the fourth changes it.
        if (E.FramesNumber > 1 && E.CurrentFrameTime < E.TimeFrameChange)
            Alike = std::min(Alike, E.TimeFrameChange - E.CurrentFrameTime - 1);
    }
    return std::max(Alike, 0);
}

void TSurfEngine::DrawEffects() {
    const int T = IndexOfSurface(EffectTarget);
    if (T < 0) return;
    // Clip to the screen the settings name, but never past the picture drawn onto.
    const int64_t ScreenW = std::min<int64_t>(EffectSettings ? EffectSettings->ScreenWidth : 800,
                                              Surfaces[size_t(T)].Width);
    const int64_t ScreenH = std::min<int64_t>(EffectSettings ? EffectSettings->ScreenHeight : 600,
                                              Surfaces[size_t(T)].Height);
    for (const TEffect& E : Effects) {
        if (E.State != esvisible) continue;
        const int S = IndexOfSurface(E.SurfName);
        if (S < 0) continue;  // this one has nothing to show; the others still do
        const int64_t W = Surfaces[size_t(S)].Width, H = Surfaces[size_t(S)].Height;
        const double C = std::cos(E.RotateAngle), Sn = std::sin(E.RotateAngle);
        // RotateAngle turns the offset around the anchor, so it tilts the path; the picture itself
        // stays upright.
        int64_t PX = RoundEven(C * E.X - Sn * E.Y + E.ShiftX);
        int64_t PY = RoundEven(Sn * E.X + C * E.Y + E.ShiftY);
        // A frame count of 0 shows the whole picture, as one frame.
        const int64_t N = std::max<int64_t>(E.FramesNumber, 1);
        const int64_t K = E.CurrentFrame;
        // Both edges are inclusive: frame 2 of 3 in a picture 300 wide covers columns 100 to 199.
        int64_t Left = int64_t(double(W * (K - 1)) / double(N));
        int64_t Right = int64_t(double(W * K) / double(N)) - 1;
        int64_t Top = 0, Bottom = H - 1;
        if (N == 1) Left = 0, Right = W - 1;
        // What hangs over the left or top edge is cut from the source: PX of -20 moves Left from
        // 100 to 120 and draws at 0.
        if (PX < 0) Left -= PX, PX = 0;
        if (PY < 0) Top -= PY, PY = 0;
        if (N == 1) {
            // A picture 100 wide at 750 on a screen of 800 loses 50 columns, so Right goes from 99
            // to 49.
            if (W + PX > ScreenW) Right -= W + PX - ScreenW;
        } else if (double(W) / double(N) + double(PX) > double(ScreenW)) {
            Right -= int64_t(double(W) / double(N)) + PX - ScreenW;
        }
        if (H + PY > ScreenH) Bottom -= H + PY - ScreenH;
        // An effect wholly off the screen ends up here with its edges crossed.
        if (Right < Left || Bottom < Top) continue;
        const TRect Src{int(Left), int(Top), int(Right), int(Bottom)};
        // The cast keeps only eight bits, so CurrentTrans has to stay within 0 to 255; 256 would
        // come out as 0.
        const uint8_t Opacity = uint8_t(RoundEven(E.CurrentTrans));
        DrawAlpha(E.SurfName, EffectTarget, int32_t(PX), int32_t(PY), Opacity, &Src, E.Color,
                  uint8_t(RoundEven(E.CurrentTrack)));
        // A waiting effect's picture is already drawn at its first opacity, but its text appears
        // only after the delay.
        if (!E.Text.empty() && E.WaitBeforStart <= 0)
            DrawText(E.Text, E.TextFont, EffectTarget, E.TextX, E.TextY, Opacity, E.TextColor, 1);
    }
}

// Later effects move down by one index. A linked piece is not freed here; UpdateEffects does that
// before it calls this.
void TSurfEngine::DeleteEffect(int32_t Index) {
    if (!Inside(Effects, Index)) return;
    Effects.erase(Effects.begin() + Index);
}

void TSurfEngine::FadeOutEffects(const std::string& Name, int32_t Ticks) {
    for (size_t I = 0; I < Effects.size(); ++I)
        if (Effects[I].Name == Name) FadeOutEffect(int32_t(I), Ticks);
}

void TSurfEngine::FadeOutEffect(int32_t Index, int32_t Ticks) {
    if (Index < 0 || size_t(Index) >= Effects.size()) return;
    TEffect& E = Effects[size_t(Index)];
    // No ticks to fade in: the effect ends at once rather than divide by zero.
    if (Ticks < 1) {
        // Only marked: DrawEffects skips it from now on and the next UpdateEffects removes it and
        // frees its piece, even if it was still waiting.
        E.State = esdead;
        return;
    }
    // The new life and ramp replace whatever ran before, so endless effects and waves end too.
    // From an opacity of 200 in 50 ticks the step is -4, reaching 0 on the last tick; movement
    // goes on meanwhile.
    E.TimeToLive = Ticks;
    E.TransBegin = E.CurrentTrans;
    E.TransStep = -E.CurrentTrans / Ticks;
    E.TransEnd = 0;
    E.TimeTransChange = Ticks;
    E.TransChange = tcline;
}
