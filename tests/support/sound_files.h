#pragma once

// Sound files made in code for the audio tests: a PCM WAVE writer and a tiny
// four-channel tracker module.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// `values` are the raw sample values, channels interleaved (unsigned for 8 bits).
inline std::vector<uint8_t> MakeWav(uint32_t rate, int channels, int bits,
                                    const std::vector<int>& values) {
    const uint32_t dataBytes = uint32_t(values.size()) * bits / 8;
    std::vector<uint8_t> w;
    for (char c : std::string("RIFF")) w.push_back(uint8_t(c));
    PutLe(w, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) w.push_back(uint8_t(c));
    PutLe(w, 16, 4);
    PutLe(w, 1, 2);
    PutLe(w, channels, 2);
    PutLe(w, rate, 4);
    PutLe(w, rate * channels * bits / 8, 4);
    PutLe(w, channels * bits / 8, 2);
    PutLe(w, bits, 2);
    for (char c : std::string("data")) w.push_back(uint8_t(c));
    PutLe(w, dataBytes, 4);
    for (int v : values) PutLe(w, uint32_t(v), bits / 8);
    return w;
}

// A mono 16-bit sample of `frames` frames all at `level`.
inline std::vector<uint8_t> MakeLevelWav(uint32_t rate, int frames, int level) {
    return MakeWav(rate, 1, 16, std::vector<int>(size_t(frames), level));
}

// One pattern at one tick a row: looped square-wave notes on row 0 (channel 0) and row 2
// (channel 2), a pattern break on row 3, so the whole song lasts four rows (80 ms) and
// then starts over or ends. The second note sounds on into the next time round, so a
// module that is not really restarted is heard at once.
inline std::vector<uint8_t> MakeModule() {
    std::vector<uint8_t> m(20, 0);  // title
    for (int s = 0; s < 31; ++s) {
        std::vector<uint8_t> h(30, 0);
        if (s == 0) {
            h[23] = 16;  // length in words, big-endian
            h[25] = 64;  // volume
            h[29] = 16;  // loop length in words: loops over the whole sample
        }
        m.insert(m.end(), h.begin(), h.end());
    }
    m.push_back(1);  // orders in the song
    m.push_back(0x7f);
    m.resize(m.size() + 128, 0);  // order 0 is pattern 0
    for (char c : std::string("M.K.")) m.push_back(uint8_t(c));
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    auto cell = [&](int row, int ch) { return &pattern[size_t(row * 4 + ch) * 4]; };
    const int period = 428;
    uint8_t* note = cell(0, 0);
    note[0] = uint8_t(period >> 8);
    note[1] = uint8_t(period & 0xff);
    note[2] = 0x1f;  // sample 1, effect F (speed)
    note[3] = 0x01;
    uint8_t* late = cell(2, 2);
    late[0] = uint8_t(period >> 8);
    late[1] = uint8_t(period & 0xff);
    late[2] = 0x10;        // sample 1
    cell(3, 1)[2] = 0x0d;  // pattern break
    m.insert(m.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 32; ++i) m.push_back(uint8_t(i < 16 ? 100 : -100));
    return m;
}

inline int Peak(const std::vector<int16_t>& buf, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < buf.size(); ++i) peak = std::max(peak, std::abs(int(buf[i])));
    return peak;
}
