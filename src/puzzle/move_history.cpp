// The move history: takes recorded in groups, undo and redo of whole groups, the strip
// of the board, the return of a held piece and the automatic fill of the last cells.
#include <algorithm>
#include <cmath>

#include "archive/helpers.h"
#include "shell/dd_form.h"

namespace {

const TRect WholeScreen{0, 0, 800, 600};

// Cuts the redo tail and appends a zero-filled entry at the advanced cursor.
int32_t AppendMoveEntry(TDDForm& Form) {
    Form.MoveCursor =
        std::clamp<int32_t>(Form.MoveCursor, -1, int32_t(Form.MoveHistory.size()) - 1);
    Form.MoveHistory.resize(size_t(Form.MoveCursor + 1));
    Form.MoveHistory.push_back(TFishkaMove{});
    return ++Form.MoveCursor;
}

// Frees exactly the cells the piece owns: a loose piece lying over other pieces' cells
// must not free theirs.
void ReleaseCells(TDDForm& Form, int32_t Fishka) {
    for (int32_t& Owner : Form.Level.Owners)
        if (Owner == Fishka) Owner = -1;
    Form.Fishkas.at(size_t(Fishka)).State = -1;
}

int32_t NextRotationOf(const TDDForm& Form, int32_t Type) {
    return Form.FindFishkaType(Form.FishkaTypeOf(Type).NextName);
}

// Walks the chain from the rotation after Start and gives the first type that lies free
// where the piece is, -1 for none. A chain that never comes back to Start ends the walk
// after as many steps as there are types.
int32_t FreeRotationHere(TDDForm& Form, int32_t Fishka, int32_t Start) {
    int32_t T = NextRotationOf(Form, Start);
    for (size_t Steps = 0; T >= 0 && T != Start && Steps < Form.FishkaTypes.size(); ++Steps) {
        Form.Fishkas[size_t(Fishka)].Type = T;
        if (Form.LooseFishkaFits(Fishka)) return T;
        T = NextRotationOf(Form, T);
    }
    return -1;
}

bool StrictlyInside(const TDDForm& Form, int32_t Fishka, int32_t W, int32_t H) {
    const TFishka& F = Form.Fishkas[size_t(Fishka)];
    const TRect& R = Form.ScatterRect;
    return F.X > R.Left && F.Y > R.Top && F.X + W < R.Right && F.Y + H < R.Bottom;
}

// Moves the piece from where an entry says it is to where it goes: back onto its cells
// when it was on the level there and they are free, else loose at that place, in another
// rotation when that place is taken, or at the free place nearest to it.
void PlaceBack(TDDForm& Form, const TFishkaMove& M, bool Undoing) {
    const int32_t P = M.Fishka;
    ReleaseCells(Form, P);
    TFishka& F = Form.Fishkas.at(size_t(P));
    const int32_t ToType = Undoing ? M.TypeBefore : M.TypeAfter;
    F.Type = ToType;
    F.X = Undoing ? M.XBefore : M.XAfter;
    F.Y = Undoing ? M.YBefore : M.YAfter;
    const bool OnLevelThere = (Undoing ? M.OnLevelBefore : M.OnLevelAfter) != 0;
    if (OnLevelThere && Form.PutOnLevelHere(P)) return;
    // A place on the board whose cells it cannot have is no place for a loose piece.
    if (Form.LooseFishkaFits(P)) return;
    if (FreeRotationHere(Form, P, ToType) >= 0) return;
    F.Type = ToType;
    Form.PlaceAtRandomFreeSpot(P, WholeScreen, {F.X, F.Y});
}

// The latest move up to Last that put the piece on the level from the field.
int32_t FindPuttingMove(const TDDForm& Form, int32_t Fishka, int32_t Last) {
    Last = std::min<int32_t>(Last, int32_t(Form.MoveHistory.size()) - 1);
    for (int32_t i = Last; i >= 0; --i) {
        const TFishkaMove& M = Form.MoveHistory[size_t(i)];
        if (M.Fishka == Fishka && M.OnLevelAfter == 1 && M.OnLevelBefore == 0) return i;
    }
    return -1;
}

}  // namespace

int32_t TDDForm::SlideLifetime(int32_t DX, int32_t DY) {
    // Halves go to the even neighbour, as the default rounding mode does.
    return int32_t(std::nearbyint(std::hypot(double(DX), double(DY)) / 100.0)) + 1;
}

// The "Move" effect: the piece's own picture travels from one place to the other.
void TDDForm::SlideFishka(int32_t Fishka, TPoint From, TPoint To, int32_t Delay) {
    const int32_t Ticks = SlideLifetime(To.X - From.X, To.Y - From.Y);
    const int32_t I = SurfEngine.AddEffect(FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type).Image,
                                           Ticks, 255, 255, -1, Fishka, Delay);
    SurfEngine.SetEffectPos(I, From.X, From.Y, 0, 0);
    SurfEngine.SetEffectMotion(I, To.X - From.X, To.Y - From.Y, 0, 0, 0, Ticks, 0);
    SurfEngine.SetEffectFrames(I, 1, -1);
    SurfEngine.SetEffectModes(I, tcline, mtline);
    SurfEngine.Effects[size_t(I)].Name = "Move";
}

