// The mouse road of a piece in a level: hover, take, follow, turn, and put, drop or refuse.
#include "shell/dd_form.h"

namespace {

constexpr uint8_t PlayingState = 2;
const std::string HoverEffect = "MouseOnFishka";

}  // namespace

std::string TDDForm::HintHelpNameOf(int32_t Type) const {
    const TFishkaType& T = FishkaTypeOf(Type);
    const bool Z1 = T.AllowsZone(1), Z2 = T.AllowsZone(2), Z3 = T.AllowsZone(3);
    if (Z1) return Z2 ? (Z3 ? "HintHelp123" : "HintHelp12") : (Z3 ? "HintHelp13" : "HintHelp1");
    if (Z2) return Z3 ? "HintHelp23" : "HintHelp2";
    return "HintHelp3";
}

// The held piece keeps its centre under the cursor, whatever its type now is.
void TDDForm::HoldAtCenter(int32_t Fishka) {
    TPoint Center;
    GetFishkaCenter(Fishka, Center);
    Fishkas[size_t(Fishka)].X = MouseX - Center.X;
    Fishkas[size_t(Fishka)].Y = MouseY - Center.Y;
}

void TDDForm::TakeFishka(int32_t P) {
    RecordTake(P);
    TFishka& F = Fishkas[size_t(P)];
    if (F.State != 1) {
        HeldFishka = P;
        HoldAtCenter(P);
        DrawPromptSurface(P);
        StartEffect("TakeFishka", "", -1, -1);
        HoverFishka = P;
        return;
    }
    LiftFishka(P);
    HeldFishka = P;
    F.State = -1;
    DrawPromptSurface(P);
    HoldAtCenter(P);
    CheckBonusRules();
    StartEffect("TakeFishkaFromLevel", "", P, -1);
    HoverFishka = P;
    HideFinishLevelButton();
    CanFillUp() ? ShowFillUpButton() : HideFillUpButton();
}

// On free cells that fit it the piece snaps there; on a free place of the field it lies
// loose; anywhere else the click is refused and the piece stays in the hand.
void TDDForm::PutHeldFishka() {
    const int32_t H = HeldFishka;
    TFishka& F = Fishkas[size_t(H)];
    TVertex Snapped;
    std::vector<int> Cells;
    if (CanPutOnLevel(H, Snapped, Cells)) {
        F.X = Snapped.X;
        F.Y = Snapped.Y;
        F.State = 1;
        for (int Cell : Cells) Level.Owners[size_t(Cell)] = H;
        CompleteTake(H);
        StartEffect("PutFishkaOnLevel", "", H, -1);
        HoverFishka = H;
        if (Settings.MakeFishkaTransparent) StartEffect(HoverEffect, HoverEffect, H, -1);
        HeldFishka = -1;
        CheckBonusRules();
        // A put can also spoil a fill that the button offered.
        CanFillUp() ? ShowFillUpButton() : HideFillUpButton();
        IsLevelFilled() ? ShowFinishLevelButton() : HideFinishLevelButton();
        return;
    }
    if (FishkaOverlapsBoard(H) || FishkaOutOfField(H) || FishkaOverlapsFishkas(H)) return;
    CompleteTake(H);
    StartEffect("PutFishka", "", H, -1);
    HoverFishka = H;
    if (Settings.MakeFishkaTransparent) StartEffect(HoverEffect, HoverEffect, H, -1);
    HeldFishka = -1;
}

// Type is the rotation asked for, -1 when the chain names none: the piece keeps its type.
void TDDForm::TurnHeldFishka(int32_t Type) {
    const int32_t H = HeldFishka;
    StartEffect("BeforRotateFishka", "", H, -1);
    if (Type < 0) return;
    Fishkas[size_t(H)].Type = Type;
    DrawPromptSurface(H);
    HoldAtCenter(H);
    StartEffect("AfterRotateFishka", "", H, -1);
}

