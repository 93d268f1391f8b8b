// Laying pieces loose on the field: the scatter of a level start, and the free place that a
// piece taken back from the board or out of the history goes to.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

namespace {

// Random places tried before the free places of the whole area are worked out; on a field
// that still has room, one of the first few tries lands.
constexpr int RandomPlaceTries = 100;
// A free place that the exact test refuses all the same (only a polygon that is not convex
// and clockwise can do that) is struck off; after this many the search gives up.
constexpr int RefusedPlaces = 64;
// Scatters tried from the solution before the level is found to have no room.
constexpr int ScatterRounds = 4;
// A loose piece that the game lays flush against the board would look placed.
constexpr int32_t BoardMargin = 3;

// One run of a row, X0 to X1 included.
struct TRun {
    int32_t Y, X0, X1;
};

int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
int64_t CeilDiv(int64_t A, int64_t B) { return -FloorDiv(-A, B); }

// The unit squares [x, x + 1] x [y, y + 1] of rows Y0..Y1 that meet the polygon: on each
// row they are one run, as the polygon meets the row's band in one convex piece, whose
// left and right ends lie at a vertex or where an edge crosses the band's top or bottom.
// Two polygons that meet (share area or touch) share such a square: where the squares of a
// piece meet none of those of what lies on the field, the piece lies free.
// A polygon of fewer than three vertices holds no area; the exact test after the pick
// still refuses what it touches.
void AddRuns(const TPolygon4& P, int32_t Y0, int32_t Y1, std::vector<TRun>& Runs) {
    if (P.Count < 3) return;
    const int32_t Top = std::max(P.Box.Top - 1, Y0);
    const int32_t Bottom = std::min(P.Box.Bottom, Y1);
    for (int32_t Y = Top; Y <= Bottom; ++Y) {
        // The squares from the one left of the band's leftmost point to the one it ends in.
        int64_t Lo = int64_t(1) << 40, Hi = -(int64_t(1) << 40);
        auto Reach = [&](int64_t N, int64_t D) {  // the point x = N / D, D > 0
            Lo = std::min(Lo, CeilDiv(N, D) - 1);
            Hi = std::max(Hi, FloorDiv(N, D));
        };
        for (int k = 0; k < P.Count; ++k) {
            const TVertex A = P.V[size_t(k)], B = P.V[size_t((k + 1) % P.Count)];
            if (A.Y >= Y && A.Y <= Y + 1) Reach(A.X, 1);
            if (A.Y == B.Y) continue;
            for (const int32_t L : {Y, Y + 1}) {
                if (L < std::min(A.Y, B.Y) || L > std::max(A.Y, B.Y)) continue;
                int64_t D = B.Y - A.Y;
                int64_t N = int64_t(A.X) * D + int64_t(L - A.Y) * (B.X - A.X);
                if (D < 0) {
                    D = -D;
                    N = -N;
                }
                Reach(N, D);
            }
        }
        if (Lo <= Hi) Runs.push_back({Y, int32_t(Lo), int32_t(Hi)});
    }
}

// Sorted by row (the rows are few, so they are counted out) and by start within a row, and
// runs that touch or overlap joined.
void JoinRuns(std::vector<TRun>& Runs, std::vector<TRun>& Scratch) {
    if (Runs.empty()) return;
    int32_t Y0 = Runs[0].Y, Y1 = Runs[0].Y;
    for (const TRun& R : Runs) {
        Y0 = std::min(Y0, R.Y);
        Y1 = std::max(Y1, R.Y);
    }
    std::vector<uint32_t> Start(size_t(Y1 - Y0) + 2, 0);
    for (const TRun& R : Runs) ++Start[size_t(R.Y - Y0) + 1];
    for (size_t i = 1; i < Start.size(); ++i) Start[i] += Start[i - 1];
    Scratch.resize(Runs.size());
    for (const TRun& R : Runs) Scratch[Start[size_t(R.Y - Y0)]++] = R;
    Runs.clear();
    for (size_t b = 0; b < Scratch.size();) {
        size_t e = b;
        while (e < Scratch.size() && Scratch[e].Y == Scratch[b].Y) ++e;
        std::sort(Scratch.begin() + long(b), Scratch.begin() + long(e),
                  [](const TRun& A, const TRun& B) { return A.X0 < B.X0; });
        for (size_t i = b; i < e; ++i) {
            if (i > b && Scratch[i].X0 <= Runs.back().X1 + 1)
                Runs.back().X1 = std::max(Runs.back().X1, Scratch[i].X1);
            else
                Runs.push_back(Scratch[i]);
        }
        b = e;
    }
}

// The squares that the board closes off: those of no cell that cannot reach the field
// outside by steps across or up and down without meeting a cell. Between and beside the
// runs of the board's squares each row has gaps; a gap open to the side, or on a row without
// board, is outside, and so is every gap that shares a column with an outside one on the row
// above or below. The cost is bounded by the board's runs, not by its area.
std::vector<TBox> FindHoles(const TCellLookup& Cells) {
    std::vector<TRun> Board, Scratch;
    for (size_t c = 0; c < Cells.Size(); ++c)
        AddRuns(Cells.Cell(c), std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), Board);
    JoinRuns(Board, Scratch);
    if (Board.empty()) return {};
    struct TGap {
        int32_t Y, X0, X1;
        uint32_t Parent;
    };
    std::vector<TGap> Gaps;
    auto Root = [&](uint32_t g) {
        while (Gaps[g].Parent != g) g = Gaps[g].Parent = Gaps[Gaps[g].Parent].Parent;
        return g;
    };
    auto Join = [&](uint32_t a, uint32_t b) {
        a = Root(a), b = Root(b);
        Gaps[std::max(a, b)].Parent = std::min(a, b);
    };
    // Gap 0 stands for the outside; the others of row Y come after those of row Y - 1.
    constexpr int32_t Open = 1 << 30;
    Gaps.push_back({0, 0, 0, 0});
    size_t Previous = 1, r = 0;
    for (int32_t Y = Board.front().Y - 1; Y <= Board.back().Y + 1; ++Y) {
        const size_t Row = Gaps.size();
        int32_t X = -Open;
        for (; r < Board.size() && Board[r].Y == Y; ++r) {
            Gaps.push_back({Y, X, Board[r].X0 - 1, uint32_t(Gaps.size())});
            X = Board[r].X1 + 1;
        }
        Gaps.push_back({Y, X, Open, uint32_t(Gaps.size())});
        Join(0, uint32_t(Row));
        Join(0, uint32_t(Gaps.size() - 1));
        // Both rows' gaps run left to right without overlapping one another.
        for (size_t a = Previous, b = Row; a < Row && b < Gaps.size();) {
            if (Gaps[a].X0 <= Gaps[b].X1 && Gaps[b].X0 <= Gaps[a].X1)
                Join(uint32_t(a), uint32_t(b));
            if (Gaps[a].X1 < Gaps[b].X1)
                ++a;
            else
                ++b;
        }
        Previous = Row;
    }
    std::vector<TBox> Holes;
    for (uint32_t g = 1; g < Gaps.size(); ++g)
        if (Root(g) != 0) Holes.push_back({Gaps[g].X0, Gaps[g].Y, Gaps[g].X1, Gaps[g].Y});
    return Holes;
}

