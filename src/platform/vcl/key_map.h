#pragma once

#include <cstdint>

// The Windows virtual-key code of an SDL key code (Delete 46, F1 112, keypad Enter is a
// second Return); 0 for a key the game has no code for.
uint16_t VirtualKeyOf(int32_t SdlKey);
