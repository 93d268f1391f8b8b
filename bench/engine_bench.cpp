/*
 * Times the engine's masked blend against pixman's OVER operator on the same pixels, at 32 and 16
 * bits and two opacities, and separately times the drawing of a line of text. The blend benchmarks
 * build a fresh Scene, whose fixed seeds give both sides equal surfaces and masks, and set it up
 * before the timed loop. The reporter given to the library in main keeps each time by benchmark
 * name and, after the normal table, divides the pairs, so the names registered here and those put
 * together in Finalize must agree.
 */
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/surf_engine.h"

namespace {

constexpr int32_t W = 800, H = 600;

// Runs of random length, a third clear, a third opaque, a third partial.
std::vector<uint8_t> MixedMask() {
    std::mt19937 rng(11);
    std::vector<uint8_t> mask(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < mask.size();) {
        // A run is 1 to 32 pixels long; the inner loop also advances i, and the last run is cut at
        // the end of the mask.
        const size_t run = 1 + rng() % 32;
        const uint32_t kind = rng() % 3;
        for (size_t k = 0; k < run && i < mask.size(); ++k, ++i)
            mask[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(1 + rng() % 254);
    }
    return mask;
}

// Device stands before Engine because members are built in that order and Engine is constructed
// from Device. "src" is added before "dst", and PixmanOverAt relies on this when it takes them by
// index 0 and 1.
struct Scene {
    explicit Scene(int32_t bits) {
        Device.DDObject = std::make_shared<IDirectDraw7>(nullptr, bits);
        std::mt19937 rng(5);
        for (const char* name : {"src", "dst"}) {
            TSurface s;
            s.Name = name;
            s.Width = W;
            s.Height = H;
            Engine.CreateSurface(Device.DDObject, s.Surface, W, H);
            // Pitch is the length of a row in bytes, so this fills whole rows at either depth.
            for (int32_t i = 0; i < s.Surface->Pitch() * H; ++i)
                s.Surface->Pixels()[i] = static_cast<uint8_t>(rng());
            if (std::string(name) == "src") {
                s.AlphaWidth = W;
                s.Alpha = MixedMask();
            }
            Engine.AddSurface(std::move(s));
        }
    }
    TDisplayDevice Device;
    TSurfEngine Engine{Device};
};

// Counts pixels as items, 480,000 per iteration, so the rates of both depths compare directly.
void Record(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * W * H); }

void DrawAlphaAt(benchmark::State& state, int32_t bits) {
    Scene scene(bits);
    const auto opacity = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        scene.Engine.DrawAlpha("src", "dst", 0, 0, opacity, nullptr, 0, 0);
        benchmark::ClobberMemory();
    }
    Record(state);
}

void PixmanOverAt(benchmark::State& state, int32_t bits) {
    Scene scene(bits);
    IDirectDrawSurface7& src = *scene.Engine.Surfaces[0].Surface;
    IDirectDrawSurface7& dst = *scene.Engine.Surfaces[1].Surface;
    const TSharedBytes& mask = scene.Engine.Surfaces[0].Alpha;
    // A copy, so that scaling it leaves the engine's own mask alone. It is scaled once, outside
    // the timed loop: at opacity 200 a mask value of 128 becomes 128 * 200 / 255 = 100, and at 255
    // nothing changes.
    std::vector<uint8_t> maskBytes(mask.begin(), mask.end());
    const auto opacity = static_cast<uint32_t>(state.range(0));
    // Opacity scales the mask, as the engine's coverage does.
    for (auto& m : maskBytes) m = static_cast<uint8_t>(m * opacity / 255);
    // Neither format has an alpha channel, so the source counts as opaque and the mask alone
    // decides the blend.
    const pixman_format_code_t format = bits == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
    pixman_image_t* s = pixman_image_create_bits(
        format, W, H, reinterpret_cast<uint32_t*>(src.Pixels()), src.Pitch());
    pixman_image_t* d = pixman_image_create_bits(
        format, W, H, reinterpret_cast<uint32_t*>(dst.Pixels()), dst.Pitch());
    // The stride is in bytes and pixman wants a multiple of four, which 800 is.
    pixman_image_t* m =
        pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(maskBytes.data()), W);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
    // This frees only the image headers; the pixels belong to the surfaces and maskBytes, which
    // must outlive the images.
    pixman_image_unref(s);
    pixman_image_unref(d);
    pixman_image_unref(m);
    Record(state);
}