// A piece whose squares come within Margin of a hole's square, across or along.
bool NearHoles(const TPlacedFishka& Piece, const std::vector<TBox>& Holes, int32_t Margin) {
    if (Holes.empty()) return false;
    // The piece's squares begin a row above its top.
    if (Piece.Box.Bottom + Margin < Holes.front().Top ||
        Piece.Box.Top - 1 - Margin > Holes.back().Top)
        return false;
    std::vector<TRun> Own;
    for (int p = 0; p < Piece.Count; ++p)
        AddRuns(Piece.Polygons[size_t(p)], std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), Own);
    for (const TRun& R : Own) {
        auto H = std::lower_bound(Holes.begin(), Holes.end(), R.Y - Margin,
                                  [](const TBox& B, int32_t Y) { return B.Top < Y; });
        for (; H != Holes.end() && H->Top <= R.Y + Margin; ++H)
            if (H->Left - Margin <= R.X1 && R.X0 <= H->Right + Margin) return true;
    }
    return false;
}

// The positions of a piece in an area at which it lies free. The squares that the board
// and the other pieces meet are the occupancy grid, kept as runs of rows; the piece's own
// squares are runs too. Where the two meet nowhere, the piece meets nothing: each pair of
// runs rules out one run of positions, and what nothing rules out is free. The cost is
// bounded by the area and the runs, whatever the crowd.
class TFreePlaces {
public:
    TFreePlaces(int32_t Left, int32_t Top, int32_t Columns, int32_t Rows)
        : Left(Left),
          Top(Top),
          Columns(Columns),
          Rows(Rows),
          Marks(size_t(Columns + 1) * size_t(Rows), 0),
          Settled(size_t(Rows), 0) {}

