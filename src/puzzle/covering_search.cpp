// The best board the level's pieces can make: a depth-first search over coverings of the
// board with the pieces of the solution, each turned at will, that keeps the highest points.
// It fills next the free cell that the fewest loose pieces can still cover (beside the last
// piece laid, or the lowest), drops a branch at once when a free cell can no longer be
// covered, lays the solution first and then starts over, trying the pieces by what they
// earn at once, prunes by a bound on what is still to earn, and stops after a given
// number of placements, so that its result is the same on every machine.
#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "shell/dd_form.h"

namespace {

// Run turns down larger levels, because a TCellSet has no room for their cells.
constexpr size_t MaxCells = 256;

// As many words as the board needs: most boards fit one, and the search asks its questions
// of these sets at every placement.
template <size_t WordCount>
struct TCellSet {
    std::array<uint64_t, WordCount> Words{};
    void Set(int C) { Words[size_t(C) / 64] |= uint64_t(1) << (C % 64); }
    void Clear(int C) { Words[size_t(C) / 64] &= ~(uint64_t(1) << (C % 64)); }
    bool Has(int C) const { return (Words[size_t(C) / 64] >> (C % 64)) & 1; }
    // One test for all the words: this is the search's innermost question.
    bool Within(const TCellSet& S) const {
        uint64_t Outside = 0;
        for (size_t w = 0; w < Words.size(); ++w) Outside |= Words[w] & ~S.Words[w];
        return Outside == 0;
    }
    int Lowest() const {
        for (size_t w = 0; w < Words.size(); ++w)
            if (Words[w]) return int(w * 64) + __builtin_ctzll(Words[w]);
        return -1;
    }
};

template <size_t WordCount>
class TCoveringSearch {
    struct TPlacement {
        int32_t Type = 0, X = 0, Y = 0;
        std::vector<int> Cells;
        TCellSet<WordCount> Set;
        int32_t Score = 0;  // the zone points of its cells
    };

    // The pieces of one rotation chain: any of them may take any of its placements.
    struct TKind {
        std::vector<int32_t> Chain;  // the types of the chain, from the first such piece's own
        std::vector<int32_t> Pieces;
        std::vector<TPlacement> Placements;
        int32_t Bound = 0;  // the most one piece of the kind can still earn
        int64_t Sides = 0;  // the most cells outside a placement that border it
    };

public:
    TCoveringSearch(const TDDForm& Form, int64_t Budget) : F(Form), Budget(Budget) {}
    TCoveringFound Run();

private:
    const TDDForm& F;
    const int64_t Budget;
    int CellCount = 0;
    std::vector<TPoints> Corners;  // the vertices of every cell
    std::map<std::pair<int, int>, int> CellAtAnchor;
    std::vector<std::vector<int>> Neighbours;
    std::vector<TKind> Kinds;
    std::vector<std::vector<int>> RuleOf;  // rule index by two kinds, -1 none
    // By cell: the kind and placement of the solution's piece on it, -1 none.
    std::vector<std::array<int, 2>> SolutionAt;
    int32_t Frag = 0;
    std::array<int32_t, 3> ZonePoints{};  // the full board's points of zones 1 to 3
    bool HasMultiple = false;             // a rule of kind 6 exists
    // Two kinds a rule pays for, and the most one bonus of it can give (kind 6: 0).
    struct TRulePair {
        size_t A, B;
        int64_t Value;
        bool Multiple;
    };
    std::vector<TRulePair> RulePairs;

    // The search state.
    TCellSet<WordCount> Free;
    std::vector<int> Left;                   // pieces of each kind still loose
    std::vector<int> CellPiece;              // index into Chosen, -1 free
    std::vector<std::array<int, 2>> Chosen;  // kind, placement
    int64_t Linear = 0, Multiples = 0, Open = 0;
    int64_t Nodes = 0, NodesToBest = 0;
    bool Stopped = false;
    bool FollowSolution = true;  // the first descent lays the solution, then stops
    int64_t Best = -1;
    std::vector<std::array<int, 2>> BestChosen;
    struct TTry {
        int Kind, Placement;
        int64_t Points;
        int Multiples;
        bool Solution;
    };
    std::vector<std::vector<TTry>> TriesAt;  // candidates by depth, one list per piece
    // A placement that covers a cell, with its cells at hand: the inner loops test them
    // against the free cells without a walk to the placement.
    struct TCover {
        int Kind, Placement;
        TCellSet<WordCount> Set;
    };
    std::vector<std::vector<TCover>> CoveringCell;  // by cell

