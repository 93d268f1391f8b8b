#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/png_morf.h"
#include "shell/dd_form.h"
#include "shipped_levels.h"

namespace {

constexpr int Side = 48, Columns = 10, Rows = 7;

// A 70-cell board of squares in three zones, with a few hundred other pictures in the
// engine, as the game has, and a loose 6-cell piece (2 x 3) to be held.
struct PromptScene {
    TDDForm Form;
    int32_t Held = 0;

    PromptScene() {
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        for (int k = 0; k < 300; ++k) Picture("Piece" + std::to_string(k), 8, 8);
        for (int Zone = 1; Zone <= 3; ++Zone) {
            Picture("Frag1" + std::to_string(Zone), Side, Side);
            Picture("Frag1" + std::to_string(Zone) + "d", Side, Side);
        }
        Form.FragTypes = {{1, 1}};
        for (int R = 0; R <= Rows; ++R)
            for (int C = 0; C <= Columns; ++C)
                Form.Points.push_back({int16_t(100 + C * Side), int16_t(50 + R * Side)});
        auto P = [](int C, int R) { return uint16_t(R * (Columns + 1) + C); };
        for (int R = 0; R < Rows; ++R)
            for (int C = 0; C < Columns; ++C) {
                Form.Fishes.push_back({1, 4, {P(C, R), P(C + 1, R), P(C + 1, R + 1), P(C, R + 1)}});
                Form.Level.Cells.push_back(int32_t(Form.Fishes.size() - 1));
                Form.Level.Owners.push_back(-1);
                Form.Level.Zones.push_back(1 + C / 4);
            }
        Form.Level.MinX = 100;
        Form.Level.MinY = 50;
        Form.Level.MaxX = 100 + Columns * Side;
        Form.Level.MaxY = 50 + Rows * Side;

        TFishkaType T;
        T.Name = T.NextName = "block1";
        T.Count = 6;
        for (int p = 0; p < 6; ++p) {
            const int16_t X = int16_t((p % 2) * Side), Y = int16_t((p / 2) * Side);
            TFishkaPolygon& Q = T.Polygons[size_t(p)];
            Q.Shape = 1;
            Q.AnchorX = X;
            Q.AnchorY = Y;
            Q.VertexCount = 4;
            Q.Vertices = {{{X, Y},
                           {int16_t(X + Side), Y},
                           {int16_t(X + Side), int16_t(Y + Side)},
                           {X, int16_t(Y + Side)}}};
        }
        T.ZoneAllowed[0] = T.ZoneAllowed[1] = 1;
        Form.FishkaTypes.push_back(T);
        Form.Fishkas.push_back({620, 400, 0, -1, 0});
        // A few pieces already down leave holes in the board, as in play.
        for (int Cell : {12, 13, 22, 23, 44, 45, 54, 55}) Form.Level.Owners[size_t(Cell)] = 1;
    }

    void Picture(const std::string& Name, int32_t W, int32_t H) {
        TSurface S;
        S.Name = Name;
        S.Width = S.AlphaWidth = W;
        S.Height = H;
        S.Alpha.assign(size_t(W) * size_t(H), 200);
        Form.SurfEngine.CreateSurface(Form.Display.DDObject, S.Surface, W, H);
        Form.SurfEngine.AddSurface(std::move(S));
    }
};

void BM_DrawPromptSurface(benchmark::State& State) {
    PromptScene Scene;
    for (auto _ : State) {
        Scene.Form.DrawPromptSurface(Scene.Held);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_DrawPromptSurface)->Unit(benchmark::kMicrosecond);

namespace {

// The largest level of the shipped map: reading its file, solving it, drawing its rules and
// scattering its pieces.
struct ShippedLevel : TShippedLevels {
    ShippedLevel() {
        size_t Largest = 0;
        for (size_t I = 0; I < Form.Game.Cards.size(); ++I) {
            Form.Game.CurrentLevel = int32_t(I);
            Form.LoadLevelFile(Form.Game.Cards[I].FileName);
            if (Form.Level.Cells.size() > Largest) {
                Largest = Form.Level.Cells.size();
                Level = int32_t(I);
            }
        }
        Form.Game.CurrentLevel = Level;
    }

    int32_t Level = 0;
};

void BM_StartLevel(benchmark::State& State) {
    ShippedLevel Shipped;
    Shipped.Form.Rnd = TRandom(1);
    for (auto _ : State) {
        Shipped.Form.StartLevel();
        benchmark::DoNotOptimize(Shipped.Form.Fishkas.data());
    }
    State.counters["cells"] = double(Shipped.Form.Level.Cells.size());
    State.counters["pieces"] = double(Shipped.Form.Fishkas.size());
}
BENCHMARK(BM_StartLevel)->Unit(benchmark::kMillisecond);

// The rank thresholds alone, with the search for the best board, on the largest level.
void BM_RankThresholds(benchmark::State& State) {
    ShippedLevel Shipped;
    Shipped.Form.Rnd = TRandom(1);
    Shipped.Form.LoadLevelFile(Shipped.Form.Game.Cards[size_t(Shipped.Level)].FileName);
    Shipped.Form.Fishkas.clear();
    Shipped.Form.GenerateSolution();
    for (auto _ : State) {
        Shipped.Form.MeasureRankThresholds();
        benchmark::DoNotOptimize(Shipped.Form.Level.Rangs.data());
    }
}
BENCHMARK(BM_RankThresholds)->Unit(benchmark::kMillisecond);

// The search for the best board on the first start of the largest level where it spends
// its whole budget: the longest a level start can search.
void BM_RankSearchWholeBudget(benchmark::State& State) {
    constexpr int64_t Budget = 50000;
    ShippedLevel Shipped;
    TDDForm& Form = Shipped.Form;
    uint32_t Seed = 1;
    for (; Seed <= 200; ++Seed) {
        Form.Rnd = TRandom(Seed);
        Form.LoadLevelFile(Form.Game.Cards[size_t(Shipped.Level)].FileName);
        Form.Fishkas.clear();
        Form.GenerateSolution();
        if (!Form.SearchBestCovering(Budget).Exhausted) break;
    }
    for (auto _ : State) benchmark::DoNotOptimize(Form.SearchBestCovering(Budget).Points);
    State.counters["seed"] = double(Seed);
}
BENCHMARK(BM_RankSearchWholeBudget)->Unit(benchmark::kMillisecond);

// The end of that level: every piece of its solution down but the single cells, which lie
// loose; the test behind the fill-up button tries the whole fill and puts it back.
void BM_CanFillUp(benchmark::State& State) {
    ShippedLevel Shipped;
    TDDForm& Form = Shipped.Form;
    Form.Rnd = TRandom(1);
    Form.LoadLevelFile(Form.Game.Cards[size_t(Shipped.Level)].FileName);
    Form.GenerateSolution();
    int32_t Loose = 0;
    for (size_t P = 0; P < Form.Fishkas.size(); ++P)
        if (Form.FishkaTypeOf(Form.Fishkas[P].Type).Count == 1) {
            Form.LiftFishka(int32_t(P));
            Form.Fishkas[P].State = -1;
            ++Loose;
        }
    bool Covers = false;
    for (auto _ : State) {
        Covers = Form.CanFillUp();
        benchmark::DoNotOptimize(Covers);
    }
    State.counters["loose"] = double(Loose);
    State.counters["covers"] = Covers ? 1 : 0;
}
BENCHMARK(BM_CanFillUp)->Unit(benchmark::kMillisecond);

}  // namespace
