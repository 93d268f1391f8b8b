// The start of a level: a random first-fit solution, its bonus rules, the rank
// thresholds measured on it.
#include <algorithm>

#include "archive/helpers.h"
#include "shell/dd_form.h"

namespace {

// A pair is worth drawing by the size of its first piece: single cells never.
int32_t PairWeight(int32_t PolygonCount) {
    if (PolygonCount == 1) return 0;
    return PolygonCount == 2 ? 10 : 50;
}

struct TCandidatePairs {
    TIntegers First, Second, Weights;
};

}  // namespace

// While the level start shows its loading bar, the bar shows the covered share of the
// board; it is drawn again only when it gains a segment.
bool TDDForm::IsLevelFilled() {
    if (!Display.LoadingProgressOn) {
        for (int32_t Owner : Level.Owners)
            if (Owner == -1) return false;
        return true;
    }
    const int32_t Cells = int32_t(Level.Owners.size());
    const int32_t Free = int32_t(std::count(Level.Owners.begin(), Level.Owners.end(), -1));
    SurfEngine.AdvanceProgress(Cells - Free, Cells);
    return Free == 0;
}

bool TDDForm::ZoneExists(uint8_t Zone) const {
    for (int32_t Z : Level.Zones)
        if (Z == Zone) return true;
    return false;
}

bool TDDForm::PairHasBonusRule(int32_t A, int32_t B) const {
    const int32_t TA = Fishkas.at(size_t(A)).Type;
    const int32_t TB = Fishkas.at(size_t(B)).Type;
    for (const TBonusRule& R : Level.Rules)
        if ((IsRotationOf(TA, R.TypeA) && IsRotationOf(TB, R.TypeB)) ||
            (IsRotationOf(TB, R.TypeA) && IsRotationOf(TA, R.TypeB)))
            return true;
    return false;
}

void TDDForm::GenerateSolution() {
    TIntegers Weighted, Weights, Plain;
    for (size_t i = 0; i < Level.FishkaList.size(); ++i) {
        const int32_t W = i < Level.FishkaWeights.size() ? Level.FishkaWeights[i] : 0;
        if (W > 0) {
            Weighted.push_back(Level.FishkaList[i]);
            Weights.push_back(W);
        } else {
            Plain.push_back(Level.FishkaList[i]);
        }
    }
    if (Weighted.empty() && Plain.empty()) return;

    const TCellLookup& Cells = LevelCells();
    std::vector<TVertex> Anchors;
    for (size_t c = 0; c < Cells.Size(); ++c) Anchors.push_back(CellAnchor(int(c)));

    int32_t FromWeighted = -1;  // pieces placed when the weighted list ran empty
    int32_t Placed = 0;
    bool Stuck = false;
    while (!IsLevelFilled() && !Stuck) {
        const int32_t F = int32_t(Fishkas.size());
        Fishkas.push_back(TFishka{});
        for (;;) {
            const bool UseWeighted = !Weighted.empty();
            if (!UseWeighted && Plain.empty()) {
                Stuck = true;
                break;
            }
            const size_t Index = UseWeighted ? size_t(WeightedRandom(Weights, Rnd))
                                             : size_t(Rnd.Random(int(Plain.size())));
            TFishka& Piece = Fishkas[size_t(F)];
            Piece = TFishka{0, 0, UseWeighted ? Weighted[Index] : Plain[Index], -1, 0};

            // First fit in cell order, with the piece's position on each cell anchor.
            const TFishkaType& T = FishkaTypeOf(Piece.Type);
            bool Fits = false;
            if (T.Count > 0) {
                TFishkaFit Fit;
                for (size_t c = 0; c < Anchors.size() && !Fits; ++c) {
                    Piece.X = Anchors[c].X;
                    Piece.Y = Anchors[c].Y;
                    if (FitFishka(Cells, T, Piece.X, Piece.Y, Fit)) {
                        // The anchor may sit a few pixels off the piece's own corner:
                        // the snapped place is where it truly lies on the cells.
                        Piece.X = Fit.Snapped.X;
                        Piece.Y = Fit.Snapped.Y;
                        Piece.State = 1;
                        for (int p = 0; p < Fit.Count; ++p)
                            Level.Owners[size_t(Fit.Cells[size_t(p)])] = F;
                        Fits = true;
                    }
                }
            }
            if (Fits) {
                ++Placed;
                break;
            }
            if (UseWeighted) {
                Weighted.erase(Weighted.begin() + long(Index));
                Weights.erase(Weights.begin() + long(Index));
                if (Weighted.empty()) FromWeighted = Placed;
            } else {
                Plain.erase(Plain.begin() + long(Index));
            }
        }
    }
    if (Stuck) {  // the board cannot be covered: no rules, and none left from a former level
        Level.Rules.clear();
        RulePairs.clear();
        return;
    }
    // Weighted types that fill the whole board never run out: then every piece is theirs.
    const int32_t P = FromWeighted >= 0 ? FromWeighted : Placed;

    Level.Rules.clear();
    RulePairs.clear();
    TCandidatePairs Pairs;
    for (int32_t i = 0; i + 1 < P; ++i)
        for (int32_t j = i + 1; j < P; ++j) {
            Pairs.First.push_back(i);
            Pairs.Second.push_back(j);
            Pairs.Weights.push_back(PairWeight(FishkaTypeOf(Fishkas[size_t(i)].Type).Count));
        }

    // One draw loop: a pair leaves the candidates whether it is taken or not; the last
    // candidate is never drawn, and then no later loop draws either.
    bool Exhausted = false;
    auto DrawRules = [&](int Count, bool Adjacent) {
        for (int r = 0; r < Count && !Exhausted; ++r) {
            for (;;) {
                if (Pairs.First.size() <= 1) {
                    Exhausted = true;
                    break;
                }
                const size_t k = size_t(WeightedRandom(Pairs.Weights, Rnd));
                if (k >= Pairs.First.size()) {  // only single-cell pairs are left
                    Exhausted = true;
                    break;
                }
                const int32_t A = Pairs.First[k], B = Pairs.Second[k];
                Pairs.First.erase(Pairs.First.begin() + long(k));
                Pairs.Second.erase(Pairs.Second.begin() + long(k));
                Pairs.Weights.erase(Pairs.Weights.begin() + long(k));
                if (FishkasAdjacent(A, B) == Adjacent && !PairHasBonusRule(A, B)) {
                    TBonusRule R;
                    R.TypeA = Fishkas[size_t(A)].Type;
                    R.TypeB = Fishkas[size_t(B)].Type;
                    R.Points = RulePoints;
                    R.Kind = uint8_t(Rnd.Random(6) + 1);
                    if (R.Kind >= 3 && R.Kind <= 5 && !ZoneExists(uint8_t(R.Kind - 2))) R.Kind = 6;
                    Level.Rules.push_back(R);
                    RulePairs.push_back({A, B});
                    break;
                }
            }
        }
    };
    DrawRules(Level.AdjacentRuleCount, true);
    DrawRules(int(Level.RuleCount) - int(Level.AdjacentRuleCount), false);

    for (TBonusRule& R : Level.Rules) {
        R.Count = 0;
        R.Caption = R.Kind >= 1 && R.Kind <= RuleKinds ? Game.RuleCaptions[R.Kind - 1] : "";
    }
}
