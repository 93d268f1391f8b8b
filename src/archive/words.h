#pragma once

#include <cstdint>
#include <string>

// Words are runs of characters other than blank and tab, numbered from 1.
inline const std::string NoWord = "%&";

// The N-th word of the line; NoWord past the last word; the empty string for N = 0.
std::string ExtractWord(const std::string& Line, uint8_t N);
// The number of words, counted up to the first NoWord (a word "%&" ends the count).
int WordCount(const std::string& Line);
