// Windows-1252, the game's 8-bit character set: our data is written in UTF-8
// and converted on the way into the archive.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point of a Windows-1252 byte; 0 for the five unused codes.
char32_t Cp1252ToUnicode(uint8_t code);

// Converts UTF-8 text to Windows-1252; throws std::runtime_error naming the
// first character the code page cannot hold or a malformed sequence.
std::string Utf8ToCp1252(const std::string& utf8);