    // Positions X0..X1 of row Y, edges included.
    void RuleOutRow(int32_t Y, int32_t X0, int32_t X1) {
        Y -= Top;
        X0 = std::max(X0 - Left, 0);
        X1 = std::min(X1 - Left, Columns - 1);
        if (Y < 0 || Y >= Rows || X0 > X1) return;
        ++At(X0, Y);
        --At(X1 + 1, Y);
    }

    void RuleOut(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1) {
        for (int32_t Y = std::max(Y0, Top); Y <= std::min(Y1, Top + Rows - 1); ++Y)
            RuleOutRow(Y, X0, X1);
    }

    // Positions P with a point of the piece's run R (relative to P) on a point of the run T.
    void RuleOutMeeting(const TRun& R, const TRun& T) {
        RuleOutRow(T.Y - R.Y, T.X0 - R.X1, T.X1 - R.X0);
    }

    // The free position nearest to Wanted; false when there is none. Rows are looked at from
    // Wanted's outward, and a row's marks become how
    // many rules hold each of its positions only when it is first looked at.
    bool Nearest(TPoint Wanted, TPoint& Place) {
        const int32_t Middle = std::clamp(Wanted.Y - Top, 0, Rows - 1);
        int64_t Best = std::numeric_limits<int64_t>::max();
        for (int32_t Step = 0; Step < 2 * Rows; ++Step) {
            const int32_t Y = Middle + (Step % 2 ? (Step + 1) / 2 : -(Step / 2));
            if (Y < 0 || Y >= Rows) continue;
            const int64_t DY = Y + Top - Wanted.Y;
            if (DY * DY >= Best) break;  // the rows after lie no nearer
            Settle(Y);
            for (int32_t X = 0; X < Columns; ++X) {
                const int64_t DX = X + Left - Wanted.X;
                if (Marks[Index(X, Y)] == 0 && DX * DX + DY * DY < Best) {
                    Best = DX * DX + DY * DY;
                    Place = {X + Left, Y + Top};
                }
            }
        }
        return Best != std::numeric_limits<int64_t>::max();
    }

    void StrikeOff(TPoint Place) { At(Place.X - Left, Place.Y - Top) = 1; }

private:
    void Settle(int32_t Y) {
        if (Settled[size_t(Y)]) return;
        for (int32_t X = 1; X < Columns; ++X) At(X, Y) = int16_t(At(X, Y) + At(X - 1, Y));
        Settled[size_t(Y)] = 1;
    }

    size_t Index(int32_t X, int32_t Y) const { return size_t(Y) * size_t(Columns + 1) + size_t(X); }
    int16_t& At(int32_t X, int32_t Y) { return Marks[Index(X, Y)]; }

    int32_t Left, Top, Columns, Rows;
    // At most a few hundred rules meet at one position, and as many start there.
    std::vector<int16_t> Marks;
    std::vector<uint8_t> Settled;
};

}  // namespace

