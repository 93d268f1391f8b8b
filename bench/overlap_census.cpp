// Where loose pieces lie, measured on the shipped data with a geometry of its own (the shared
// area of two polygons by clipping, the gap between them by edge distances), not with the
// game's tests:
//   quillora_overlap_census [starts per level] [random actions]
// First every level is started with the seeds 1 to N (100 when not given): the pairs of loose
// pieces and the loose pieces on the board that share area are counted, with the largest
// shared area and the narrowest gap between a loose piece and the board. Then the given
// number of random actions (20000 when not given: takes, turns, puts, drops, strips, undo,
// redo, fill up) are played through the form's handlers, level after level, and every
// action after which two pieces, or a loose piece and the board, share area is counted.
// The starts also count the loose pieces that lie in a hole of the board: a part of the
// field that the board closes off from the rest, which a player takes for part of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "shipped_levels.h"
#include "support/piece_measure.h"

namespace {

using namespace measure;

struct TCensus {
    int Pairs = 0;           // pairs of pieces sharing area
    int OnBoard = 0;         // loose pieces sharing area with the board
    double Largest = 0;      // the largest shared area
    double NarrowGap = 1e9;  // the narrowest gap between a loose piece and the board

    void Add(const TCensus& C) {
        Pairs += C.Pairs;
        OnBoard += C.OnBoard;
        Largest = std::max(Largest, C.Largest);
        NarrowGap = std::min(NarrowGap, C.NarrowGap);
    }
};

// Every piece but the held one; two pieces on the board are measured too.
TCensus Measure(const TDDForm& Form, const TShape& Board) {
    TCensus C;
    std::vector<TShape> Pieces;
    for (size_t f = 0; f < Form.Fishkas.size(); ++f) Pieces.push_back(PieceShape(Form, int32_t(f)));
    for (size_t f = 0; f < Pieces.size(); ++f) {
        if (int32_t(f) == Form.HeldFishka) continue;
        if (Form.Fishkas[f].State != 1) {
            const double S = SharedArea(Pieces[f], Board);
            if (S > Tiny) {
                ++C.OnBoard;
                C.Largest = std::max(C.Largest, S);
            } else {
                C.NarrowGap = std::min(C.NarrowGap, Gap(Pieces[f], Board));
            }
        }
        for (size_t g = f + 1; g < Pieces.size(); ++g) {
            if (int32_t(g) == Form.HeldFishka) continue;
            const double S = SharedArea(Pieces[f], Pieces[g]);
            if (S > Tiny) {
                ++C.Pairs;
                C.Largest = std::max(C.Largest, S);
            }
        }
    }
    return C;
}

// Whether P lies in the convex polygon Q, edges included, whichever way Q runs.
bool Inside(TPt P, const TPoly& Q) {
    bool Left = false, Right = false;
    for (size_t i = 0; i < Q.size(); ++i) {
        const TPt A = Q[i], B = Q[(i + 1) % Q.size()];
        const double S = (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X);
        Left |= S > 0;
        Right |= S < 0;
    }
    return Q.size() >= 3 && !(Left && Right);
}

// The pixel centres of the board's holes: those in no cell that cannot reach the box around
// the board by steps across, up or down without crossing a cell.
std::vector<TPt> HoleCentres(const TShape& Board) {
    double X0 = 1e9, Y0 = 1e9, X1 = -1e9, Y1 = -1e9;
    for (const TPoly& Q : Board)
        for (const TPt& P : Q) {
            X0 = std::min(X0, P.X), Y0 = std::min(Y0, P.Y);
            X1 = std::max(X1, P.X), Y1 = std::max(Y1, P.Y);
        }
    if (X0 > X1) return {};
    const int Left = int(std::floor(X0)) - 1, Top = int(std::floor(Y0)) - 1;
    const int W = int(std::ceil(X1)) + 2 - Left, H = int(std::ceil(Y1)) + 2 - Top;
    std::vector<uint8_t> Mark(size_t(W) * size_t(H), 0);  // 1 board, 2 outside
    for (const TPoly& Q : Board) {
        double QX0 = 1e9, QY0 = 1e9, QX1 = -1e9, QY1 = -1e9;
        for (const TPt& P : Q) {
            QX0 = std::min(QX0, P.X), QY0 = std::min(QY0, P.Y);
            QX1 = std::max(QX1, P.X), QY1 = std::max(QY1, P.Y);
        }
        for (int Y = int(std::floor(QY0)) - Top; Y <= int(std::ceil(QY1)) - Top; ++Y)
            for (int X = int(std::floor(QX0)) - Left; X <= int(std::ceil(QX1)) - Left; ++X)
                if (Inside({X + Left + 0.5, Y + Top + 0.5}, Q)) Mark[size_t(Y * W + X)] = 1;
    }
    std::vector<int> Queue;
    auto Visit = [&](int X, int Y) {
        if (X < 0 || Y < 0 || X >= W || Y >= H || Mark[size_t(Y * W + X)]) return;
        Mark[size_t(Y * W + X)] = 2;
        Queue.push_back(Y * W + X);
    };
    Visit(0, 0);
    while (!Queue.empty()) {
        const int I = Queue.back();
        Queue.pop_back();
        Visit(I % W - 1, I / W), Visit(I % W + 1, I / W);
        Visit(I % W, I / W - 1), Visit(I % W, I / W + 1);
    }
    std::vector<TPt> Holes;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (!Mark[size_t(Y * W + X)]) Holes.push_back({X + Left + 0.5, Y + Top + 0.5});
    return Holes;
}

// Loose pieces with a hole's pixel centre in them.
int PiecesInHoles(const TDDForm& Form, const std::vector<TPt>& Holes) {
    int Count = 0;
    for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
        if (Form.Fishkas[f].State == 1) continue;
        const TShape Piece = PieceShape(Form, int32_t(f));
        Count += std::any_of(Holes.begin(), Holes.end(), [&](TPt P) {
            return std::any_of(Piece.begin(), Piece.end(),
                               [&](const TPoly& Q) { return Inside(P, Q); });
        });
    }
    return Count;
}

