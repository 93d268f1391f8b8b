// Every level started as the game starts it, with fixed seeds: the solution covers the
// board with pieces that lie on their cells, the rules asked for are drawn, the rank
// thresholds rise, rank 4 is the best board the pieces make, and the scatter finds room
// for every piece. Prints, level by level, what kind of puzzle the starts make: how much
// of the board big pieces cover, how the zones bind them, where the best board's points
// come from, how often a random player completes it and how many coverings there are.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "check.h"
#include "platform/vcl/errors.h"

namespace {

// Faults of one level, each with the seeds that showed it.
using TFaults = std::map<std::string, std::vector<uint32_t>>;

// The checker's covering search runs until every covering is looked at or ruled out, which
// proves its board the best one; a start that needs more placements than this fails.
constexpr int64_t CheckerSearchBudget = 5000000;
// Random players per start, and the count of coverings at which counting stops.
constexpr int RandomPlayers = 5000;
constexpr int64_t CoveringCap = 1000000;

// What the starts of one level came to.
struct TLevelFigures {
    int64_t Pieces = 0, SingleCells = 0, Big = 0;  // Big: of 4 cells or more
    int64_t Cells = 0, BigCells = 0;               // cells, and those under big pieces
    int64_t Multi = 0, Restricted = 0;   // multi-cell pieces; those some zone of the board bars
    int64_t Rules = 0, Multipliers = 0;  // rules drawn; of the kind that multiplies the board
    int64_t Plays = 0, Completed = 0;    // random players, and those who covered the board
    int Starts = 0, Reachable = 0, Exhausted = 0;
    int BeyondSolution = 0;            // starts whose solution does not reach rank 4 itself
    int AtBest = 0;                    // starts whose rank 4 is the best board
    int Unplaceable = 0;               // listed types the generator can place nowhere
    int64_t MostToBest = 0;            // placements the exact search took to reach the best board
    std::vector<double> LargestShare;  // by start: the best board's share from its best rule
    std::vector<int64_t> Coverings;    // by start
    std::vector<std::array<int32_t, 4>> Board;  // shape, zone and anchor of every cell, moved
                                                // so that the least anchor is (0, 0)
};

std::vector<std::array<int32_t, 4>> BoardOf(const TDDForm& F) {
    std::vector<std::array<int32_t, 4>> Board;
    int32_t X0 = std::numeric_limits<int32_t>::max(), Y0 = X0;
    for (size_t c = 0; c < F.Level.Cells.size(); ++c) {
        X0 = std::min<int32_t>(X0, F.CellAnchor(int(c)).X);
        Y0 = std::min<int32_t>(Y0, F.CellAnchor(int(c)).Y);
    }
    for (size_t c = 0; c < F.Level.Cells.size(); ++c) {
        const TVertex A = F.CellAnchor(int(c));
        Board.push_back(
            {F.Fishes[size_t(F.Level.Cells[c])].Shape, F.Level.Zones[c], A.X - X0, A.Y - Y0});
    }
    std::sort(Board.begin(), Board.end());
    return Board;
}

double Share(int64_t Part, int64_t Whole) { return Whole > 0 ? double(Part) / double(Whole) : 0; }

// Whether Done of Plays random players complete a level clearly more than Ratio times as
// often as DoneBefore of PlaysBefore complete the one before: of the completions of both,
// the later level's share would come as high or higher in less than one case in a hundred
// if it were only Ratio times as easy. A handful of completions on either side decides
// nothing.
bool ClearlyMoreOften(int64_t Done, int64_t Plays, int64_t DoneBefore, int64_t PlaysBefore,
                      double Ratio) {
    const int64_t N = Done + DoneBefore;
    if (N == 0 || Plays == 0 || PlaysBefore == 0) return false;
    const double Q = Ratio * double(Plays) / (Ratio * double(Plays) + double(PlaysBefore));
    if (Q >= 1) return false;
    double Tail = 0;
    for (int64_t k = Done; k <= N; ++k)
        Tail += std::exp(std::lgamma(double(N + 1)) - std::lgamma(double(k + 1)) -
                         std::lgamma(double(N - k + 1)) + double(k) * std::log(Q) +
                         double(N - k) * std::log1p(-Q));
    return Tail < 0.01;
}

template <typename T>
double Median(std::vector<T> V) {
    if (V.empty()) return 0;
    std::sort(V.begin(), V.end());
    return V.size() % 2 ? double(V[V.size() / 2])
                        : (double(V[V.size() / 2 - 1]) + double(V[V.size() / 2])) / 2;
}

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

// Every turn a level weights must be one the generator can lay somewhere on its board.
void CheckWeightedFamilies(TChecker& C, const std::string& File, TLevelFigures& Figures) {
    TDDForm& F = C.Form;
    for (size_t i = 0; i < F.Level.FishkaList.size(); ++i) {
        const int32_t T = F.Level.FishkaList[i];
        if (F.Level.FishkaWeights[i] <= 0 || GeneratorCanPlace(F, T)) continue;
        ++Figures.Unplaceable;
        C.Report.Fail(File, "the turn " + F.FishkaTypeOf(T).Name +
                                " fits at no cell anchor: the solution never uses it");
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
        const TFishkaType& T = F.FishkaTypeOf(P.Type);
        ++Figures.Pieces;
        Figures.SingleCells += T.Count == 1;
        Figures.Big += T.Count >= 4;
        Figures.Cells += T.Count;
        Figures.BigCells += T.Count >= 4 ? T.Count : 0;
        if (T.Count < 2) continue;
        ++Figures.Multi;
        for (uint8_t Z = 1; Z <= 3; ++Z)
            if (F.ZoneExists(Z) && !T.AllowsZone(Z)) {
                ++Figures.Restricted;
                break;
            }
    }
    for (const TBonusRule& R : F.Level.Rules) {
        ++Figures.Rules;
        Figures.Multipliers += R.Kind == 6;
    }
}

// A start as a puzzle: its coverings, and how often random players complete it.
void PlayAtRandom(TDDForm& F, uint32_t Seed, TLevelFigures& Figures) {
    const std::vector<TPieceKind> Kinds = PieceKindsOfStart(F);
    Figures.Coverings.push_back(CountCoverings(F, Kinds, CoveringCap));
    for (int p = 0; p < RandomPlayers; ++p) {
        ++Figures.Plays;
        Figures.Completed += RandomPlayerCompletes(F, Kinds, Seed * 1000 + uint32_t(p));
    }
}

// The points of a covering laid through the game's own placement and rules; -1 when the
// game does not take it. The solution is back on the board afterwards.
int32_t PointsOfCovering(TDDForm& F, const TFishkaArray& Covering,
                         std::vector<int32_t>* ByRule = nullptr) {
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
        if (ByRule) *ByRule = PointsByRule(F);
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
    Figures.MostToBest = std::max(Figures.MostToBest, Found.NodesToBest);
    if (Found.Points < 0) {
        AddFault(Faults, "the covering search found no covering", Seed);
        return;
    }
    std::vector<int32_t> ByRule;
    const int32_t Points = PointsOfCovering(F, Found.Pieces, &ByRule);
    const int32_t Largest = ByRule.empty() ? 0 : *std::max_element(ByRule.begin(), ByRule.end());
    Figures.LargestShare.push_back(Points > 0 ? double(Largest) / double(Points) : 0);
    if (Points != Found.Points)
        AddFault(Faults, "the covering search counts its best board otherwise than the game", Seed);
    Figures.BeyondSolution += R[3] > PointsOfCovering(F, F.Fishkas);
    Figures.AtBest += Found.Exhausted && R[3] == Points;
    if (!Found.Exhausted) AddFault(Faults, "the best board is not proved", Seed);
    if (R[3] <= Points)
        ++Figures.Reachable;
    else
        AddFault(Faults, "rank 4 is above the best board", Seed);
}

void PrintFigures(const std::string& Name, const TLevelFigures& L) {
    const double Starts = L.Starts ? L.Starts : 1;
    std::printf(
        "%-12s cells under pieces of 4+ %5.1f%%, single cells %5.1f%%, multi-cell pieces %5.1f "
        "(%4.1f of 4+, %5.1f%% zone-bound), multiplier rules %5.1f%%, best board's top rule "
        "%5.1f%% (median), random players complete %5.3f%% (%lld of %lld), coverings %.0f "
        "(median), rank 4 the "
        "best board %d/%d (proved %d, beyond the solution %d, reached after at most %lld "
        "placements)\n",
        Name.c_str(), 100 * Share(L.BigCells, L.Cells), 100 * Share(L.SingleCells, L.Pieces),
        double(L.Pieces - L.SingleCells) / Starts, double(L.Big) / Starts,
        100 * Share(L.Restricted, L.Multi), 100 * Share(L.Multipliers, L.Rules),
        100 * Median(L.LargestShare), 100 * Share(L.Completed, L.Plays), (long long)L.Completed,
        (long long)L.Plays, Median(L.Coverings), L.AtBest, L.Starts, L.Exhausted, L.BeyondSolution,
        (long long)L.MostToBest);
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
            CheckWeightedFamilies(C, File, Figures);
            Figures.Board = BoardOf(F);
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
        PlayAtRandom(F, Seed, Figures);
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

// The puzzle deepens along the map: no card beyond the first row with clearly fewer cells
// under multi-cell pieces than a grid neighbour nearer the start card (bigger pieces make
// fewer of them, so their cells are what counts).
void CheckDepth(TChecker& C, const std::map<std::string, TLevelFigures>& ByFile) {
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
        return double(It->second.Cells - It->second.SingleCells) / It->second.Starts;
    };
    for (int i = W; i < N; ++i)
        for (int j : {i - W, i % W > 0 ? i - 1 : -1, i % W + 1 < W ? i + 1 : -1, i + W}) {
            if (j < 0 || j >= N || Distance(j) >= Distance(i) || Multi(i) < 0 || Multi(j) < 0)
                continue;
            // Averages over a few random starts: a level may fall short of its neighbour by
            // a few per cent of a board.
            if (Multi(i) < 0.95 * Multi(j))
                C.Report.Fail(G.Cards[size_t(i)].FileName,
                              "fewer cells under multi-cell pieces (" + std::to_string(Multi(i)) +
                                  ") than " + G.Cards[size_t(j)].FileName + " (" +
                                  std::to_string(Multi(j)) +
                                  "), a neighbour nearer the start card");
        }
}

// The targets of the puzzle along the map, levels taken in the order of play.
void CheckPuzzles(TChecker& C, const std::vector<std::string>& Files,
                  const std::vector<TLevelFigures>& Levels) {
    TLevelFigures Middle, Late, Later, All;  // levels 7-12, 13-24, 7-24, every level
    auto Add = [](TLevelFigures& To, const TLevelFigures& L) {
        To.Cells += L.Cells;
        To.BigCells += L.BigCells;
        To.Multi += L.Multi;
        To.Restricted += L.Restricted;
        To.Pieces += L.Pieces;
        To.SingleCells += L.SingleCells;
        To.Rules += L.Rules;
        To.Multipliers += L.Multipliers;
        To.LargestShare.insert(To.LargestShare.end(), L.LargestShare.begin(), L.LargestShare.end());
    };
    for (size_t l = 0; l < Levels.size(); ++l) {
        const int Number = int(l) + 1;
        Add(All, Levels[l]);
        if (Number >= 7) Add(Later, Levels[l]);
        if (Number >= 7 && Number <= 12) Add(Middle, Levels[l]);
        if (Number >= 13) Add(Late, Levels[l]);
    }
    std::printf(
        "cells under pieces of 4+: levels 7-12 %.1f%%, 13-24 %.1f%%; single cells %.1f%%; "
        "zone-bound multi-cell pieces on levels 7-24 %.1f%%; multiplier rules %.1f%%; best "
        "board's top rule %.1f%% (median of all starts)\n",
        100 * Share(Middle.BigCells, Middle.Cells), 100 * Share(Late.BigCells, Late.Cells),
        100 * Share(All.SingleCells, All.Pieces), 100 * Share(Later.Restricted, Later.Multi),
        100 * Share(All.Multipliers, All.Rules), 100 * Median(All.LargestShare));
    auto Below = [&](double Figure, double Target, const std::string& What) {
        if (Figure < Target) C.Report.Fail(C.ArchiveName, What);
    };
    Below(Share(Middle.BigCells, Middle.Cells), 0.55,
          "pieces of 4 cells or more cover less than 55% of levels 7 to 12");
    Below(Share(Late.BigCells, Late.Cells), 0.65,
          "pieces of 4 cells or more cover less than 65% of levels 13 to 24");
    Below(0.12, Share(All.SingleCells, All.Pieces), "more than 12% of all pieces are single cells");
    Below(Share(Later.Restricted, Later.Multi), 0.13,
          "fewer than 13% of the multi-cell pieces of levels 7 to 24 are bound by the zones");
    Below(0.20, Share(All.Multipliers, All.Rules), "more than 20% of the rules multiply the board");
    Below(0.5, Median(All.LargestShare),
          "on most starts the best board takes more than half its points from one rule");
    for (size_t l = 0; l < Levels.size(); ++l) {
        if (Levels[l].Starts > 0 && 20 * Levels[l].AtBest < 19 * Levels[l].Starts)
            C.Report.Fail(Files[l], "rank 4 is the best board in fewer than 95% of the starts");
        for (size_t k = 0; k < l; ++k)
            if (!Levels[l].Board.empty() && Levels[l].Board == Levels[k].Board)
                C.Report.Fail(Files[l], "the same board as " + Files[k]);
        // Past the first levels none is much easier than the one before.
        if (l >= 6 && ClearlyMoreOften(Levels[l].Completed, Levels[l].Plays,
                                       Levels[l - 1].Completed, Levels[l - 1].Plays, 1.5))
            C.Report.Fail(Files[l], "random players complete it more than 1.5 times as often as " +
                                        Files[l - 1]);
    }
}

void CheckLevels(TChecker& C, const std::string& PreviewDir) {
    if (!PreviewDir.empty()) std::filesystem::create_directories(PreviewDir);
    std::map<std::string, TLevelFigures> ByFile;
    std::vector<std::string> Files;
    for (const TLevelCard& Card : C.Form.Game.Cards) Files.push_back(Card.FileName);
    std::sort(Files.begin(), Files.end());  // in the order the level list makes them
    std::vector<std::string> Played;
    std::vector<TLevelFigures> Levels;
    for (const std::string& File : Files) {
        if (C.Form.LevelFolder->IndexOf(File) < 0) continue;
        TLevelFigures Figures;
        CheckLevel(C, File, PreviewDir, Figures);
        PrintFigures(C.Form.Level.Name, Figures);
        std::fflush(stdout);
        ByFile[File] = Figures;
        Played.push_back(File);
        Levels.push_back(Figures);
    }
    CheckDepth(C, ByFile);
    CheckPuzzles(C, Played, Levels);
}