void BM_DrawAlpha32(benchmark::State& state) { DrawAlphaAt(state, 32); }
void BM_PixmanOver32(benchmark::State& state) { PixmanOverAt(state, 32); }
void BM_DrawAlpha16(benchmark::State& state) { DrawAlphaAt(state, 16); }
void BM_PixmanOver16(benchmark::State& state) { PixmanOverAt(state, 16); }

void BM_DrawText(benchmark::State& state) {
    TDisplayDevice device;
    device.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
    TSurfEngine engine(device);
    // A 20-pixel font of 224 glyphs, 11 pixels wide, with anti-aliased edges.
    TSurface glyphs;
    glyphs.Name = "font";
    glyphs.Width = glyphs.AlphaWidth = 224 * 11;
    glyphs.Height = 20;
    engine.CreateSurface(device.DDObject, glyphs.Surface, glyphs.Width, glyphs.Height);
    std::mt19937 rng(9);
    std::vector<uint8_t> coverage(static_cast<size_t>(glyphs.Width) * glyphs.Height);
    // About a third of the values are 0, a third 255 and a third anything from 0 to 255.
    for (auto& a : coverage) a = rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 256;
    glyphs.Alpha = std::move(coverage);
    engine.AddSurface(std::move(glyphs));
    TSurface dst;
    dst.Name = "dst";
    dst.Width = W;
    dst.Height = H;
    engine.CreateSurface(device.DDObject, dst.Surface, W, H);
    engine.AddSurface(std::move(dst));
    TSurfFont font;
    font.Name = "font";
    font.Height = 20;
    // 224 glyphs need 225 edges: 0, 11, 22 and so on to 2464, the width of the glyph surface.
    for (int32_t i = 0; i <= 224; ++i) font.Bounds.push_back(i * 11);
    engine.Fonts.push_back(font);
    const std::string text = "The quick brown fox jumps over the lazy dog 0123456789 ABCDE";
    const auto weight = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        engine.DrawText(text, "font", "dst", 10, 100, 255, 0x40C0FF, weight);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_DrawAlpha32)->Arg(255)->Arg(200);
BENCHMARK(BM_PixmanOver32)->Arg(255)->Arg(200);
BENCHMARK(BM_DrawAlpha16)->Arg(255)->Arg(200);
BENCHMARK(BM_PixmanOver16)->Arg(255)->Arg(200);
BENCHMARK(BM_DrawText)->Arg(0)->Arg(1);

namespace {

// Collects each run's time and prints DrawAlpha / pixman per depth and opacity.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // A name reported again replaces its earlier time. The times are in each run's own unit,
        // so both sides of a ratio must be registered with the same one.
        for (const Run& r : runs) Times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* bits : {"32", "16"})
            for (const char* op : {"255", "200"}) {
                const std::string a = std::string("BM_DrawAlpha") + bits + "/" + op;
                const std::string p = std::string("BM_PixmanOver") + bits + "/" + op;
                // A pair is left out when a filter kept either side from running. Below 1.00
                // DrawAlpha is the faster: 3 ms against 4 ms prints 0.75.
                if (Times.count(a) && Times.count(p) && Times[p] > 0)
                    std::printf("ratio DrawAlpha%s / PixmanOver%s at opacity %s: %.2f\n", bits,
                                bits, op, Times[a] / Times[p]);
            }
    }

private:
    std::map<std::string, double> Times;  // real time per iteration, by benchmark name
};

}  // namespace

// Written out in place of the library's stock main so that the reporter can be passed in.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
