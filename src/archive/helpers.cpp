/*
 * Small self-contained helpers for rectangles, text, integer lists and weighted draws, none of
 * which keeps state between calls.
 */
#include "archive/helpers.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "archive/random.h"

bool PointInRect(const TRect& R, const TPoint& P) {
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

std::string StripFileNameChars(const std::string& Text) {
    std::string out;
    // strchr also finds the terminating null of its list, so a null character needs its own test
    // to be kept.
    for (char c : Text)
        if (std::strchr("\"*./:<>?\\|", c) == nullptr || c == '\0') out += c;
    return out;
}

bool IntInArray(int32_t Value, const TIntegers& A) {
    return std::find(A.begin(), A.end(), Value) != A.end();
}

void DeleteIntAt(int Index, TIntegers& A) {
    if (A.empty()) return;
    // Clamped at both ends: in a list of three, index 9 removes the last element and -1 the first.
    const size_t i = std::min(static_cast<size_t>(std::max(Index, 0)), A.size() - 1);
    A.erase(A.begin() + static_cast<std::ptrdiff_t>(i));
}

void AppendInt(TIntegers& A, int32_t Value) { A.push_back(Value); }

int WeightedRandom(const TIntegers& Weights, TRandom& Rnd) {
    int64_t total = 0;
    for (int32_t w : Weights) total += std::max(w, 0);
    const int64_t r =
        Rnd.Random(static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()))) + 1;
    int64_t sum = 0;
    for (size_t i = 0; i < Weights.size(); ++i) {
        // Weights 2, 0, 3 give the sums 2, 2, 5: r of 1 or 2 picks index 0, and 3 to 5 picks index
        // 2. The + 1 above keeps a leading zero weight from being picked.
        sum += std::max(Weights[i], 0);
        if (total > 0 && sum >= r) return static_cast<int>(i);
    }
    return static_cast<int>(Weights.size());
}

std::string LowerCase(const std::string& S) {
    std::string out = S;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
