#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine_fixture.h"

namespace {

constexpr int32_t FrameW = 160, FrameH = 120;

// A ring: opaque border, a soft edge inside it and a clear middle, so that most of its
// rectangle is never drawn on.
void MakeRing(TSurface& s) {
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) {
            const int32_t Edge = std::min({x, y, s.Width - 1 - x, s.Height - 1 - y});
            s.Alpha[size_t(y) * size_t(s.Width) + size_t(x)] = Edge < 5 ? 255 : Edge < 7 ? 90 : 0;
        }
}

struct Step {
    int32_t X, Y;  // the ring over the layer
    uint8_t Opacity;
    bool Cut;      // only part of it
    int32_t Dots;  // small pictures scattered over the frame
    int32_t LayerX;
};

// The frame as the engine composes it: a layer of the background and a ring, then a ring
// and dots over it.
std::vector<uint8_t> Compose(EngineAt& E, const Step& S, int32_t Frame, bool Cached) {
    TSurfEngine& G = E.Engine;
    G.LayerCacheEnabled = Cached;
    G.BeginLayer("Frame");
    G.BltSurface("Back", "Frame", 0, 0, DDBLTFAST_WAIT);
    G.DrawAlpha("Ring", "Frame", S.LayerX, 70, 255, nullptr, 0, 0);
    G.EndLayer();
    const TRect Part{3, 10, 30, 50};
    G.DrawAlpha("Ring", "Frame", S.X, S.Y, S.Opacity, S.Cut ? &Part : nullptr, 0, 0);
    for (int32_t k = 0; k < S.Dots; ++k)
        G.DrawAlpha("Dot", "Frame", (k * 37 + Frame * 11) % (FrameW + 6) - 3,
                    (k * 23 + Frame * 7) % (FrameH + 6) - 3, 200, nullptr, 0, 0);
    G.EndFrame();
    const IDirectDrawSurface7& F = *E.Get("Frame").Surface;
    return {F.Pixels(), F.Pixels() + size_t(F.Pitch()) * size_t(F.Height())};
}

}  // namespace

// However the changed parts of a frame are gathered (pictures with holes moved, cut, faded,
// partly off the frame, more changes than rectangles), the frame composed in parts is the
// frame composed call by call.
TEST(FrameParts, ComposeAsFromScratch) {
    const Step Steps[] = {{20, 10, 255, false, 0, 10},   {32, 15, 255, false, 0, 10},
                          {44, 20, 180, false, 3, 10},   {44, 20, 180, true, 3, 10},
                          {-15, 90, 255, false, 40, 10}, {130, -30, 255, true, 40, 60},
                          {60, 40, 255, false, 40, 60},  {61, 41, 255, false, 0, 60}};
    std::mt19937 Rng(5);
    for (const int32_t Bits : {16, 32}) {
        SCOPED_TRACE(Bits);
        EngineAt E(Bits);
        FillRandom(E.Add("Back", FrameW, FrameH, false), Rng);
        E.Add("Frame", FrameW, FrameH, false);
        TSurface& Ring = E.Add("Ring", 40, 64);
        FillRandom(Ring, Rng);
        MakeRing(Ring);
        FillRandom(E.Add("Dot", 6, 6), Rng);
        for (int32_t i = 0; i < int32_t(std::size(Steps)); ++i) {
            SCOPED_TRACE(i);
            const std::vector<uint8_t> AfterLastStep = Compose(E, Steps[i], i, true);
            const std::vector<uint8_t> Scratch = Compose(E, Steps[i], i, false);
            EXPECT_TRUE(AfterLastStep == Scratch);
            Compose(E, Steps[i], i, true);
            EXPECT_TRUE(Compose(E, Steps[i], i, true) == Scratch);
        }
    }
}

// A layer that changed is composed again over a little more than its changed parts: what
// goes over it there is drawn again too, though it did not change. Here the layer's two
// bands make one rectangle, while the change over it keeps the upper band apart, and an
// unchanged dot sits just right of the upper band.
TEST(FrameParts, WhatGoesOverALayerThatChangedStaysOverIt) {
    std::mt19937 Rng(9);
    for (const int32_t Bits : {16, 32}) {
        SCOPED_TRACE(Bits);
        EngineAt E(Bits);
        FillRandom(E.Add("Back", FrameW, FrameH, false), Rng);
        E.Add("Frame", FrameW, FrameH, false);
        TSurface& Upper = E.Add("Upper", 100, 16, false);
        TSurface& Lower = E.Add("Lower", 110, 16, false);
        TSurface& Near = E.Add("Near", 10, 16, false);
        FillRandom(E.Add("Dot", 6, 6, false), Rng);
        auto Compose = [&](bool Cached) {
            TSurfEngine& G = E.Engine;
            G.LayerCacheEnabled = Cached;
            G.BeginLayer("Frame");
            G.BltSurface("Back", "Frame", 0, 0, DDBLTFAST_WAIT);
            G.BltSurface("Upper", "Frame", 0, 0, DDBLTFAST_WAIT);
            G.BltSurface("Lower", "Frame", 0, 16, DDBLTFAST_WAIT);
            G.EndLayer();
            G.BltSurface("Near", "Frame", 130, 16, DDBLTFAST_WAIT);
            G.BltSurface("Dot", "Frame", 102, 5, DDBLTFAST_WAIT);
            G.EndFrame();
            const IDirectDrawSurface7& F = *E.Get("Frame").Surface;
            return std::vector<uint8_t>(F.Pixels(), F.Pixels() + size_t(F.Pitch()) * F.Height());
        };
        for (int32_t Step = 0; Step < 3; ++Step) {
            SCOPED_TRACE(Step);
            Compose(true);
            for (TSurface* S : {&Upper, &Lower, &Near}) FillRandom(*S, Rng);
            const std::vector<uint8_t> Cached = Compose(true);
            EXPECT_TRUE(Cached == Compose(false));
        }
    }
}

// A frame made larger under the same calls: a picture that stood off its old edge now shows,
// and where it then moves from is composed again.
TEST(FrameParts, ALargerFrameFindsWhereItsCallsDrawAgain) {
    std::mt19937 Rng(3);
    for (const int32_t Bits : {16, 32}) {
        SCOPED_TRACE(Bits);
        EngineAt E(Bits);
        FillRandom(E.Add("Back", 2 * FrameW, 2 * FrameH, false), Rng);
        FillRandom(E.Add("Dot", 6, 6), Rng);
        E.Add("Frame", FrameW, FrameH, false);
        auto Compose = [&](int32_t DotX, bool Cached) {
            TSurfEngine& G = E.Engine;
            G.LayerCacheEnabled = Cached;
            G.BeginLayer("Frame");
            G.BltSurface("Back", "Frame", 0, 0, DDBLTFAST_WAIT);
            G.EndLayer();
            G.DrawAlpha("Dot", "Frame", DotX, FrameH + 10, 200, nullptr, 0, 0);
            G.EndFrame();
            const IDirectDrawSurface7& F = *E.Get("Frame").Surface;
            return std::vector<uint8_t>(F.Pixels(), F.Pixels() + size_t(F.Pitch()) * F.Height());
        };
        for (int32_t k = 0; k < 3; ++k) Compose(FrameW + 10, true);
        E.Engine.DeleteSurface("Frame");
        E.Add("Frame", 2 * FrameW, 2 * FrameH, false);
        for (int32_t k = 0; k < 3; ++k) Compose(FrameW + 10, true);
        const std::vector<uint8_t> Cached = Compose(FrameW + 30, true);
        EXPECT_TRUE(Cached == Compose(FrameW + 30, false));
    }
}
