#pragma once

// Rows of pixels from the frame's format to the window's, and nearest-pixel scaling, in
// loops the compiler can vectorise; no SDL here.

#include <cstdint>
#include <vector>

// Byte orders as stored in memory.
enum class TRowFormat : uint8_t {
    Rgb565,  // 16 bits, red in the top 5
    Bgr24,   // bytes B, G, R
    Bgrx32,  // bytes B, G, R, X
    Rgbx32,  // bytes R, G, B, X
};

int32_t BytesOfRowFormat(TRowFormat format);
// The frame's format at 16, 24 or 32 bits.
TRowFormat RowFormatOfDepth(int32_t bits);

// Count pixels from one format to another; the same format is a plain copy.
void ConvertRow(const uint8_t* from, TRowFormat fromFormat, uint8_t* to, TRowFormat toFormat,
                int32_t count);

// Where each target pixel of a line of targetLength takes its source pixel from, sampling a
// source of sourceLength at the target pixels' centres; and back, the first target pixel of
// every source pixel (sourceLength + 1 entries, the last one targetLength).
struct TScaleMap {
    std::vector<int32_t> SourceOf;
    std::vector<int32_t> FirstTargetOf;
    void Make(int32_t sourceLength, int32_t targetLength);
};

// to[i] = from[sourceOf[i] - sourceBase] for count pixels of the given size; the same into
// twin as well, when given.
void ScaleRow(const uint8_t* from, int32_t sourceBase, uint8_t* to, const int32_t* sourceOf,
              int32_t count, int32_t bytes, uint8_t* twin = nullptr);

// ScaleRow for the rows of one rectangle, which all take their pixels from the same columns:
// where each step of eight target pixels reads and how it spreads them is worked out once,
// leaving each row a run of loads, shuffles and stores.
class TRowScaler {
public:
    // The columns for count target pixels of the given size, sampling sourceOf, which must
    // outlive the scaler's use.
    void Plan(const int32_t* sourceOf, int32_t count, int32_t bytes);
    // As ScaleRow with the planned columns; from holds the source pixel sourceOf[0] first.
    void Scale(const uint8_t* from, uint8_t* to, uint8_t* twin = nullptr) const;

private:
    const int32_t* SourceOf = nullptr;
    int32_t Count = 0, Bytes = 0;
    // Per step: the first target pixel, the first source pixel read (from sourceOf[0]) and
    // the eight source pixels taken, counted from that one.
    std::vector<int32_t> Targets, Reads, Picks;
};
