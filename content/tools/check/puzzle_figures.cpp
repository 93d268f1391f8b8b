// What one start of a level is as a puzzle, found independently of the game's own rank
// search: every way the start's pieces can lie on the empty board, how many coverings they
// make, how often a player who lays the multi-cell pieces at random and then fills up
// completes the board, and where the points of a board come from.
#include <algorithm>
#include <random>

#include "check.h"

namespace {

bool InChain(const TDDForm& F, int32_t First, int32_t T) { return F.IsRotationOf(First, T); }

// Every exact place of every turn of the chain on the empty board: the first polygon's
// anchor on a cell anchor of its shape, then the game's own fitting.
std::vector<TLaying> LayingsOf(TDDForm& F, int32_t First) {
    std::vector<int32_t> Chain{First};
    for (int32_t U = F.FindFishkaType(F.FishkaTypeOf(First).NextName);
         U >= 0 && U != First && Chain.size() < F.FishkaTypes.size();
         U = F.FindFishkaType(F.FishkaTypeOf(U).NextName))
        Chain.push_back(U);
    std::vector<TLaying> Out;
    const TFishkaArray Pieces = F.Fishkas;
    const TIntegers Owners = F.Level.Owners;
    F.Level.Owners.assign(Owners.size(), -1);
    for (int32_t T : Chain) {
        const TFishkaType& FT = F.FishkaTypeOf(T);
        if (FT.Count <= 0) continue;
        const TFishkaPolygon& P0 = FT.Polygons[0];
        for (size_t c = 0; c < F.Level.Cells.size(); ++c) {
            const TVertex A = F.CellAnchor(int(c));
            F.Fishkas = {TFishka{A.X - int16_t(P0.AnchorX), A.Y - int16_t(P0.AnchorY), T, -1, 0}};
            TVertex Snapped;
            std::vector<int> Cells;
            if (!F.CanPutOnLevel(0, Snapped, Cells)) continue;
            std::sort(Cells.begin(), Cells.end());
            if (std::adjacent_find(Cells.begin(), Cells.end()) != Cells.end()) continue;
            if (std::none_of(Out.begin(), Out.end(),
                             [&](const TLaying& L) { return L.Cells == Cells; }))
                Out.push_back({T, Snapped.X, Snapped.Y, Cells});
        }
    }
    F.Fishkas = Pieces;
    F.Level.Owners = Owners;
    return Out;
}

// The pieces of the start grouped by rotation chain, with their places.
std::vector<TPieceKind> KindsOf(TDDForm& F) {
    std::vector<TPieceKind> Kinds;
    for (size_t f = 0; f < F.Fishkas.size(); ++f) {
        const int32_t T = F.Fishkas[f].Type;
        auto It = std::find_if(Kinds.begin(), Kinds.end(),
                               [&](const TPieceKind& K) { return InChain(F, K.First, T); });
        if (It == Kinds.end()) {
            It = Kinds.insert(Kinds.end(), TPieceKind{});
            It->First = T;
            It->Cells = F.FishkaTypeOf(T).Count;
            It->Layings = LayingsOf(F, T);
            It->ByLowest.assign(F.Level.Cells.size(), {});
            for (size_t l = 0; l < It->Layings.size(); ++l)
                It->ByLowest[size_t(It->Layings[l].Cells.front())].push_back(int(l));
        }
        It->Pieces.push_back(int32_t(f));
    }
    return Kinds;
}

class TCoveringCount {
public:
    TCoveringCount(const std::vector<TPieceKind>& Kinds, size_t Cells, int64_t Cap)
        : Kinds(Kinds), Free(Cells, true), Cap(Cap) {
        for (const TPieceKind& K : Kinds) Left.push_back(int(K.Pieces.size()));
    }
    int64_t Run() {
        Count(0);
        return Found;
    }

private:
    const std::vector<TPieceKind>& Kinds;
    std::vector<bool> Free;
    std::vector<int> Left;
    const int64_t Cap;
    int64_t Found = 0;

    void Count(size_t From) {
        while (From < Free.size() && !Free[From]) ++From;
        if (From == Free.size()) {
            ++Found;
            return;
        }
        for (size_t k = 0; k < Kinds.size() && Found < Cap; ++k) {
            if (Left[k] == 0) continue;
            for (int l : Kinds[k].ByLowest[From]) {
                const TLaying& L = Kinds[k].Layings[size_t(l)];
                if (!std::all_of(L.Cells.begin(), L.Cells.end(),
                                 [&](int c) { return Free[size_t(c)]; }))
                    continue;
                for (int c : L.Cells) Free[size_t(c)] = false;
                --Left[k];
                Count(From + 1);
                ++Left[k];
                for (int c : L.Cells) Free[size_t(c)] = true;
                if (Found >= Cap) return;
            }
        }
    }
};

}  // namespace

