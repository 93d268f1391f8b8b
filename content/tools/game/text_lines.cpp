/*
 * Cuts text into lines and lines into words. LineKey and JoinWords both build on the words that
 * SplitWords yields, so blanks and tabs before, between or after words never reach a key or a
 * joined text.
 */
#include "text_lines.h"

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // Skips the LF of a CR LF pair; without this "a\r\nb" would give an empty line between
            // "a" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
        }
    }
    // A final break adds no empty line: "a\n" gives one line, "a\n\n" gives two.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            if (!current.empty()) words.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

std::string LineKey(const std::string& line) {
    const auto words = SplitWords(line);
    if (words.empty()) return "%&";
    std::string key = words[0];
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::string JoinWords(const std::vector<std::string>& words, size_t first) {
    std::string out;
    for (size_t i = first; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}
