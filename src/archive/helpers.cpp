/*
 * Small free functions for file names, integer lists, weighted draws and number text. They keep no
 * state of their own: DeleteIntAt and AppendInt change the caller's list in place, and
 * WeightedRandom advances the generator it is given. Number reading goes through TryStrToInt,
 * whose false StrToInt turns into EConvertError and StrToIntDef into the caller's default.
 */
#include "archive/helpers.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "archive/errors.h"
#include "archive/random.h"

bool PointInRect(const TRect& R, const TPoint& P) {
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

std::string StripFileNameChars(const std::string& Text) {
    std::string out;
    // strchr also finds the closing zero of its list, so a zero byte would count as forbidden; the
    // second test keeps it in the text.
    for (char c : Text)
        if (std::strchr("\"*./:<>?\\|", c) == nullptr || c == '\0') out += c;
    return out;
}

bool IntInArray(int32_t Value, const TIntegers& A) {
    return std::find(A.begin(), A.end(), Value) != A.end();
}

void DeleteIntAt(int Index, TIntegers& A) {
    if (A.empty()) return;
    // A negative Index removes the first element.
    const size_t i = std::min(static_cast<size_t>(std::max(Index, 0)), A.size() - 1);
    A.erase(A.begin() + static_cast<std::ptrdiff_t>(i));
}

void AppendInt(TIntegers& A, int32_t Value) { A.push_back(Value); }

int WeightedRandom(const TIntegers& Weights, TRandom& Rnd) {
    int64_t total = 0;
    for (int32_t w : Weights) total += std::max(w, 0);
    // r lies in 1 .. total. Weights 2, 0, 3 give total 5: r of 1 or 2 picks index 0, 3 to 5 picks
    // index 2, and the zero weight is never reached. With total 0 the loop picks nothing.
    const int64_t r =
        Rnd.Random(static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()))) + 1;
    int64_t sum = 0;
    for (size_t i = 0; i < Weights.size(); ++i) {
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

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TryStrToInt(const std::string& S, int32_t& Value) {
    size_t p = 0;
    const bool hex = !S.empty() && (S[0] == '$' || S[0] == 'x' || S[0] == 'X' ||
                                    (S.size() > 1 && S[0] == '0' && (S[1] == 'x' || S[1] == 'X')));
    if (hex) {
        p = S[0] == '0' ? 2 : 1;
        if (p == S.size()) return false;
        uint64_t v = 0;
        for (; p < S.size(); ++p) {
            const int d = HexDigit(S[p]);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint64_t>(d);
            // Tested after each digit, so v cannot overflow 64 bits however long the text is.
            if (v > std::numeric_limits<uint32_t>::max()) return false;
        }
        // "$FFFFFFFF" gives -1.
        Value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    bool negative = false;
    if (p < S.size() && (S[p] == '+' || S[p] == '-')) negative = S[p++] == '-';
    if (p == S.size()) return false;
    int64_t v = 0;
    for (; p < S.size(); ++p) {
        if (S[p] < '0' || S[p] > '9') return false;
        v = v * 10 + (S[p] - '0');
        // One past the maximum passes here so that "-2147483648" can be read; without the minus
        // sign it is refused below.
        if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) return false;
    Value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const std::string& S) {
    int32_t v = 0;
    if (!TryStrToInt(S, v)) throw EConvertError(S);
    return v;
}

int32_t StrToIntDef(const std::string& S, int32_t Default) {
    int32_t v = 0;
    return TryStrToInt(S, v) ? v : Default;
}
