#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/helpers.h"

// One vertex of the tiling or of a piece polygon, screen pixels.
struct TVertex {
    int16_t X = 0;
    int16_t Y = 0;
};
using TPoints = std::vector<TVertex>;

// One cell of the tiling.
struct TFish {
    uint8_t Shape = 0;                   // 1-based index into FragTypes
    uint8_t VertexCount = 0;             // 3 or 4
    std::array<uint16_t, 4> Vertices{};  // 0-based indexes into Points
};
using TFishes = std::vector<TFish>;

// One cell shape: which of its cell's vertices give the anchor.
struct TFragType {
    int32_t YVertex = 0;  // 1 to 4
    int32_t XVertex = 0;  // 1 to 4
};
using TFragTypes = std::vector<TFragType>;

// One cell-sized part of a piece, relative to the piece position.
struct TFishkaPolygon {
    int32_t Shape = 0;
    int32_t AnchorX = 0;  // only the low 16 bits count, signed
    int32_t AnchorY = 0;
    uint8_t VertexCount = 0;
    std::array<TVertex, 4> Vertices{};
    int32_t Reserved = 0;  // carried along, never read
};

constexpr int MaxPolygons = 12;
constexpr int MaxZones = 10;
constexpr int MaxNameLength = 32;

// A piece type as shipped.
struct TFishkaTypeOld {
    std::string Name;
    std::string NextName;
    int32_t Count = 0;
    std::string Image;
    std::array<TFishkaPolygon, MaxPolygons> Polygons{};
};
using TFishkaTypesOld = std::vector<TFishkaTypeOld>;

// A zone variant of a shipped type; its index in FishkaTypes is what levels,
// rules and saved games hold.
struct TFishkaType {
    std::string Name;
    std::string NextName;
    int32_t Count = 0;
    std::string Image;
    std::string RuleImage;
    std::array<uint8_t, MaxZones> ZoneAllowed{};  // zone z at [z - 1]
    std::array<TFishkaPolygon, MaxPolygons> Polygons{};

    // False for every zone outside 1 to 10.
    bool AllowsZone(int32_t Zone) const {
        return Zone >= 1 && Zone <= MaxZones && ZoneAllowed[Zone - 1] != 0;
    }
};
using TFishkaTypes = std::vector<TFishkaType>;

// A piece of the current level.
struct TFishka {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Type = 0;
    int32_t State = -1;  // 1 on the level, -1 loose
    uint8_t UnderEffect = 0;
};
using TFishkaArray = std::vector<TFishka>;

// One recorded move of a piece.
struct TFishkaMove {
    int32_t Fishka = 0;
    int32_t TypeBefore = 0;
    int32_t XBefore = 0;
    int32_t YBefore = 0;
    int32_t XAfter = 0;
    int32_t YAfter = 0;
    int32_t TypeAfter = 0;
    uint8_t OnLevelBefore = 0;
    uint8_t OnLevelAfter = 0;
    int32_t GroupBack = 0;
    int32_t GroupNext = 0;
};
using TFishkaMoves = std::vector<TFishkaMove>;
