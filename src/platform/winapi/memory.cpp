#include "platform/winapi/memory.h"

#include <malloc.h>

void ReleaseFreeMemory() { malloc_trim(0); }
