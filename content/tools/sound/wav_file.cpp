/*
 * Builds a WAV file in memory: the samples become 16-bit integers, then header and data are
 * appended to one byte vector, so the order of the calls is the file layout.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sound_gen {

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Writes exactly `width` bytes: the text, then zeros.
void PutBytes(std::vector<uint8_t>& out, const char* text, size_t width) {
    // Longer text is cut at the width, and text that fills it gets no closing zero.
    size_t n = std::min(std::strlen(text), width);
    out.insert(out.end(), text, text + n);
    out.insert(out.end(), width - n, 0);
}

std::vector<int16_t> ToPcm16(const std::vector<float>& mono) {
    std::vector<int16_t> pcm(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        float v = std::clamp(mono[i], -1.0f, 1.0f);
        // The clamp keeps the product within 16 bits; 0.5 gives 16384 and -1 gives -32767.
        pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return pcm;
}

std::vector<uint8_t> MakeWav(const std::vector<float>& mono, int rate) {
    std::vector<int16_t> pcm = ToPcm16(mono);
    uint32_t dataSize = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutBytes(out, "RIFF", 4);
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    PutU32(out, 36 + dataSize);
    PutBytes(out, "WAVE", 4);
    PutBytes(out, "fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(rate));
    // Bytes per second, at two per sample.
    PutU32(out, static_cast<uint32_t>(rate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutBytes(out, "data", 4);
    PutU32(out, dataSize);
    for (int16_t s : pcm) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace sound_gen
