#pragma once

#include <cstdint>

// Milliseconds on a monotonic clock, in 32 bits: it wraps after about 49 days, so
// intervals are taken as unsigned differences.
uint32_t GetTickCount();