bool TDDForm::LiesApart(int32_t Fishka) const {
    if (!LooseFishkaFits(Fishka) || FishkaNearBoard(Fishka, BoardMargin)) return false;
    const TFishka& F = Fishkas.at(size_t(Fishka));
    return !NearHoles(PlaceFishka(FishkaTypeOf(F.Type), F.X, F.Y), ScatterHoles, BoardMargin);
}

bool TDDForm::PlaceAtRandomFreeSpot(int32_t Fishka, const TRect& Area, TPoint Wanted) {
    TFishka& F = Fishkas.at(size_t(Fishka));
    int32_t W = 0, H = 0;
    PieceImageSize(F.Type, W, H);
    const int32_t SpanX = Area.Right - Area.Left - W;
    const int32_t SpanY = Area.Bottom - Area.Top - H;
    for (int Try = 0; Try < RandomPlaceTries; ++Try) {
        Fishkas[size_t(Fishka)].X = Rnd.Random(SpanX > 0 ? SpanX : 1) + Area.Left;
        Fishkas[size_t(Fishka)].Y = Rnd.Random(SpanY > 0 ? SpanY : 1) + Area.Top;
        if (LiesApart(Fishka)) return true;
    }
    // The area is crowded: take the free place nearest to the one wanted, in the area or
    // else anywhere on the screen; with none at all the piece stays at the wanted place.
    if (NearestFreeSpot(Fishka, Area, W, H, Wanted) ||
        NearestFreeSpot(Fishka, TRect{0, 0, 800, 600}, W, H, Wanted))
        return true;
    Fishkas[size_t(Fishka)].X = Wanted.X;
    Fishkas[size_t(Fishka)].Y = Wanted.Y;
    return false;
}