std::vector<TPieceKind> PieceKindsOfStart(TDDForm& F) { return KindsOf(F); }

int64_t CountCoverings(const TDDForm& F, const std::vector<TPieceKind>& Kinds, int64_t Cap) {
    return TCoveringCount(Kinds, F.Level.Cells.size(), Cap).Run();
}

// The player takes the multi-cell pieces in a random order and lays each at a random free
// place that takes it (or leaves it loose), then asks the game to fill up.
bool RandomPlayerCompletes(TDDForm& F, const std::vector<TPieceKind>& Kinds, uint32_t Seed) {
    std::mt19937 Rng(Seed);
    std::vector<std::pair<size_t, int32_t>> Order;  // kind, piece
    for (size_t k = 0; k < Kinds.size(); ++k)
        if (Kinds[k].Cells > 1)
            for (int32_t f : Kinds[k].Pieces) Order.push_back({k, f});
    std::shuffle(Order.begin(), Order.end(), Rng);
    const TFishkaArray Pieces = F.Fishkas;
    const TIntegers Owners = F.Level.Owners;
    F.Level.Owners.assign(Owners.size(), -1);
    for (TFishka& P : F.Fishkas) P.State = -1;
    bool AllLaid = true;
    std::vector<int> Fits;
    for (const auto& [k, f] : Order) {
        Fits.clear();
        const std::vector<TLaying>& Layings = Kinds[k].Layings;
        for (size_t l = 0; l < Layings.size(); ++l)
            if (std::all_of(Layings[l].Cells.begin(), Layings[l].Cells.end(),
                            [&](int c) { return F.Level.Owners[size_t(c)] == -1; }))
                Fits.push_back(int(l));
        if (Fits.empty()) {
            AllLaid = false;
            break;
        }
        const TLaying& L = Layings[size_t(Fits[Rng() % Fits.size()])];
        TFishka& P = F.Fishkas[size_t(f)];
        P.Type = L.Type;
        P.X = L.X;
        P.Y = L.Y;
        P.State = 1;
        for (int c : L.Cells) F.Level.Owners[size_t(c)] = f;
    }
    const bool Done = AllLaid && (F.IsLevelFilled() || F.CanFillUp());
    F.Fishkas = Pieces;
    F.Level.Owners = Owners;
    return Done;
}

// What each rule gives the board lying on the level now, with the bonuses it earns.
std::vector<int32_t> PointsByRule(const TDDForm& F) {
    std::vector<int32_t> ByRule(F.Level.Rules.size(), 0);
    std::vector<int> Multiples(F.Level.Rules.size(), 0);
    int N6 = 0;
    for (const TActiveBonus& B : F.Level.Bonuses) {
        if (B.Rule < 0 || size_t(B.Rule) >= ByRule.size()) continue;
        const TBonusRule& R = F.Level.Rules[size_t(B.Rule)];
        int32_t& Sum = ByRule[size_t(B.Rule)];
        switch (R.Kind) {
            case 1:
                Sum += R.Points;
                break;
            case 2:
                for (size_t c = 0; c < F.Level.Owners.size(); ++c)
                    if (F.Level.Owners[c] == B.Fishka1 || F.Level.Owners[c] == B.Fishka2)
                        Sum += F.Level.FragScoreOf(F.Level.Zones[c]);
                break;
            case 3:
            case 4:
            case 5:
                for (size_t c = 0; c < F.Level.Owners.size(); ++c)
                    if (F.Level.Owners[c] != -1 && F.Level.Zones[c] == R.Kind - 2)
                        Sum += F.Level.FragScoreOf(F.Level.Zones[c]);
                break;
            case 6:
                ++Multiples[size_t(B.Rule)];
                ++N6;
                break;
            default:
                break;
        }
    }
    // The multiplier's points are shared by its bonuses: a rule gives what its own remove.
    for (size_t r = 0; r < ByRule.size(); ++r)
        if (Multiples[r] > 0) {
            const int Rest = N6 - Multiples[r];
            ByRule[r] += 2 * (1 + N6) * F.Level.FragPoints -
                         (Rest > 0 ? 2 * (1 + Rest) * F.Level.FragPoints : 0);
        }
    return ByRule;
}
