#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/png_morf.h"
#include "shell/dd_form.h"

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

// The shipped level archive, converted as at the first start, with the largest level of
// the map: reading its file, solving it, drawing its rules and scattering its pieces.
struct ShippedLevel {
    TDDForm Form;
    std::filesystem::path Folder;

    ShippedLevel() {
        Folder = std::filesystem::temp_directory_path() / "quillora-bench-levels";
        std::filesystem::create_directories(Folder);
        const std::string Copy = (Folder / "TriSqrFF.zxc").string();
        TPNGMorf(90).MorphFile(QUILLORA_LEVEL_ARCHIVE, Copy);
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        Form.LevelFolder = std::make_unique<TFileFolder>(Copy);
        Form.SurfEngine.LevelFolder = Form.LevelFolder.get();
        Form.LoadTilingTables();
        Form.ExpandFishkaTypes();
        Form.LoadLevelMap("levels.dat");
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
    ~ShippedLevel() { std::filesystem::remove_all(Folder); }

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

}  // namespace