void TDDForm::RecordTake(int32_t Fishka) {
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const int32_t G = AppendMoveEntry(*this);
    TFishkaMove& E = MoveHistory[size_t(G)];
    E.Fishka = Fishka;
    E.TypeBefore = F.Type;
    E.XBefore = F.X;
    E.YBefore = F.Y;
    E.OnLevelBefore = F.State == 1 ? 1 : 0;
    E.GroupBack = G - 1;
    E.GroupNext = G + 1;
}

void TDDForm::CompleteTake(int32_t Fishka) {
    if (MoveHistory.empty()) return;
    const TFishka& F = Fishkas.at(size_t(Fishka));
    TFishkaMove& E = MoveHistory.back();
    E.TypeAfter = F.Type;
    E.XAfter = F.X;
    E.YAfter = F.Y;
    E.OnLevelAfter = F.State == 1 ? 1 : 0;
}

void TDDForm::ShowHistoryButtons() {
    SwitchOffEffects("MouseOnFishka");
    HoverFishka = -1;
    CanFillUp() ? ShowFillUpButton() : HideFillUpButton();
    IsLevelFilled() ? ShowFinishLevelButton() : HideFinishLevelButton();
}

// While a piece is held its take entry must stay the last one, so the history keeps
// still until the piece is put, dropped or returned.
void TDDForm::Undo() {
    if (HeldFishka >= 0 || MoveCursor < 0 || MoveCursor >= int32_t(MoveHistory.size())) return;
    const int32_t Back = std::clamp(MoveHistory[size_t(MoveCursor)].GroupBack, -1, MoveCursor - 1);
    int32_t K = 0;
    for (int32_t i = MoveCursor; i > Back; --i) {
        const TFishkaMove M = MoveHistory[size_t(i)];
        PlaceBack(*this, M, true);
        SlideFishka(M.Fishka, {M.XAfter, M.YAfter}, {M.XBefore, M.YBefore}, K++);
    }
    CheckBonusRules();
    MoveCursor = Back;
    ShowHistoryButtons();
}

void TDDForm::Redo() {
    const int32_t Size = int32_t(MoveHistory.size());
    if (HeldFishka >= 0 || MoveCursor < -1 || MoveCursor + 1 >= Size) return;
    const int32_t First = MoveCursor + 1;
    const int32_t End = std::clamp(MoveHistory[size_t(First)].GroupNext, First + 1, Size);
    int32_t K = 0;
    for (int32_t i = First; i < End; ++i) {
        const TFishkaMove M = MoveHistory[size_t(i)];
        PlaceBack(*this, M, false);
        SlideFishka(M.Fishka, {M.XBefore, M.YBefore}, {M.XAfter, M.YAfter}, K++);
    }
    MoveCursor = End - 1;
    CheckBonusRules();
    ShowHistoryButtons();
}

void TDDForm::Strip() {
    if (HeldFishka >= 0) return;
    const int32_t Start = MoveCursor;
    int32_t K = 0;
    for (size_t j = 0; j < Fishkas.size(); ++j) {
        TFishka& F = Fishkas[j];
        if (F.State != 1) continue;
        const int32_t Fishka = int32_t(j);
        const int32_t Put = FindPuttingMove(*this, Fishka, Start);
        const int32_t G = AppendMoveEntry(*this);
        {
            TFishkaMove& E = MoveHistory[size_t(G)];
            E.OnLevelBefore = 1;
            E.OnLevelAfter = 0;
            E.Fishka = Fishka;
            E.XBefore = F.X;
            E.YBefore = F.Y;
            E.TypeBefore = E.TypeAfter = F.Type;
            E.GroupBack = Start;
        }
        ReleaseCells(*this, Fishka);
        TPoint Wanted{F.X, F.Y};
        bool Placed = false;
        if (Put >= 0) {
            // Back where it lay, in the turn it lay in: in another turn that place may
            // reach over the board.
            const TFishkaMove& From = MoveHistory[size_t(Put)];
            Wanted = {From.XBefore, From.YBefore};
            F.X = Wanted.X;
            F.Y = Wanted.Y;
            F.Type = From.TypeBefore;
            Placed = LooseFishkaFits(Fishka);
            if (!Placed) {
                const int32_t Own = F.Type;
                int32_t W = 0, H = 0;
                if (FreeRotationHere(*this, Fishka, Own) >= 0) {
                    PieceImageSize(F.Type, W, H);
                    Placed = StrictlyInside(*this, Fishka, W, H);
                }
                if (!Placed) F.Type = Own;
            }
        }
        if (!Placed) PlaceAtRandomFreeSpot(Fishka, ScatterRect, Wanted);
        TFishkaMove& E = MoveHistory[size_t(G)];
        E.TypeAfter = F.Type;
        E.XAfter = F.X;
        E.YAfter = F.Y;
        SlideFishka(Fishka, {E.XBefore, E.YBefore}, {E.XAfter, E.YAfter}, K++);
    }
    if (MoveCursor >= 0 && MoveCursor < int32_t(MoveHistory.size())) {
        const int32_t First =
            std::clamp(MoveHistory[size_t(MoveCursor)].GroupBack + 1, 0, MoveCursor);
        MoveHistory[size_t(First)].GroupNext = MoveCursor + 1;
    }
    CheckBonusRules();
    ShowHistoryButtons();
}

