/*
 * Turns a whole string into a 32-bit integer, with no spaces or trailing text allowed. TryStrToInt
 * does the parsing and leaves Value alone on failure; the other two only choose between raising
 * and a default.
 */
#include "platform/vcl/str_to_int.h"

#include <limits>

#include "platform/vcl/errors.h"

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
    // The prefix must come first, so "-$10" goes to the decimal branch and fails at "$".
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
            // Checked at each digit, so v cannot overflow its 64 bits however long the string.
            // "$FFFFFFFF" just fits and becomes -1.
            if (v > std::numeric_limits<uint32_t>::max()) return false;
        }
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
        // One past the maximum is let through because "-2147483648" needs it; without the minus
        // sign, 2147483648 is refused below.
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
