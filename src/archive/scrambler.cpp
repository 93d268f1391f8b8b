/*
 * Rotates the bytes of a string within the 224 values of the scrambling range; decoding rotates by
 * the remaining 137 places, which completes the circle.
 */
#include "archive/scrambler.h"

namespace {

constexpr int RangeSize = ScrambleLast - ScrambleFirst + 1;

std::string Shift(const std::string& Text, int Amount) {
    std::string out = Text;
    for (char& c : out) {
        const int b = static_cast<unsigned char>(c);
        // When encoding, byte 200 becomes 32 + (168 + 87) % 224 = 63.
        if (b >= ScrambleFirst && b <= ScrambleLast)
            c = static_cast<char>(ScrambleFirst + (b - ScrambleFirst + Amount) % RangeSize);
    }
    return out;
}

}  // namespace

std::string EncodeStr(const std::string& Text) { return Shift(Text, ScrambleAmount); }

std::string DecodeStr(const std::string& Text) { return Shift(Text, RangeSize - ScrambleAmount); }
