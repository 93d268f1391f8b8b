#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_gen {

// A mono 16-bit PCM RIFF file, as the game loads its samples from memory.
std::vector<uint8_t> MakeWav(const std::vector<float>& mono, int rate);

// Float samples in -1..1 to signed 16-bit, clamped.
std::vector<int16_t> ToPcm16(const std::vector<float>& mono);

// Little-endian writers shared by the file makers.
void PutU16(std::vector<uint8_t>& out, uint32_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutBytes(std::vector<uint8_t>& out, const char* text, size_t width);

}  // namespace sound_gen
