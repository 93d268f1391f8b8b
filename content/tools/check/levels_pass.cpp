// Every level started as the game starts it, with fixed seeds: the solution covers the
// board with pieces that lie on their cells, the rules asked for are drawn, the rank
// thresholds rise, a covering the game takes reaches rank 4, and the scatter finds room
// for every piece. Prints, level by level, the share of single cells among the pieces,
// the multi-cell pieces of a start and how often rank 4 was shown within reach.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "check.h"
#include "platform/vcl/errors.h"

namespace {

// Faults of one level, each with the seeds that showed it.
using TFaults = std::map<std::string, std::vector<uint32_t>>;

// Placements the checker's covering search may try on one start: far beyond the level
// start's own, and still a few tenths of a second on the largest board.
constexpr int64_t CheckerSearchBudget = 400000;

// What the starts of one level came to.
struct TLevelFigures {
    int64_t Pieces = 0, SingleCells = 0, Big = 0;  // Big: of 4 cells or more
    int Starts = 0, Reachable = 0, Exhausted = 0;
    int BeyondSolution = 0;  // starts whose solution does not reach rank 4 itself
    int AtBest = 0;          // starts whose rank 4 is the best covering the checker found
};

void AddFault(TFaults& Faults, const std::string& What, uint32_t Seed) {
    std::vector<uint32_t>& SeedList = Faults[What];
    if (SeedList.empty() || SeedList.back() != Seed) SeedList.push_back(Seed);
}

// Pairs of level cells that share an edge.
std::vector<std::pair<int, int>> NeighbourCells(const TDDForm& F) {
    std::vector<std::pair<int, int>> Pairs;
    for (size_t i = 0; i < F.Level.Cells.size(); ++i)
        for (size_t j = i + 1; j < F.Level.Cells.size(); ++j) {
            int Shared = 0;
            for (const TVertex& U : F.CellVertices(int(i)))
                for (const TVertex& V : F.CellVertices(int(j))) Shared += U.X == V.X && U.Y == V.Y;
            if (Shared >= 2) Pairs.push_back({int(i), int(j)});
        }
    return Pairs;
}

// The generator tries a type with its position on each cell anchor of the empty board.
bool GeneratorCanPlace(TDDForm& F, int32_t Type) {
    F.Fishkas = {TFishka{0, 0, Type, -1, 0}};
    for (size_t c = 0; c < F.Level.Cells.size(); ++c) {
        const TVertex A = F.CellAnchor(int(c));
        F.Fishkas[0].X = A.X;
        F.Fishkas[0].Y = A.Y;
        if (F.CanPutOnLevel(0)) return true;
    }
    return false;
}

void CheckWeightedFamilies(TChecker& C, const std::string& File) {
    TDDForm& F = C.Form;
    std::vector<int32_t> Done;
    for (size_t i = 0; i < F.Level.FishkaList.size(); ++i) {
        const int32_t T = F.Level.FishkaList[i];
        if (F.Level.FishkaWeights[i] <= 0 ||
            std::any_of(Done.begin(), Done.end(), [&](int32_t D) { return F.IsRotationOf(D, T); }))
            continue;
        Done.push_back(T);
        bool Any = false;
        for (size_t k = 0; k < F.Level.FishkaList.size() && !Any; ++k)
            Any = F.IsRotationOf(T, F.Level.FishkaList[k]) &&
                  GeneratorCanPlace(F, F.Level.FishkaList[k]);
        if (!Any)
            C.Report.Fail(File, "no turn of " + F.FishkaTypeOf(T).Name +
                                    " fits at a cell anchor: the solution never uses it");
    }
    F.Fishkas.clear();
}

void CheckSolution(TDDForm& F, const std::vector<std::pair<int, int>>& Neighbours, TFaults& Faults,
                   uint32_t Seed) {
    auto Fault = [&](const std::string& What) { AddFault(Faults, What, Seed); };
    if (!F.IsLevelFilled()) Fault("the solution leaves cells free");
    int32_t Weighted = 0;
    for (size_t f = 0; f < F.Fishkas.size(); ++f) {
        const int32_t Fishka = int32_t(f);
        TFishka& P = F.Fishkas[f];
        for (size_t i = 0; i < F.Level.FishkaList.size(); ++i)
            if (F.Level.FishkaList[i] == P.Type && F.Level.FishkaWeights[i] > 0) {
                ++Weighted;
                break;
            }
        if (P.State != 1) {
            Fault("a piece of the solution is left loose");
            continue;
        }
        std::vector<int> Owned;
        for (size_t c = 0; c < F.Level.Owners.size(); ++c)
            if (F.Level.Owners[c] == Fishka) Owned.push_back(int(c));
        for (int c : Owned) F.Level.Owners[size_t(c)] = -1;
        TVertex Snapped;
        std::vector<int> Cells;
        const bool Fits = F.CanPutOnLevel(Fishka, Snapped, Cells);
        std::sort(Cells.begin(), Cells.end());
        if (!Fits || Cells != Owned)
            Fault("a piece of the solution does not lie on the cells it owns");
        else if (Snapped.X != P.X || Snapped.Y != P.Y)
            Fault("a piece of the solution lies off its snapped position");
        for (int c : Owned) F.Level.Owners[size_t(c)] = Fishka;
    }
    for (const auto& [A, B] : Neighbours) {
        const int32_t OA = F.Level.Owners[size_t(A)], OB = F.Level.Owners[size_t(B)];
        if (OA >= 0 && OB >= 0 && OA != OB && !F.FishkasAdjacent(OA, OB))
            Fault("pieces on neighbouring cells are not adjacent");
    }
    if (Weighted < 2) Fault("fewer than two pieces come from the weighted list");
    if (F.Level.Rules.size() != F.Level.RuleCount)
        Fault(std::to_string(F.Level.Rules.size()) + " of " + std::to_string(F.Level.RuleCount) +
              " rules drawn");
    for (size_t r = 0; r < F.Level.Rules.size() && r < F.RulePairs.size(); ++r)
        if (F.FishkasAdjacent(F.RulePairs[r][0], F.RulePairs[r][1]) !=
            (r < F.Level.AdjacentRuleCount))
            Fault("rule " + std::to_string(r + 1) + " comes from a pair that touches wrongly");
}

void CountPieces(const TDDForm& F, TLevelFigures& Figures) {
    for (const TFishka& P : F.Fishkas) {
        ++Figures.Pieces;
        Figures.SingleCells += F.FishkaTypeOf(P.Type).Count == 1;
        Figures.Big += F.FishkaTypeOf(P.Type).Count >= 4;
    }
}

// The points of a covering laid through the game's own placement and rules; -1 when the
// game does not take it. The solution is back on the board afterwards.
int32_t PointsOfCovering(TDDForm& F, const TFishkaArray& Covering) {
    const TFishkaArray Solution = F.Fishkas;
    const TIntegers Owners = F.Level.Owners;
    F.Fishkas = Covering;
    F.Level.Owners.assign(Owners.size(), -1);
    bool Taken = Covering.size() == Solution.size();
    for (size_t f = 0; f < F.Fishkas.size() && Taken; ++f) Taken = F.PutOnLevelHere(int32_t(f));
    int32_t Points = -1;
    if (Taken && F.IsLevelFilled()) {
        F.Level.Bonuses.clear();
        F.CheckBonusRules();
        Points = F.Level.FragPoints + F.Level.BonusPoints;
    }
    F.Level.Bonuses.clear();
    for (TBonusRule& R : F.Level.Rules) R.Count = 0;
    F.SurfEngine.Effects.clear();
    F.Fishkas = Solution;
    F.Level.Owners = Owners;
    return Points;
}

void CheckRanks(TDDForm& F, TFaults& Faults, uint32_t Seed, TLevelFigures& Figures) {
    const auto& R = F.Level.Rangs;
    if (!(R[0] < R[1] && R[1] < R[2] && R[2] < R[3]))
        AddFault(Faults, "rank thresholds do not rise", Seed);
    const TCoveringFound Found = F.SearchBestCovering(CheckerSearchBudget);
    ++Figures.Starts;
    Figures.Exhausted += Found.Exhausted;
    if (Found.Points < 0) {
        AddFault(Faults, "the covering search found no covering", Seed);
        return;
    }
    const int32_t Points = PointsOfCovering(F, Found.Pieces);
    if (Points != Found.Points)
        AddFault(Faults, "the covering search counts its best board otherwise than the game", Seed);
    Figures.BeyondSolution += R[3] > PointsOfCovering(F, F.Fishkas);
    Figures.AtBest += R[3] == Points;
    if (R[3] <= Points)
        ++Figures.Reachable;
    else
        AddFault(Faults, "rank 4 is above the best covering found", Seed);
}

void PrintFigures(const std::string& Name, const TLevelFigures& L) {
    const double Starts = L.Starts ? L.Starts : 1;
    std::printf(
        "%-12s single cells %5.1f%%, multi-cell pieces %5.1f (%4.1f of 4 cells or more), "
        "rank 4 reached %d/%d (search complete %d, beyond the solution %d, at the best found "
        "%d)\n",
        Name.c_str(), L.Pieces ? 100.0 * double(L.SingleCells) / double(L.Pieces) : 0.0,
        double(L.Pieces - L.SingleCells) / Starts, double(L.Big) / Starts, L.Reachable, L.Starts,
        L.Exhausted, L.BeyondSolution, L.AtBest);
}

void CheckScatter(const TChecker& C, TFaults& Faults, uint32_t Seed) {
    const TDDForm& F = C.Form;
    auto Fault = [&](const std::string& What) { AddFault(Faults, What, Seed); };
    for (int32_t Owner : F.Level.Owners)
        if (Owner != -1) Fault("a cell is owned after the scatter");
    const TRect& Area = F.ScatterRect;
    for (size_t f = 0; f < F.Fishkas.size(); ++f) {
        const TFishka& P = F.Fishkas[f];
        if (P.State != -1) Fault("a piece is on the board after the scatter");
        if (!F.LooseFishkaFits(int32_t(f)))
            Fault("a scattered piece overlaps another, the board or the panel");
        const TImageRows* Image = C.Picture(F.FishkaTypeOf(P.Type).Image);
        const int32_t W = Image ? Image->Width : 0, H = Image ? Image->Height : 0;
        if (P.X < Area.Left || P.Y < Area.Top || P.X + W > Area.Right || P.Y + H > Area.Bottom)
            Fault("a scattered piece's picture leaves the scatter area");
    }
}

void CheckLevel(TChecker& C, const std::string& File, const std::string& PreviewDir,
                TLevelFigures& Figures) {
    TDDForm& F = C.Form;
    TFaults Faults;
    std::vector<std::pair<int, int>> Neighbours;
    for (uint32_t Seed = 1; Seed <= C.Seeds; ++Seed) {
        try {
            F.LoadLevelFile(File);
        } catch (const Exception& E) {
            C.Report.Fail(File, std::string("the game cannot read it: ") + E.what());
            return;
        }
        if (Seed == 1) {
            Neighbours = NeighbourCells(F);
            CheckWeightedFamilies(C, File);
        }
        // The steps of the level start, with a look at each.
        F.Rnd = TRandom(Seed);
        F.Fishkas.clear();
        F.GenerateSolution();
        CheckSolution(F, Neighbours, Faults, Seed);
        CountPieces(F, Figures);
        if (Seed == 1 && !PreviewDir.empty())
            DrawGamePreview(
                C, F.Fishkas,
                PreviewDir + "/" + std::filesystem::path(File).stem().string() + ".png");
        F.MeasureRankThresholds();
        CheckRanks(F, Faults, Seed, Figures);
        F.Level.Rang = 1;
        F.Level.FragPoints = F.Level.BonusPoints = 0;
        F.ScatterFishkas();
        CheckScatter(C, Faults, Seed);
    }
    for (const auto& [What, SeedList] : Faults) {
        std::string Which;
        for (uint32_t S : SeedList) Which += (Which.empty() ? "" : " ") + std::to_string(S);
        C.Report.Fail(File, What + " (seeds " + Which + ")");
    }
}

}  // namespace

