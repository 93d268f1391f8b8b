#pragma once

#include <cstdint>

// The size of the desktop the game's window opens on, asked of the video the application
// started. Without a display it gives false and leaves both at 0.
bool GetDesktopSize(int32_t& Width, int32_t& Height);
