#include "archive/random.h"

TRandom::TRandom() : FEngine(std::random_device{}()) {}

int TRandom::Random(int N) {
    if (N <= 0) return 0;
    // Draws above the last whole multiple of N are thrown back, so that every value is
    // equally likely.
    const auto n = static_cast<uint32_t>(N);
    const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    uint32_t x;
    do {
        x = static_cast<uint32_t>(FEngine());
    } while (x >= limit);
    return static_cast<int>(x % n);
}
