#pragma once

#include <cstdint>
#include <random>

// The game's one source of random numbers, owned by the main form and seeded once;
// tests seed their own.
class TRandom {
public:
    TRandom();  // seeded from the system
    explicit TRandom(uint32_t Seed) : FEngine(Seed) {}

    // Uniform in 0 .. N - 1; 0 when N is 0 or less.
    int Random(int N);

private:
    std::mt19937 FEngine;
};
