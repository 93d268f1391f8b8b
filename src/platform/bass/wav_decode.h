#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Turns a RIFF WAVE file (PCM, 8 or 16 bits, mono or stereo, any rate) into interleaved
// 16-bit stereo frames at the mixer's rate. Nothing else is a sound to us: anything
// malformed, truncated in its headers or of another format gives nullopt.
std::optional<std::vector<int16_t>> DecodeWav(std::span<const uint8_t> file, int mixRate);
