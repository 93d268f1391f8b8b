#pragma once

#include <cstdint>

// The game's clock: ticks fall due at a fixed 60 a second, and the loop takes at most one
// per pass, so every duration counted in ticks lasts the same on every machine. Times are
// the 32-bit millisecond count, compared as unsigned differences.
class TFramePacer {
public:
    static constexpr uint32_t TicksPerSecond = 60;
    // Behind by this much, the missed ticks are dropped.
    static constexpr uint32_t MaxLagMs = 250;

    // The first tick falls due at once.
    void Start(uint32_t NowMs);
    // True when a tick is due at NowMs, and takes it. A loop that fell far behind (a stall,
    // the error box) starts afresh instead of running the ticks it missed one per pass.
    bool TakeTick(uint32_t NowMs);
    // Milliseconds until the tick Later ticks after the next one falls due; 0 when it is due.
    uint32_t MsToNextTick(uint32_t NowMs, uint32_t Later = 0) const;
    // When the tick Later ticks after the next one falls due (0: the next one).
    uint32_t TickDueAt(uint32_t Later = 0) const;

private:
    uint32_t FBaseMs = 0;
    uint32_t FTicks = 0;  // taken since FBaseMs; the base moves on every full second
};
