// The line and word conventions of the game's text data, as its readers see them.
#pragma once

#include <string>
#include <vector>

// Lines split at CR, LF or both.
std::vector<std::string> SplitLines(const std::string& text);

// Words are runs of characters other than blank and tab.
std::vector<std::string> SplitWords(const std::string& line);

// The key of a line: its first word, ASCII letters lower-cased; "%&" for none.
std::string LineKey(const std::string& line);

// Words from index `first` (0-based) joined by single blanks.
std::string JoinWords(const std::vector<std::string>& words, size_t first);
