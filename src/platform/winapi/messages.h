#pragma once

#include <cstdint>

// Window message numbers and parameter types as the game posts and reads them.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_USER = 0x0400;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
