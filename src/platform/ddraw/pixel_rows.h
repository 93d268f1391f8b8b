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

// ScaleRow for the rows of rectangles on one line, which all take their pixels from the same
// columns: where each aligned step of eight target pixels reads and how it spreads them is
// worked out once for the whole line, and a rectangle adds a step of its own at either edge
// that is not aligned, leaving each row a run of loads, shuffles and stores.
class TRowScaler {
public:
    // The columns of a whole line of count target pixels of the given size, sampling sourceOf,
    // which must outlive the scaler's use.
    void Plan(const int32_t* sourceOf, int32_t count, int32_t bytes);
    // The rows to come are target pixels first to end - 1 of the planned line.
    void Cut(int32_t first, int32_t end);
    // The source pixels those rows read, SourceBegin() up to SourceEnd(): those they take and
    // at most seven beside them, never outside the line's sources.
    int32_t SourceBegin() const { return Begin; }
    int32_t SourceEnd() const { return End; }
    // One row of the cut: from holds source pixel SourceBegin() first, to is where target
    // pixel first goes; the same into twin as well, when given.
    void Scale(const uint8_t* from, uint8_t* to, uint8_t* twin = nullptr) const;

private:
    const int32_t* SourceOf = nullptr;
    int32_t Count = 0, Bytes = 0;
    bool Steps = false;  // the line goes in steps of eight
    // Per aligned step of the line: the first source pixel read and the eight taken, counted
    // from that one.
    std::vector<int32_t> Reads, Picks;
    // The cut: its targets and sources, the aligned steps inside it, and the steps at its
    // edges where they are not aligned: what they read counted from Begin, where they write
    // counted from CutFirst, and their eight picks, in that order.
    int32_t CutFirst = 0, CutEnd = 0, Begin = 0, End = 0;
    int32_t FirstStep = 0, EndStep = 0;
    bool Head = false, Tail = false;
    int32_t HeadStep[10] = {}, TailStep[10] = {};
};
