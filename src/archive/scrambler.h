#pragma once

#include <string>

// The scrambling of the player's files (saved games, high scores): every byte from blank
// (32) to 255 moves a fixed number of places along that range, with wrap-around; control
// codes, tab and line breaks among them, stay as they are, so a line stays one line.
inline constexpr int ScrambleFirst = 32;
inline constexpr int ScrambleLast = 255;
inline constexpr int ScrambleAmount = 87;

std::string EncodeStr(const std::string& Text);
std::string DecodeStr(const std::string& Text);