    void Prepare();
    void FindPlacements(TKind& K) const;
    int32_t RuleValue(int Rule, const TPlacement& A, const TPlacement& B) const;
    int64_t Total() const {
        return Frag + Linear + (Multiples > 0 ? 2 * (1 + Multiples) * Frag : 0);
    }
    // What placing the placement would earn now: the linear points and the multiples.
    std::pair<int64_t, int> Gain(int Kind, const TPlacement& P) const;
    // The cell to fill next, after P was laid: of the free cells beside P and the lowest
    // free cell, the one the fewest loose pieces can still cover. -1 when some free cell
    // beside P can no longer be covered at all: the branch can never close.
    int NextCell(const TPlacement& P) const;
    int CoversLeft(int Cell, int Enough) const;
    void Search(int Cell);
    int64_t Bound() const;
};

// The most the board can still come to. Two bounds, the lower one counts: every loose piece
// with its best partners on every side; and every rule with every pair of its kinds not both
// laid, as many as the loose pieces have sides.
template <size_t WordCount>
int64_t TCoveringSearch<WordCount>::Bound() const {
    const int64_t ByPiece = Frag + Linear + (Multiples > 0 ? 2 * (1 + Multiples) * Frag : 0) +
                            Open + (Multiples == 0 && HasMultiple ? 2 * Frag : 0);
    int64_t Rest = 0, MoreMultiples = 0;
    for (const TRulePair& R : RulePairs) {
        const int64_t NA = int64_t(Kinds[R.A].Pieces.size()), LA = Left[R.A];
        const int64_t NB = int64_t(Kinds[R.B].Pieces.size()), LB = Left[R.B];
        const int64_t Pairs = R.A == R.B ? NA * (NA - 1) / 2 - (NA - LA) * (NA - LA - 1) / 2
                                         : NA * NB - (NA - LA) * (NB - LB);
        const int64_t Sides =
            R.A == R.B ? LA * Kinds[R.A].Sides : LA * Kinds[R.A].Sides + LB * Kinds[R.B].Sides;
        const int64_t Bonuses = std::min(Pairs, Sides);
        if (R.Multiple)
            MoreMultiples += Bonuses;
        else
            Rest += Bonuses * R.Value;
    }
    const int64_t M = Multiples + MoreMultiples;
    const int64_t ByRule = Frag + Linear + Rest + (M > 0 ? 2 * (1 + M) * Frag : 0);
    return std::min(ByPiece, ByRule);
}

// How many placements of loose pieces could still cover the cell, counted up to Enough.
template <size_t WordCount>
int TCoveringSearch<WordCount>::CoversLeft(int Cell, int Enough) const {
    // Counted without a branch on each cover: which ones fit is hard to foresee.
    int Count = 0;
    for (const TCover& C : CoveringCell[size_t(Cell)]) {
        Count += int(Left[size_t(C.Kind)] > 0) & int(C.Set.Within(Free));
        if (Count >= Enough) break;
    }
    return Count;
}

template <size_t WordCount>
int TCoveringSearch<WordCount>::NextCell(const TPlacement& P) const {
    const int Lowest = Free.Lowest();
    if (Lowest < 0) return Lowest;
    int Best = Lowest, Fewest = CoversLeft(Lowest, std::numeric_limits<int>::max());
    if (Fewest == 0) return -1;
    for (int c : P.Cells)
        for (int n : Neighbours[size_t(c)]) {
            if (!Free.Has(n) || n == Best) continue;
            const int Count = CoversLeft(n, Fewest);
            if (Count == 0) return -1;
            if (Count < Fewest) {
                Fewest = Count;
                Best = n;
            }
        }
    return Best;
}

template <size_t WordCount>
int32_t TCoveringSearch<WordCount>::RuleValue(int Rule, const TPlacement& A, const TPlacement& B) const {
    const TBonusRule& R = F.Level.Rules[size_t(Rule)];
    switch (R.Kind) {
        case 1:
            return R.Points;
        case 2:
            return A.Score + B.Score;
        case 3:
        case 4:
        case 5: {
            return ZonePoints[size_t(R.Kind - 3)];
        }
        default:
            return 0;
    }
}

template <size_t WordCount>
void TCoveringSearch<WordCount>::FindPlacements(TKind& K) const {
    for (int32_t T : K.Chain) {
        const TFishkaType& FT = F.FishkaTypeOf(T);
        if (FT.Count <= 0) continue;
        const TFishkaPolygon& First = FT.Polygons[0];
        for (const auto& [A, c] : CellAtAnchor) {
            if (F.Fishes[size_t(F.Level.Cells[size_t(c)])].Shape != First.Shape) continue;
            TPlacement P;
            P.Type = T;
            P.X = A.first - int16_t(First.AnchorX);
            P.Y = A.second - int16_t(First.AnchorY);
            bool Fits = true;
            for (int p = 0; p < FT.Count && Fits; ++p) {
                const TFishkaPolygon& Poly = FT.Polygons[size_t(p)];
                const auto It = CellAtAnchor.find(
                    {int16_t(P.X + int16_t(Poly.AnchorX)), int16_t(P.Y + int16_t(Poly.AnchorY))});
                if (It == CellAtAnchor.end()) {
                    Fits = false;
                    break;
                }
                const int Cell = It->second;
                TPoints V;
                for (int k = 0; k < Poly.VertexCount && k < 4; ++k)
                    V.push_back({int16_t(P.X + Poly.Vertices[size_t(k)].X),
                                 int16_t(P.Y + Poly.Vertices[size_t(k)].Y)});
                Fits = !P.Set.Has(Cell) &&
                       F.Fishes[size_t(F.Level.Cells[size_t(Cell)])].Shape == Poly.Shape &&
                       FT.AllowsZone(F.Level.Zones[size_t(Cell)]) &&
                       F.PolygonMatches(V, Corners[size_t(Cell)]);
                P.Set.Set(Cell);
                P.Cells.push_back(Cell);
                P.Score += F.Level.FragScoreOf(F.Level.Zones[size_t(Cell)]);
            }
            if (!Fits) continue;
            std::sort(P.Cells.begin(), P.Cells.end());
            if (std::none_of(K.Placements.begin(), K.Placements.end(),
                             [&](const TPlacement& Q) { return Q.Cells == P.Cells; }))
                K.Placements.push_back(std::move(P));
        }
    }
}

template <size_t WordCount>
void TCoveringSearch<WordCount>::Prepare() {
    const TLevel& L = F.Level;
    CellCount = int(L.Cells.size());
    for (int c = 0; c < CellCount; ++c) {
        Corners.push_back(F.CellVertices(c));
        const TVertex A = F.CellAnchor(c);
        CellAtAnchor[{A.X, A.Y}] = c;
    }
    Neighbours.assign(size_t(CellCount), {});
    for (int i = 0; i < CellCount; ++i)
        for (int j = i + 1; j < CellCount; ++j) {
            int Shared = 0;
            for (const TVertex& U : Corners[size_t(i)])
                for (const TVertex& V : Corners[size_t(j)]) Shared += U.X == V.X && U.Y == V.Y;
            if (Shared >= 2) {
                Neighbours[size_t(i)].push_back(j);
                Neighbours[size_t(j)].push_back(i);
            }
        }
    for (int c = 0; c < CellCount; ++c) {
        const int32_t Z = L.Zones[size_t(c)];
        Frag += L.FragScoreOf(Z);
        if (Z >= 1 && Z <= 3) ZonePoints[size_t(Z - 1)] += L.FragScoreOf(Z);
    }

    // Type names are looked up once per chain: the pieces of a level share a few chains.
    auto InChain = [](const TKind& K, int32_t T) {
        return std::find(K.Chain.begin(), K.Chain.end(), T) != K.Chain.end();
    };
    for (size_t f = 0; f < F.Fishkas.size(); ++f) {
        const int32_t T = F.Fishkas[f].Type;
        auto It =
            std::find_if(Kinds.begin(), Kinds.end(), [&](const TKind& K) { return InChain(K, T); });
        if (It == Kinds.end()) {
            TKind K;
            K.Chain.push_back(T);
            for (int32_t U = F.FindFishkaType(F.FishkaTypeOf(T).NextName);
                 U >= 0 && !InChain(K, U) && K.Chain.size() < F.FishkaTypes.size();
                 U = F.FindFishkaType(F.FishkaTypeOf(U).NextName))
                K.Chain.push_back(U);
            It = Kinds.insert(Kinds.end(), std::move(K));
        }
        It->Pieces.push_back(int32_t(f));
    }
    for (TKind& K : Kinds) FindPlacements(K);

    const size_t N = Kinds.size();
    RuleOf.assign(N, std::vector<int>(N, -1));
    for (size_t r = 0; r < L.Rules.size(); ++r) {
        HasMultiple = HasMultiple || L.Rules[r].Kind == 6;
        for (size_t a = 0; a < N; ++a)
            for (size_t b = 0; b < N; ++b)
                if (RuleOf[a][b] < 0 && InChain(Kinds[a], L.Rules[r].TypeA) &&
                    InChain(Kinds[b], L.Rules[r].TypeB))
                    RuleOf[a][b] = RuleOf[b][a] = int(r);
    }

    // The bound of a kind: its best partners, one for each cell that can border it.
    for (size_t a = 0; a < N; ++a) {
        TKind& K = Kinds[a];
        size_t Sides = 0;
        int32_t MostScore = 0;
        for (const TPlacement& P : K.Placements) {
            std::vector<int> Outside;
            for (int c : P.Cells)
                for (int n : Neighbours[size_t(c)])
                    if (!P.Set.Has(n)) Outside.push_back(n);
            std::sort(Outside.begin(), Outside.end());
            Sides = std::max(Sides,
                             size_t(std::unique(Outside.begin(), Outside.end()) - Outside.begin()));
            MostScore = std::max(MostScore, P.Score);
        }
        std::vector<int32_t> Values;
        for (size_t b = 0; b < N; ++b) {
            const int Rule = RuleOf[a][b];
            if (Rule < 0) continue;
            int32_t Most = 0;
            if (L.Rules[size_t(Rule)].Kind == 6)
                Most = 2 * Frag;
            else if (L.Rules[size_t(Rule)].Kind == 2)
                for (const TPlacement& P : Kinds[b].Placements)
                    Most = std::max(Most, MostScore + P.Score);
            else if (!K.Placements.empty() && !Kinds[b].Placements.empty())
                Most = RuleValue(Rule, K.Placements[0], Kinds[b].Placements[0]);
            Values.insert(Values.end(), Kinds[b].Pieces.size() - (a == b ? 1 : 0), Most);
        }
        std::sort(Values.rbegin(), Values.rend());
        for (size_t v = 0; v < Values.size() && v < Sides; ++v) K.Bound += Values[v];
        K.Sides = int64_t(Sides);
        // What one bonus of each rule between this kind and a later one can give.
        for (size_t b = a; b < N; ++b) {
            const int Rule = RuleOf[a][b];
            if (Rule < 0) continue;
            const uint8_t Kind = L.Rules[size_t(Rule)].Kind;
            int64_t Most = 0;
            if (Kind == 2)
                for (const TPlacement& P : Kinds[b].Placements)
                    Most = std::max<int64_t>(Most, MostScore + P.Score);
            else if (Kind != 6 && !K.Placements.empty() && !Kinds[b].Placements.empty())
                Most = RuleValue(Rule, K.Placements[0], Kinds[b].Placements[0]);
            RulePairs.push_back({a, b, Most, Kind == 6});
        }
    }

    CoveringCell.assign(size_t(CellCount), {});
    for (size_t a = 0; a < N; ++a)
        for (size_t p = 0; p < Kinds[a].Placements.size(); ++p)
            for (int c : Kinds[a].Placements[p].Cells)
                CoveringCell[size_t(c)].push_back({int(a), int(p), Kinds[a].Placements[p].Set});

    SolutionAt.assign(size_t(CellCount), {-1, -1});
    for (size_t a = 0; a < N; ++a)
        for (int32_t f : Kinds[a].Pieces) {
            std::vector<int> Owned;
            for (int c = 0; c < CellCount; ++c)
                if (L.Owners[size_t(c)] == f) Owned.push_back(c);
            for (size_t p = 0; p < Kinds[a].Placements.size(); ++p)
                if (!Owned.empty() && Kinds[a].Placements[p].Cells == Owned)
                    for (int c : Owned) SolutionAt[size_t(c)] = {int(a), int(p)};
        }
}

template <size_t WordCount>
std::pair<int64_t, int> TCoveringSearch<WordCount>::Gain(int Kind, const TPlacement& P) const {
    // The pieces met so far; a piece has far fewer neighbours than the room here.
    std::array<int, 64> Met;
    size_t MetCount = 0;
    int64_t Points = 0;
    int Multiples = 0;
    for (int c : P.Cells)
        for (int n : Neighbours[size_t(c)]) {
            const int Other = CellPiece[size_t(n)];
            if (Other < 0 || std::find(Met.begin(), Met.begin() + long(MetCount), Other) !=
                                 Met.begin() + long(MetCount))
                continue;
            if (MetCount < Met.size()) Met[MetCount++] = Other;
            const auto [OtherKind, OtherPlacement] = Chosen[size_t(Other)];
            const int Rule = RuleOf[size_t(Kind)][size_t(OtherKind)];
            if (Rule < 0) continue;
            if (F.Level.Rules[size_t(Rule)].Kind == 6)
                ++Multiples;
            else
                Points +=
                    RuleValue(Rule, P, Kinds[size_t(OtherKind)].Placements[size_t(OtherPlacement)]);
        }
    return {Points, Multiples};
}

template <size_t WordCount>
void TCoveringSearch<WordCount>::Search(int Cell) {
    if (Free.Lowest() < 0) {
        if (Total() > Best) {
            Best = Total();
            BestChosen = Chosen;
            NodesToBest = Nodes;
        }
        if (FollowSolution) Stopped = true;
        return;
    }
    if (Bound() <= Best) return;

    // The list of each depth keeps its room from one visit to the next.
    std::vector<TTry>& Tries = TriesAt[Chosen.size()];
    Tries.clear();
    for (const auto& [k, p, Set] : CoveringCell[size_t(Cell)]) {
        if (Left[size_t(k)] == 0 || !Set.Within(Free)) continue;
        const auto [Points, Mult] = Gain(k, Kinds[size_t(k)].Placements[size_t(p)]);
        const std::array<int, 2> Here{k, p};
        Tries.push_back({k, p, Points, Mult, FollowSolution && SolutionAt[size_t(Cell)] == Here});
    }
    std::stable_sort(Tries.begin(), Tries.end(), [&](const TTry& A, const TTry& B) {
        if (A.Solution != B.Solution) return A.Solution;
        return A.Points + A.Multiples * 2 * Frag > B.Points + B.Multiples * 2 * Frag;
    });
    for (const TTry& T : Tries) {
        if (Nodes >= Budget) {
            Stopped = true;
            return;
        }
        ++Nodes;
        const TPlacement& P = Kinds[size_t(T.Kind)].Placements[size_t(T.Placement)];
        const int Index = int(Chosen.size());
        Chosen.push_back({T.Kind, T.Placement});
        for (int c : P.Cells) {
            Free.Clear(c);
            CellPiece[size_t(c)] = Index;
        }
        --Left[size_t(T.Kind)];
        Linear += T.Points;
        Multiples += T.Multiples;
        Open -= Kinds[size_t(T.Kind)].Bound;
        const int Next = NextCell(P);
        if (Next >= 0 || Free.Lowest() < 0) Search(Next);
        Open += Kinds[size_t(T.Kind)].Bound;
        Multiples -= T.Multiples;
        Linear -= T.Points;
        ++Left[size_t(T.Kind)];
        for (int c : P.Cells) {
            Free.Set(c);
            CellPiece[size_t(c)] = -1;
        }
        Chosen.pop_back();
        if (Stopped) return;
    }
}

template <size_t WordCount>
TCoveringFound TCoveringSearch<WordCount>::Run() {
    TCoveringFound Found;
    if (F.Level.Cells.empty() || F.Level.Cells.size() > WordCount * 64) return Found;
    Prepare();
    for (int c = 0; c < CellCount; ++c) Free.Set(c);
    CellPiece.assign(size_t(CellCount), -1);
    TriesAt.resize(F.Fishkas.size() + 1);
    for (const TKind& K : Kinds) {
        Left.push_back(int(K.Pieces.size()));
        Open += int64_t(K.Pieces.size()) * K.Bound;
    }
    Search(Free.Lowest());
    if (Stopped && Nodes < Budget) {
        FollowSolution = false;
        Stopped = false;
        Search(Free.Lowest());
    }
    Found.Nodes = Nodes;
    Found.NodesToBest = NodesToBest;
    Found.Exhausted = !Stopped;
    if (Best < 0) return Found;
    Found.Points = int32_t(Best);
    Found.Pieces = F.Fishkas;
    std::vector<size_t> Used(Kinds.size(), 0);
    for (const auto& [Kind, Placement] : BestChosen) {
        const TPlacement& P = Kinds[size_t(Kind)].Placements[size_t(Placement)];
        TFishka& Piece = Found.Pieces[size_t(Kinds[size_t(Kind)].Pieces[Used[size_t(Kind)]++])];
        Piece.Type = P.Type;
        Piece.X = P.X;
        Piece.Y = P.Y;
        Piece.State = 1;
    }
    return Found;
}

}  // namespace

TCoveringFound TDDForm::SearchBestCovering(int64_t NodeBudget) const {
    const size_t Cells = Level.Cells.size();
    if (Cells <= 64) return TCoveringSearch<1>(*this, NodeBudget).Run();
    if (Cells <= 128) return TCoveringSearch<2>(*this, NodeBudget).Run();
    if (Cells <= 192) return TCoveringSearch<3>(*this, NodeBudget).Run();
    return TCoveringSearch<MaxCells / 64>(*this, NodeBudget).Run();
}