enum TAction { Take, Turn, PutOnBoard, Drop, Strip, Undo, Redo, FillUp, ActionCount };
const char* const ActionNames[] = {"take",  "turn", "put",  "drop",
                                   "strip", "undo", "redo", "fill up"};

// One random action that the state allows, through the handlers the player's input reaches.
TAction Act(TDDForm& Form, TRandom& R) {
    auto Click = [&](int X, int Y, TMouseButton B, TShiftState S) {
        Form.FormMouseMove(nullptr, 0, X, Y);
        Form.FormMouseDown(nullptr, B, S, X, Y);
        Form.FormMouseUp(nullptr, B, 0, X, Y);
    };
    auto Key = [&](uint16_t K) { Form.FormKeyDown(nullptr, K, 0); };
    if (Form.HeldFishka >= 0) {
        const int Pick = R.Random(10);
        if (Pick < 3) {
            Click(Form.MouseX, Form.MouseY, mbRight, R.Random(2) ? ssShift : 0);
            return Turn;
        }
        TPoint C;
        Form.GetFishkaCenter(Form.HeldFishka, C);
        if (Pick < 6 && !Form.Level.Cells.empty()) {
            // Near a cell's anchor, where a put may snap.
            const TVertex A = Form.CellAnchor(R.Random(int(Form.Level.Cells.size())));
            Click(A.X + C.X + R.Random(9) - 4, A.Y + C.Y + R.Random(9) - 4, mbLeft, 0);
            return PutOnBoard;
        }
        if (Pick < 8) {
            Click(R.Random(800), R.Random(600), mbLeft, 0);
            return Drop;
        }
        // Close by another piece, where a crossing is likely.
        const TFishka& Other = Form.Fishkas[size_t(R.Random(int(Form.Fishkas.size())))];
        Click(Other.X + C.X + R.Random(121) - 60, Other.Y + C.Y + R.Random(121) - 60, mbLeft, 0);
        return Drop;
    }
    const int Pick = R.Random(20);
    if (Pick < 11 && !Form.Fishkas.empty()) {
        const int32_t F = R.Random(int(Form.Fishkas.size()));
        TPoint C;
        Form.GetFishkaCenter(F, C);
        Click(Form.Fishkas[size_t(F)].X + C.X, Form.Fishkas[size_t(F)].Y + C.Y, mbLeft, 0);
        return Take;
    }
    if (Pick < 13) {
        Key(46);
        return Strip;
    }
    if (Pick < 16) {
        Key(33);
        return Undo;
    }
    if (Pick < 19) {
        Key(34);
        return Redo;
    }
    Form.FillUp();
    return FillUp;
}

}  // namespace

