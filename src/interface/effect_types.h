#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/surf_engine.h"

// Position codes of the effect types, resolved when an effect starts.
inline constexpr int32_t PlaceFishka1 = -11111;
inline constexpr int32_t PlaceFishka2 = -22222;
inline constexpr int32_t PlaceFishka1Center = -33333;
inline constexpr int32_t PlaceFishka2Center = -44444;
inline constexpr int32_t PlaceMouseCursor = -55555;

// One ring of effects circling a point.
struct TRoundCloneParam {
    std::string SurfName;
    int32_t Num = 0;
    int32_t SX = 0;
    int32_t SY = 0;
    int32_t AR = 0;
    int32_t BR = 0;
    int32_t Dir = 0;
    double Angle = 0;
    int32_t TTL = 0;
    int32_t TTM = 0;
    int32_t FrameN = 0;
    int32_t TFC = 0;
    uint8_t TB = 0;
    uint8_t TE = 0;
    int32_t TTC = 0;
    uint8_t Follow = 0;
};

// One fan of falling sparks.
struct TSparkCloneParam {
    std::string SurfName;
    int32_t Num = 0;
    int32_t VecX = 0;
    int32_t VecY = 0;
    double Angle = 0;
    int32_t SX = 0;
    int32_t SY = 0;
    int32_t FrameN = 0;
    int32_t FrameTFC = 0;
    uint8_t TB = 0;
    uint8_t TE = 0;
    int32_t TTC = 0;
    uint8_t Follow = 0;
};

// A named effect of the game: templates started as they stand (when Create is 1), rings
// and spark fans.
struct TEffectType {
    std::string Name;
    uint8_t Create = 0;
    std::vector<TEffect> Effects;
    std::vector<TRoundCloneParam> RingClones;
    std::vector<TSparkCloneParam> SparkClones;
};
