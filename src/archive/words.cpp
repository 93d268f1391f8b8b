#include "archive/words.h"

namespace {

bool IsGap(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string ExtractWord(const std::string& Line, uint8_t N) {
    std::string word;
    size_t p = 0;
    for (int k = 0; k < N; ++k) {
        while (p < Line.size() && IsGap(Line[p])) ++p;
        if (p >= Line.size()) return NoWord;
        const size_t start = p;
        while (p < Line.size() && !IsGap(Line[p])) ++p;
        word = Line.substr(start, p - start);
    }
    return word;
}

int WordCount(const std::string& Line) {
    // Word numbers are 8 bits: a line of 255 words or more counts as 254.
    int n = 1;
    while (n < 255 && ExtractWord(Line, static_cast<uint8_t>(n)) != NoWord) ++n;
    return n - 1;
}