int main(int argc, char** argv) {
    const int Starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int Actions = argc > 2 ? std::max(0, std::atoi(argv[2])) : 20000;
    TShippedLevels Shipped;
    TDDForm& Form = Shipped.Form;
    const size_t Levels = Form.Game.Cards.size();

    TCensus All;
    int StartsOverlapping = 0, AllInHoles = 0;
    std::vector<TPt> Holes;
    for (size_t L = 0; L < Levels; ++L) {
        Form.Game.CurrentLevel = int32_t(L);
        TCensus Level;
        int InHoles = 0;
        size_t HoleArea = 0;
        for (int Seed = 1; Seed <= Starts; ++Seed) {
            Form.Rnd = TRandom(uint32_t(Seed));
            Form.StartLevel();
            const TShape Board = BoardShape(Form);
            const TCensus C = Measure(Form, Board);
            if (Seed == 1) {
                Holes = HoleCentres(Board);
                HoleArea = Holes.size();
            }
            InHoles += PiecesInHoles(Form, Holes);
            StartsOverlapping += C.Pairs + C.OnBoard > 0;
            Level.Add(C);
        }
        std::printf(
            "%-12s pairs %3d on board %3d largest %7.1f px2 narrowest gap %5.2f px"
            " holes %5zu px2 in holes %3d\n",
            Form.Game.Cards[L].FileName.c_str(), Level.Pairs, Level.OnBoard, Level.Largest,
            Level.NarrowGap, HoleArea, InHoles);
        AllInHoles += InHoles;
        All.Add(Level);
    }
    std::printf(
        "starts: %zu x %d, %d with shared area; pairs %d, on board %d, largest %.1f px2, "
        "narrowest gap to the board %.2f px; in holes %d\n",
        Levels, Starts, StartsOverlapping, All.Pairs, All.OnBoard, All.Largest, All.NarrowGap,
        AllInHoles);

    // Play: each level in turn, a start and then its share of the actions.
    int Done[ActionCount] = {}, Spoiled[ActionCount] = {};
    TRandom R(12345);
    const int PerLevel = Levels ? std::max(1, Actions / int(Levels)) : 0;
    int Played = 0;
    for (size_t L = 0; Levels && Played < Actions; L = (L + 1) % Levels) {
        Form.Game.CurrentLevel = int32_t(L);
        Form.Rnd = TRandom(uint32_t(1000 + Played));
        Form.StartLevel();
        Form.Game.State = 2;
        const TShape Board = BoardShape(Form);
        TCensus Before = Measure(Form, Board);
        for (int k = 0; k < PerLevel && Played < Actions; ++k, ++Played) {
            const TAction A = Act(Form, R);
            ++Done[A];
            const TCensus After = Measure(Form, Board);
            if (After.Pairs > Before.Pairs || After.OnBoard > Before.OnBoard) ++Spoiled[A];
            Before = After;
        }
        uint16_t Escape = 27;
        Form.FormKeyDown(nullptr, Escape, 0);
    }
    int Total = 0;
    std::printf("actions: %d;", Played);
    for (int A = 0; A < ActionCount; ++A) {
        std::printf(" %s %d/%d", ActionNames[A], Spoiled[A], Done[A]);
        Total += Spoiled[A];
    }
    std::printf(" (actions after which more pieces share area / actions)\n");
    return All.Pairs + All.OnBoard + AllInHoles + Total == 0 ? 0 : 1;
}
