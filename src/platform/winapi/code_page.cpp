/*
 * Converts text between UTF-8 and Windows-1252 through one table used in both directions. Going to
 * bytes, each UTF-8 sequence is decoded to a code point and ByteOf searches the table for it;
 * going back, the byte indexes the table and AppendUtf8 encodes what it finds. No state is kept
 * between calls, and neither direction reports an error.
 */
#include "platform/winapi/code_page.h"

#include <cstdint>

namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// -1 when the code point has no byte in the code page.
int ByteOf(char32_t C) {
    // Outside 0x80..0x9F the code page and Unicode agree, so the number is the byte. Code points
    // 0x80..0x9F themselves go on to the search, match nothing there and give -1.
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return static_cast<int>(C);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == C) return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        // Three bytes reach 0xFFFF, enough for the table's largest entry, 0x2122. 0x20AC becomes
        // E2 82 AC.
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view Text) {
    std::string Out;
    size_t i = 0;
    while (i < Text.size()) {
        const auto Lead = static_cast<uint8_t>(Text[i]);
        int Length = 0;
        char32_t C = 0;
        if (Lead < 0x80) {
            Length = 1;
            C = Lead;
        } else if ((Lead & 0xE0) == 0xC0) {
            Length = 2;
            C = Lead & 0x1F;
        } else if ((Lead & 0xF0) == 0xE0) {
            Length = 3;
            C = Lead & 0x0F;
        } else if ((Lead & 0xF8) == 0xF0) {
            Length = 4;
            C = Lead & 0x07;
        } else {
            ++i;  // a stray continuation byte or an invalid lead
            continue;
        }
        // Checked before the loop, so a sequence cut off by the end of Text is never read past it.
        bool Valid = i + Length <= Text.size();
        for (int k = 1; Valid && k < Length; ++k) {
            const auto Next = static_cast<uint8_t>(Text[i + k]);
            if ((Next & 0xC0) != 0x80) Valid = false;
            C = (C << 6) | (Next & 0x3F);
        }
        if (!Valid) {
            // Only the lead is skipped, so good characters after a broken sequence survive: E2 41
            // 42 gives "AB".
            ++i;
            continue;
        }
        i += Length;
        const int Byte = ByteOf(C);
        if (Byte >= 0) Out += static_cast<char>(Byte);
    }
    return Out;
}

std::string Windows1252ToUtf8(std::string_view Text) {
    std::string Out;
    for (char Ch : Text) {
        const auto Byte = static_cast<uint8_t>(Ch);
        char32_t C = Byte;
        // The undefined bytes pass as the control characters of the same number.
        if (Byte >= 0x80 && Byte < 0xA0 && kHighControls[Byte - 0x80] != 0)
            C = kHighControls[Byte - 0x80];
        AppendUtf8(Out, C);
    }
    return Out;
}