bool TDDForm::NearestFreeSpot(int32_t Fishka, const TRect& Area, int32_t W, int32_t H,
                              TPoint Wanted) {
    const int32_t SpanX = Area.Right - Area.Left - W;
    const int32_t SpanY = Area.Bottom - Area.Top - H;
    TFreePlaces Free(Area.Left, Area.Top, SpanX > 0 ? SpanX : 1, SpanY > 0 ? SpanY : 1);
    const TPlacedFishka Piece = PlaceFishka(FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type), 0, 0);

    // The field's edges and the status rectangle hold for every vertex.
    constexpr int32_t Far = 1 << 20;
    TBox Vertices;
    for (int p = 0; p < Piece.Count; ++p)
        for (int k = 0; k < Piece.Polygons[size_t(p)].Count; ++k) {
            const TVertex V = Piece.Polygons[size_t(p)].V[size_t(k)];
            Vertices.Widen(V);
            const TRect& S = Level.StatusRect;
            Free.RuleOut(S.Left - V.X, S.Top - V.Y, S.Right - V.X, S.Bottom - V.Y);
        }
    if (Vertices.Left <= Vertices.Right) {
        Free.RuleOut(-Far, -Far, 3 - Vertices.Left, Far);
        Free.RuleOut(-Far, -Far, Far, 3 - Vertices.Top);
        Free.RuleOut(-Far, 596 - Vertices.Bottom, Far, Far);
    }

    // Only rows the piece can reach matter.
    std::vector<TRun> Own, Held;
    for (int p = 0; p < Piece.Count; ++p) AddRuns(Piece.Polygons[size_t(p)], -Far, Far, Own);
    int32_t Y0 = Far, Y1 = -Far;
    for (const TRun& R : Own) {
        Y0 = std::min(Y0, Area.Top + R.Y);
        Y1 = std::max(Y1, Area.Top + (SpanY > 0 ? SpanY : 1) - 1 + R.Y);
    }
    // The board's squares widened by the margin on every side: a square of the piece that
    // lies more than the margin away, across or along, keeps all its points that far off.
    const TCellLookup& Cells = LevelCells();
    std::vector<TRun> Board, Scratch;
    for (size_t c = 0; c < Cells.Size(); ++c)
        AddRuns(Cells.Cell(c), Y0 - BoardMargin, Y1 + BoardMargin, Board);
    for (const TBox& H : ScatterHoles)
        if (H.Top >= Y0 - BoardMargin && H.Top <= Y1 + BoardMargin)
            Board.push_back({H.Top, H.Left, H.Right});
    JoinRuns(Board, Scratch);
    for (const TRun& R : Board)
        for (int32_t Y = std::max(R.Y - BoardMargin, Y0); Y <= std::min(R.Y + BoardMargin, Y1); ++Y)
            Held.push_back({Y, R.X0 - BoardMargin, R.X1 + BoardMargin});
    for (size_t g = 0; g < Fishkas.size(); ++g) {
        if (int32_t(g) == Fishka) continue;
        const TPlacedFishka Other =
            PlaceFishka(FishkaTypeOf(Fishkas[g].Type), Fishkas[g].X, Fishkas[g].Y);
        // Its squares begin a row above its top.
        if (Other.Box.Bottom < Y0 || Other.Box.Top - 1 > Y1) continue;
        for (int q = 0; q < Other.Count; ++q) AddRuns(Other.Polygons[size_t(q)], Y0, Y1, Held);
    }
    JoinRuns(Own, Scratch);
    JoinRuns(Held, Scratch);
    for (const TRun& R : Own) {
        // The held rows that this row of the piece meets at some position of the area.
        const int32_t First = Area.Top + R.Y, Last = Area.Top + (SpanY > 0 ? SpanY : 1) - 1 + R.Y;
        auto T = std::lower_bound(Held.begin(), Held.end(), First,
                                  [](const TRun& H, int32_t Y) { return H.Y < Y; });
        for (; T != Held.end() && T->Y <= Last; ++T) Free.RuleOutMeeting(R, *T);
    }

    TPoint Place;
    for (int Refused = 0; Refused < RefusedPlaces && Free.Nearest(Wanted, Place); ++Refused) {
        Fishkas[size_t(Fishka)].X = Place.X;
        Fishkas[size_t(Fishka)].Y = Place.Y;
        if (LiesApart(Fishka)) return true;
        Free.StrikeOff(Place);
    }
    return false;
}

void TDDForm::ScatterFishkas() {
    // Pieces laid at random can leave only gaps too small for the last ones: then the
    // scatter starts again from the solution, with the draws that follow.
    const TFishkaArray Solution = Fishkas;
    const TIntegers Owners = Level.Owners;
    // A loose piece in a hole of the board would look part of it. The player may still lay
    // one there: the holes hold only while the scatter runs.
    struct THolesHeld {
        std::vector<TBox>& Holes;
        ~THolesHeld() { Holes.clear(); }
    } Held{ScatterHoles};
    ScatterHoles = FindHoles(LevelCells());
    for (int Round = 1;; ++Round) {
        size_t f = 0;
        for (; f < Fishkas.size(); ++f) {
            const int32_t Fishka = int32_t(f);
            LiftFishka(Fishka);
            Fishkas[f].State = -1;
            const uint8_t Turns = uint8_t(Rnd.Random(5));
            Fishkas[f].Type = RandomRotation(Fishkas[f].Type, Turns);
            // Nothing in particular is wanted: a crowded field takes the place nearest the
            // middle of the area.
            if (!PlaceAtRandomFreeSpot(Fishka, ScatterRect,
                                       {(ScatterRect.Left + ScatterRect.Right) / 2,
                                        (ScatterRect.Top + ScatterRect.Bottom) / 2}))
                break;
        }
        if (f == Fishkas.size()) return;
        if (Round == ScatterRounds)
            throw Exception("No room on the field for piece " + std::to_string(f + 1) + " of " +
                            std::to_string(Fishkas.size()) + " of the level " + Level.Name);
        Fishkas = Solution;
        Level.Owners = Owners;
    }
}
