/*
 * Cuts steady-clock milliseconds to 32 bits; across the wrap, 5 - 0xFFFFFFFB still gives 10.
 */
#include "platform/winapi/tick_count.h"

#include <chrono>

uint32_t GetTickCount() {
    const auto Now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Now).count());
}
