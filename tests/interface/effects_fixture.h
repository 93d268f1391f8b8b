#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "shell/dd_form.h"

// A form with a 32-bit device and no window, whose pictures are made in memory.
struct TEffectsForm {
    TDDForm Form;
    TSurfEngine& Engine = Form.SurfEngine;

    TEffectsForm() {
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        Form.Rnd = TRandom(3);
        // Room for every picture of a test, so that the references Add hands out stay valid.
        Engine.Surfaces.reserve(16);
        Add("MemorySurface", 800, 600, false);
    }

    // A W x H picture with a full mask whose pixel in column x is Column(x); black when not
    // Striped.
    TSurface& Add(const std::string& Name, int32_t W, int32_t H, bool Striped = true) {
        TSurface S;
        S.Name = Name;
        S.Width = W;
        S.Height = H;
        S.AlphaWidth = W;
        S.Alpha.assign(size_t(W) * size_t(H), 255);
        Engine.CreateSurface(Form.Display.DDObject, S.Surface, W, H);
        for (int32_t y = 0; y < H && Striped; ++y)
            for (int32_t x = 0; x < W; ++x) Set(S, x, y, Column(x));
        Engine.AddSurface(std::move(S));
        return Engine.Surfaces.back();
    }
    static uint32_t Column(int32_t X) { return 0x101000u | uint32_t(X + 1); }
    static void Set(TSurface& S, int32_t X, int32_t Y, uint32_t V) {
        std::memcpy(S.Surface->Pixels() + Y * S.Surface->Pitch() + X * 4, &V, 4);
    }
    // The screen's pixel at (X, Y), without the unused top byte.
    uint32_t Screen(int32_t X, int32_t Y) {
        const TSurface& S = Engine.Surfaces[size_t(Engine.IndexOfSurface("MemorySurface"))];
        uint32_t V = 0;
        std::memcpy(&V, S.Surface->Pixels() + Y * S.Surface->Pitch() + X * 4, 4);
        return V & 0xFFFFFFu;
    }

    // A still, fully opaque effect of one frame at (X, Y).
    int32_t Still(const std::string& Surf, int32_t X, int32_t Y, int32_t Life = -1) {
        const int32_t I = Engine.AddEffect(Surf, Life, 255, 255, 0, -1, 0);
        Engine.SetEffectPos(I, X, Y, 0, 0);
        Engine.SetEffectMotion(I, 0, 0, 0, 0, 1, 0, 0);
        Engine.SetEffectFrames(I, 1, 1);
        Engine.SetEffectModes(I, tcline, mtellipse);
        return I;
    }

    void Pieces(size_t N) {
        Form.Fishkas.assign(N, TFishka{});
        for (size_t i = 0; i < N; ++i) {
            Form.Fishkas[i].X = int32_t(100 * i + 10);
            Form.Fishkas[i].Y = int32_t(50 * i + 20);
        }
    }
};