void TDDForm::HoverFishkaAtCursor() {
    const int32_t P = FishkaAtPoint(MouseX, MouseY);
    const bool Transparent = Settings.MakeFishkaTransparent;
    if (P < 0) {
        SwitchOffFirstEffect(HoverEffect);
        if (HoverFishka != -1 && Transparent) StartEffect("MouseNotOnFishka", "", HoverFishka, -1);
        HoverFishka = -1;
        return;
    }
    if (Settings.ShowHintHelp) HintHelpName = HintHelpNameOf(Fishkas[size_t(P)].Type);
    if (P != HoverFishka && Transparent) {
        StartEffect(HoverEffect, HoverEffect, P, -1);
        if (HoverFishka != -1) {
            // The oldest hover effect is the one of the piece the cursor left.
            SwitchOffFirstEffect(HoverEffect);
            StartEffect("MouseNotOnFishka", "", HoverFishka, -1);
        }
    }
    HoverFishka = P;
}

// A level start or a loaded game replaces the pieces without touching the hold or the
// hover; an index past the new pieces names none, and no effect may be started on it.
void TDDForm::ForgetVanishedPieces() {
    const int32_t Count = int32_t(Fishkas.size());
    if (HeldFishka >= Count) HeldFishka = -1;
    if (HoverFishka >= Count) HoverFishka = -1;
}

void TDDForm::SwitchOffEffects(const std::string& Name) {
    for (TEffect& E : SurfEngine.Effects)
        if (E.State != esdead && E.Name == Name) E.State = esdead;
}

void TDDForm::SwitchOffFirstEffect(const std::string& Name) {
    for (TEffect& E : SurfEngine.Effects)
        if (E.State != esdead && E.Name == Name) {
            E.State = esdead;
            return;
        }
}

// An effect linked to a piece that is not one of the level's follows nothing.
void TDDForm::FollowPieceEffects() {
    for (TEffect& E : SurfEngine.Effects) {
        if (E.State == esdead) continue;
        if (E.Follow == 3) {
            E.ShiftX = MouseX;
            E.ShiftY = MouseY;
            continue;
        }
        const int32_t P = E.FishkaUnderEffect;
        if ((E.Follow != 1 && E.Follow != 2) || P < 0 || P >= int32_t(Fishkas.size())) continue;
        TPoint Center;
        if (E.Follow == 2) GetFishkaCenter(P, Center);
        E.ShiftX = Fishkas[size_t(P)].X + Center.X;
        E.ShiftY = Fishkas[size_t(P)].Y + Center.Y;
    }
}

void TDDForm::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int) {
    MouseIsDown = 1;
    ControlsMouseDown();
    if (Game.State != PlayingState) return;
    SwitchOffEffects(HoverEffect);
    ForgetVanishedPieces();
    if (Button == mbLeft) {
        if (HeldFishka >= 0) {
            PutHeldFishka();
            return;
        }
        const int32_t P = FishkaAtPoint(MouseX, MouseY);
        if (P >= 0) TakeFishka(P);
    } else if (Button == mbRight && HeldFishka >= 0) {
        const TFishkaType& T = FishkaTypeOf(Fishkas[size_t(HeldFishka)].Type);
        TurnHeldFishka((Shift & ssShift) ? FindPrevRotation(T.Name) : FindFishkaType(T.NextName));
    }
}

void TDDForm::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    MouseX = X;
    MouseY = Y;
    if (Game.State == PlayingState) {
        ForgetVanishedPieces();
        if (HeldFishka >= 0) HoldAtCenter(HeldFishka);
        FollowPieceEffects();
        if (HeldFishka < 0) HoverFishkaAtCursor();
    }
    ControlsMouseMove();
}

// Away from the player turns back along the chain, towards the player forward.
void TDDForm::FormMouseWheel(TObject*, TShiftState, int WheelDelta, int, int, bool&) {
    ForgetVanishedPieces();
    if (HeldFishka < 0) return;
    const TFishkaType& T = FishkaTypeOf(Fishkas[size_t(HeldFishka)].Type);
    TurnHeldFishka(WheelDelta > 0 ? FindPrevRotation(T.Name) : FindFishkaType(T.NextName));
}