// The puzzle deepens along the map: few single cells over all levels, and no card beyond
// the first row with fewer multi-cell pieces than a grid neighbour nearer the start card.
void CheckDepth(TChecker& C, const std::map<std::string, TLevelFigures>& ByFile,
                const TLevelFigures& All) {
    if (All.Pieces > 0 && 4 * All.SingleCells > All.Pieces)
        C.Report.Fail(C.ArchiveName, "more than a quarter of all pieces are single cells");
    const TGame& G = C.Form.Game;
    const int W = G.MapWidth, N = int(G.Cards.size());
    if (W == 0 || G.Accessible.empty()) return;
    const int Start = G.Accessible.front();
    auto Distance = [&](int i) {
        return std::abs(i % W - Start % W) + std::abs(i / W - Start / W);
    };
    auto Multi = [&](int i) {
        const auto It = ByFile.find(G.Cards[size_t(i)].FileName);
        if (It == ByFile.end() || It->second.Starts == 0) return -1.0;
        return double(It->second.Pieces - It->second.SingleCells) / It->second.Starts;
    };
    for (int i = W; i < N; ++i)
        for (int j : {i - W, i % W > 0 ? i - 1 : -1, i % W + 1 < W ? i + 1 : -1, i + W}) {
            if (j < 0 || j >= N || Distance(j) >= Distance(i) || Multi(i) < 0 || Multi(j) < 0)
                continue;
            if (Multi(i) < Multi(j))
                C.Report.Fail(G.Cards[size_t(i)].FileName,
                              "fewer multi-cell pieces than " + G.Cards[size_t(j)].FileName +
                                  ", a neighbour nearer the start card");
        }
}

void CheckLevels(TChecker& C, const std::string& PreviewDir) {
    if (!PreviewDir.empty()) std::filesystem::create_directories(PreviewDir);
    std::map<std::string, TLevelFigures> ByFile;
    TLevelFigures All;
    std::vector<std::string> Files;
    for (const TLevelCard& Card : C.Form.Game.Cards) Files.push_back(Card.FileName);
    std::sort(Files.begin(), Files.end());  // in the order the level list makes them
    for (const std::string& File : Files) {
        if (C.Form.LevelFolder->IndexOf(File) < 0) continue;
        TLevelFigures Figures;
        CheckLevel(C, File, PreviewDir, Figures);
        PrintFigures(C.Form.Level.Name, Figures);
        ByFile[File] = Figures;
        All.Pieces += Figures.Pieces;
        All.SingleCells += Figures.SingleCells;
        All.Big += Figures.Big;
        All.Starts += Figures.Starts;
        All.Reachable += Figures.Reachable;
        All.Exhausted += Figures.Exhausted;
        All.BeyondSolution += Figures.BeyondSolution;
        All.AtBest += Figures.AtBest;
    }
    PrintFigures("all levels", All);
    CheckDepth(C, ByFile, All);
}