void TDDForm::CancelTakeFishka() {
    // With nothing held there is nothing to return, and the last entry is a finished move.
    if (HeldFishka < 0) return;
    const int32_t H = HeldFishka;
    if (!MoveHistory.empty()) {
        const TFishkaMove& E = MoveHistory.back();
        TFishka& F = Fishkas.at(size_t(H));
        F.Type = E.TypeBefore;
        F.X = E.XBefore;
        F.Y = E.YBefore;
        F.State = -1;
        if (E.OnLevelBefore == 1) PutOnLevelHere(H);
    }
    HeldFishka = -1;
    HoverFishka = -1;
    CheckBonusRules();
    // The take set the fill-up button for the board without the piece.
    CanFillUp() ? ShowFillUpButton() : HideFillUpButton();
    IsLevelFilled() ? ShowFinishLevelButton() : HideFinishLevelButton();
    if (!MoveHistory.empty()) {
        MoveHistory.pop_back();
        MoveCursor = std::min<int32_t>(MoveCursor - 1, int32_t(MoveHistory.size()) - 1);
    }
}

// The button offers a fill only for the last single cells, and only when the fill would
// cover the board: the fill is tried on the pieces and cells, then everything is put back.
bool TDDForm::CanFillUp() {
    if (IsLevelFilled()) return false;
    for (const TFishka& F : Fishkas)
        if (F.State != 1 && FishkaTypeOf(F.Type).Count > 1) return false;
    const TFishkaArray Pieces = Fishkas;
    const TIntegers Owners = Level.Owners;
    const bool Covers = FillFreeCells(true);
    Fishkas = Pieces;
    Level.Owners = Owners;
    return Covers;
}

// Cell by cell, the first loose piece in array order that fits the cell in some turn. A
// trial records nothing and stops at the first cell no piece fits; true when every cell
// was filled.
bool TDDForm::FillFreeCells(bool Trial) {
    const int32_t Start = MoveCursor;
    bool Covered = true;
    for (size_t c = 0; c < Level.Owners.size() && c < Level.Zones.size(); ++c) {
        if (Level.Owners[c] != -1) continue;
        const TVertex A = CellAnchor(int(c));
        TIntegers Failed;  // types already tried on this cell: the same type fails again
        int32_t P = -1;
        TVertex Snapped;
        std::vector<int> Cells;
        TFishka Old;
        for (size_t f = 0; f < Fishkas.size() && P < 0; ++f) {
            TFishka& F = Fishkas[f];
            if (F.State == 1 || !FishkaTypeOf(F.Type).AllowsZone(Level.Zones[c]) ||
                IntInArray(F.Type, Failed))
                continue;
            Old = F;
            F.X = A.X;
            F.Y = A.Y;
            bool Fits = CanPutOnLevel(int32_t(f), Snapped, Cells);
            for (size_t Steps = 0; !Fits && Steps < FishkaTypes.size(); ++Steps) {
                const int32_t Next = NextRotationOf(*this, F.Type);
                if (Next < 0 || Next == Old.Type) break;
                F.Type = Next;
                Fits = CanPutOnLevel(int32_t(f), Snapped, Cells);
            }
            if (Fits) {
                P = int32_t(f);
            } else {  // it fits this cell in no turn: it stays where it lay
                F = Old;
                Failed.push_back(Old.Type);
            }
        }
        if (P < 0) {
            Covered = false;
            if (Trial) return false;
            continue;
        }
        TFishka& F = Fishkas[size_t(P)];
        F.State = 1;
        F.X = Snapped.X;
        F.Y = Snapped.Y;
        for (int Cell : Cells) Level.Owners[size_t(Cell)] = P;
        if (Trial) continue;
        TFishkaMove& E = MoveHistory[size_t(AppendMoveEntry(*this))];
        E.OnLevelBefore = 0;
        E.OnLevelAfter = 1;
        E.Fishka = P;
        E.XBefore = Old.X;
        E.YBefore = Old.Y;
        E.TypeBefore = Old.Type;
        E.TypeAfter = F.Type;
        E.XAfter = F.X;
        E.YAfter = F.Y;
        E.GroupBack = Start;
    }
    return Covered;
}

// The pieces laid by the fill may earn bonuses like any others, and the finish scores them.
void TDDForm::FillUp() {
    if (HeldFishka >= 0) return;
    const int32_t Start = MoveCursor;
    FillFreeCells(false);
    for (int32_t i = std::max(Start + 1, 0); i <= MoveCursor; ++i)
        MoveHistory[size_t(i)].GroupNext = MoveCursor + 1;
    if (IsLevelFilled()) {
        HideFillUpButton();
        ShowFinishLevelButton();
    }
    CheckBonusRules();
}
