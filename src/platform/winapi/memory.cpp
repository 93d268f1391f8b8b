#include "platform/winapi/memory.h"

#include <malloc.h>

namespace {
// The allocator's own starting limits, now kept fixed.
constexpr int LargeBlock = 128 * 1024;
}  // namespace

void ReturnFreedMemoryAtOnce() {
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, LargeBlock);
}

void ReleaseFreeMemory() { malloc_trim(0); }
