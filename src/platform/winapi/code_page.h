#pragma once

#include <string>
#include <string_view>

// The game's texts are 8-bit Windows-1252; the system around it speaks UTF-8.

// Characters that Windows-1252 lacks, and malformed bytes, are dropped.
std::string Utf8ToWindows1252(std::string_view Text);
std::string Windows1252ToUtf8(std::string_view Text);
