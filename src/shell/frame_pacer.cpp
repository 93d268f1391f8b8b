/*
 * Each due time is computed from a base and a tick count, so the rounding of 1000/60 never
 * accumulates.
 */
#include "shell/frame_pacer.h"

void TFramePacer::Start(uint32_t NowMs) {
    FBaseMs = NowMs;
    FTicks = 0;
}

uint32_t TFramePacer::TickDueAt(uint32_t Later) const {
    return FBaseMs + (FTicks + Later) * 1000 / TicksPerSecond;
}

bool TFramePacer::TakeTick(uint32_t NowMs) {
    const uint32_t Late = NowMs - TickDueAt();
    if (static_cast<int32_t>(Late) < 0) return false;
    if (Late >= MaxLagMs) {
        FBaseMs = NowMs;
        // The tick taken now is the one due at the new base; the next falls due 16 ms later.
        FTicks = 1;
        return true;
    }
    // Sixty ticks span exactly 1000 ms, so this shifts no due time.
    if (++FTicks == TicksPerSecond) {
        FBaseMs += 1000;
        FTicks = 0;
    }
    return true;
}

uint32_t TFramePacer::MsToNextTick(uint32_t NowMs, uint32_t Later) const {
    const int32_t Left = static_cast<int32_t>(TickDueAt(Later) - NowMs);
    return Left > 0 ? static_cast<uint32_t>(Left) : 0;
}
