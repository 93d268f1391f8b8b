// Starting the named effect types on pieces, the mouse or fixed points.
#include "shell/dd_form.h"

namespace {

// Where the pieces of one start are; a piece of -1 leaves its codes as they stand.
struct TEffectPlaces {
    int32_t Fishka1 = -1, Fishka2 = -1;
    TPoint P1, P2, C1, C2, Mouse;

    // The point a code names; false for a plain coordinate or a code of a piece not given.
    bool Resolve(int32_t V, bool Y, int32_t& Out) const {
        const auto Pick = [Y](TPoint P) { return Y ? P.Y : P.X; };
        if (V == PlaceFishka1 && Fishka1 != -1)
            Out = Pick(P1);
        else if (V == PlaceFishka1Center && Fishka1 != -1)
            Out = Pick(P1) + Pick(C1);
        else if (V == PlaceFishka2 && Fishka2 != -1)
            Out = Pick(P2);
        else if (V == PlaceFishka2Center && Fishka2 != -1)
            Out = Pick(P2) + Pick(C2);
        else if (V == PlaceMouseCursor)
            Out = Pick(Mouse);
        else
            return false;
        return true;
    }
    int32_t Start(int32_t V, bool Y) const {
        int32_t Out = V;
        Resolve(V, Y, Out);
        return Out;
    }
    // A travel: from the resolved start S to the point a code names, else the value itself.
    int32_t Travel(int32_t V, int32_t S, bool Y) const {
        int32_t To = 0;
        return Resolve(V, Y, To) ? To - S : V;
    }
};

}  // namespace

void TDDForm::StartEffect(const std::string& Type, const std::string& Name, int32_t Fishka1,
                          int32_t Fishka2) {
    // A piece outside the array is taken as none, so nothing is read past its end.
    const auto Valid = [this](int32_t F) { return F >= 0 && size_t(F) < Fishkas.size() ? F : -1; };
    TEffectPlaces At;
    At.Fishka1 = Valid(Fishka1);
    At.Fishka2 = Valid(Fishka2);
    At.Mouse = {MouseX, MouseY};
    if (At.Fishka1 != -1) {
        GetFishkaCenter(At.Fishka1, At.C1);
        At.P1 = {Fishkas[size_t(At.Fishka1)].X, Fishkas[size_t(At.Fishka1)].Y};
    }
    if (At.Fishka2 != -1) {
        GetFishkaCenter(At.Fishka2, At.C2);
        At.P2 = {Fishkas[size_t(At.Fishka2)].X, Fishkas[size_t(At.Fishka2)].Y};
    }
    TSurfEngine& E = SurfEngine;
    for (const TEffectType& T : EffectTypes) {
        if (T.Name != Type) continue;
        if (T.Create == 1) {
            for (const TEffect& F : T.Effects) {
                const int32_t Link = F.FishkaUnderEffect == 1   ? At.Fishka1
                                     : F.FishkaUnderEffect == 2 ? At.Fishka2
                                                                : -1;
                std::string Surface = F.SurfName;
                if (F.SurfName == "%Fishka1" && At.Fishka1 != -1)
                    Surface = FishkaTypeOf(Fishkas[size_t(At.Fishka1)].Type).Image;
                else if (F.SurfName == "%Fishka2" && At.Fishka2 != -1)
                    Surface = FishkaTypeOf(Fishkas[size_t(At.Fishka2)].Type).Image;
                const int32_t I = E.AddEffect(Surface, F.TimeToLive, F.TransBegin, F.TransEnd,
                                              F.TimeTransChange, Link, F.WaitBeforStart);
                const int32_t SX = At.Start(F.ShiftX, false), SY = At.Start(F.ShiftY, true);
                E.SetEffectPos(I, SX, SY, F.X, F.Y);
                E.SetEffectMotion(I, At.Travel(F.ToX, SX, false), At.Travel(F.ToY, SY, true), F.A,
                                  F.B, F.Direction, F.TimeToMove, F.RotateAngle);
                E.SetEffectFrames(I, F.FramesNumber, F.TimeFrameChange);
                E.SetEffectPulse(I, F.TimeTrackChange, F.TrackBegin, F.TrackEnd, F.Color);
                E.SetEffectModes(I, F.TransChange, F.MoveType);
                TEffect& Live = E.Effects[size_t(I)];
                Live.Follow = F.Follow;
                Live.StartAngle = F.StartAngle;
                Live.Name = Name;
                Live.PlaySound = F.PlaySound;
                PlaySoundByName(F.PlaySound);
            }
        }
        for (const TRoundCloneParam& R : T.RingClones)
            E.AddRingClones(R.SurfName, Name, R.Num, At.Start(R.SX, false), At.Start(R.SY, true),
                            R.AR, R.BR, R.Dir, R.Angle, R.TTL, R.TTM, R.FrameN, R.TFC, R.TB, R.TE,
                            R.TTC, R.Follow);
        for (const TSparkCloneParam& S : T.SparkClones)
            E.AddSparkClones(S.SurfName, Name, S.Num, S.VecX, S.VecY, S.Angle,
                             At.Start(S.SX, false), At.Start(S.SY, true), S.FrameN, S.FrameTFC,
                             S.TB, S.TE, S.TTC, S.Follow);
    }
}
