/*
 * Converts text between UTF-8 and Windows-1252 one character at a time. Decoding builds a code
 * point from a lead byte and its continuation bytes, then looks up its single-byte code; the first
 * sequence or character that fails ends the conversion with an exception, so no partial text is
 * returned. Both directions share one table for 0x80..0x9F.
 */
#include "codepage.h"

#include <stdexcept>

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the codes Windows-1252 leaves unused.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint8_t UnicodeToCp1252(char32_t cp) {
    // U+0080..U+009F fall through to the table, which holds none of them, and are refused.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp) return static_cast<uint8_t>(0x80 + i);
    throw std::runtime_error("character U+" + std::to_string(static_cast<uint32_t>(cp)) +
                             " has no Windows-1252 code");
}

}  // namespace

char32_t Cp1252ToUnicode(uint8_t code) {
    if (code >= 0x80 && code < 0xA0) return kHighControls[code - 0x80];
    return code;
}

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            throw std::runtime_error("malformed UTF-8 at byte " + std::to_string(i));
        }
        // The last continuation byte must exist before it is read: with 3 bytes, i = 1 and extra =
        // 2, index 3 is past the end.
        if (i + extra >= utf8.size() && extra > 0)
            throw std::runtime_error("truncated UTF-8 at byte " + std::to_string(i));
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("malformed UTF-8 at byte " + std::to_string(i));
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC, stored
            // as byte 0x80.
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(static_cast<char>(UnicodeToCp1252(cp)));
        i += extra + 1;
    }
    return out;
}
