/*
 * Times one tick and one draw of spark effects on an engine built in memory with an 800 x 600
 * surface and an 8 x 8 spark picture. The sparks are topped up once before timing and again
 * between tick and draw, so each draw starts with at least 200. That refill runs inside the timed
 * loop and counts in the result.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/surf_engine.h"

namespace {

// One frame of a busy scene: 200 falling sparks advanced by a tick and drawn, with sparks
// that left the screen thrown again so that 200 stay alive.
void BM_Effects200(benchmark::State& State) {
    TDisplayDevice Device;
    Device.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
    TSurfEngine Engine(Device);
    for (const auto& [Name, Width, Height] :
         {std::tuple{"MemorySurface", 800, 600}, std::tuple{"FxSpark", 8, 8}}) {
        TSurface S;
        S.Name = Name;
        S.Width = Width;
        S.Height = Height;
        S.AlphaWidth = Width;
        S.Alpha.assign(size_t(Width) * size_t(Height), 0);
        // A diagonal ramp that stays below 255: the 8 x 8 picture runs from 0 to 14 * 255 / 16 =
        // 223.
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                S.Alpha[size_t(y * Width + x)] = uint8_t((x + y) * 255 / (Width + Height));
        Engine.CreateSurface(Device.DDObject, S.Surface, Width, Height);
        Engine.AddSurface(std::move(S));
    }
    int32_t Throw = 0;
    const auto Refill = [&] {
        while (Engine.Effects.size() < 200) {
            // Throws at most ten at once, so with 195 alive N is 5. The loop ends only because
            // AddSparkClones makes Effects grow.
            const int32_t N = int32_t(200 - Engine.Effects.size()) < 10
                                  ? int32_t(200 - Engine.Effects.size())
                                  : 10;
            Engine.AddSparkClones("FxSpark", "Spark", N, 12, 0, 2.5, 100 + (Throw * 37) % 600,
                                  300 + (Throw * 53) % 250, 1, 1, 255, 0, 40, 0);
            ++Throw;
        }
    };
    Refill();
    for (auto _ : State) {
        Engine.UpdateEffects();
        Refill();
        Engine.DrawEffects();
        benchmark::DoNotOptimize(Engine.Effects.data());
    }
}
BENCHMARK(BM_Effects200);

}  // namespace
