/*
 * Serialises a module into the bytes of an Impulse Tracker file. WriteIt first has CheckModule
 * refuse what the format cannot hold, then appends the header, order list, offset tables, sample
 * headers, patterns packed by PackPattern and finally the sample data. Offsets are unknown until
 * their targets are reached, so they are written as zeros and patched through SetU32, which makes
 * the order of these steps matter.
 */
#include "it_module.h"

#include <stdexcept>

#include "wav_file.h"

namespace sound_gen {

namespace {

constexpr size_t kHeaderSize = 0xC0;
constexpr size_t kSampleHeaderSize = 0x50;

// Overwrites four bytes already in the buffer, lowest byte first. It does not grow the buffer:
// at() throws if the place was not reserved.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// Stores just the filled cells, each as a channel byte, a mask and the values the mask announces.
// Note 60 with sample 1 at volume 64 in the first channel and no command becomes 0x81, 0x07, 60,
// 1, 64. The values must follow in mask bit order, as a reader has nothing else to tell them
// apart.
std::vector<uint8_t> PackPattern(const ItPattern& p) {
    std::vector<uint8_t> data;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.channels; ++c) {
            const ItCell& cell = p.At(r, c);
            if (cell.Empty()) continue;
            uint8_t mask = 0;
            if (cell.note != kItNoNote) mask |= 1;
            if (cell.sample != 0) mask |= 2;
            if (cell.volume != kItNoVolume) mask |= 4;
            if (cell.command != 0) mask |= 8;
            // Channels count from 1 because a zero byte ends the row; the high bit says that a
            // mask byte follows.
            data.push_back(static_cast<uint8_t>((c + 1) | 0x80));
            data.push_back(mask);
            if (mask & 1) data.push_back(cell.note);
            if (mask & 2) data.push_back(cell.sample);
            if (mask & 4) data.push_back(cell.volume);
            if (mask & 8) {
                data.push_back(cell.command);
                data.push_back(cell.param);
            }
        }
        // Written for empty rows too, since a reader counts rows by these marks.
        data.push_back(0);
    }
    std::vector<uint8_t> out;
    // The length covers the packed rows only, not this 8-byte header.
    PutU16(out, static_cast<uint32_t>(data.size()));
    PutU16(out, static_cast<uint32_t>(p.rows));
    PutU32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void CheckModule(const ItModule& m) {
    if (m.orders.empty() || m.orders.size() > 254) throw std::invalid_argument("order count");
    if (m.patterns.empty() || m.patterns.size() > 240) throw std::invalid_argument("patterns");
    if (m.samples.empty() || m.samples.size() > 99) throw std::invalid_argument("samples");
    if (m.channelPan.size() > 64 || m.channelVolume.size() != m.channelPan.size()) {
        throw std::invalid_argument("channels");
    }
    for (uint8_t o : m.orders) {
        // With at most 240 patterns, a valid order also stays clear of 255, the end mark of the
        // list.
        if (o >= m.patterns.size()) throw std::invalid_argument("order names no pattern");
    }
    for (const ItPattern& p : m.patterns) {
        if (p.rows < 32 || p.rows > 200 || p.channels > int(m.channelPan.size())) {
            throw std::invalid_argument("pattern size");
        }
        for (const ItCell& c : p.cells) {
            bool noteOk = c.note == kItNoNote || c.note <= 119 || c.note == kItNoteCut;
            // Sample numbers start at 1, so a number equal to the sample count is still valid and
            // 0 means none.
            if (!noteOk || c.sample > m.samples.size() ||
                (c.volume != kItNoVolume && c.volume > 64)) {
                throw std::invalid_argument("cell");
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> WriteIt(const ItModule& m) {
    CheckModule(m);
    const uint32_t ordNum = static_cast<uint32_t>(m.orders.size() + 1);  // with the end mark
    const uint32_t smpNum = static_cast<uint32_t>(m.samples.size());
    const uint32_t patNum = static_cast<uint32_t>(m.patterns.size());

    std::vector<uint8_t> out;
    PutBytes(out, "IMPM", 4);
    PutBytes(out, m.title.c_str(), 26);
    out.push_back(4);   // rows per beat
    out.push_back(16);  // rows per measure
    PutU16(out, ordNum);
    PutU16(out, 0);  // no instruments: sample mode
    PutU16(out, smpNum);
    PutU16(out, patNum);
    PutU16(out, 0x0214);       // written as
    PutU16(out, 0x0214);       // compatible with
    PutU16(out, 0x01 | 0x08);  // stereo, linear slides
    PutU16(out, 0);            // no message
    out.push_back(m.globalVolume);
    out.push_back(m.mixVolume);
    out.push_back(m.speed);
    out.push_back(m.tempo);
    out.push_back(128);  // panning separation
    out.push_back(0);    // pitch wheel depth
    PutU16(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    for (size_t c = 0; c < 64; ++c) {
        // The file has 64 channel slots whatever the module uses; the spare ones get centre pan
        // with the high bit, which marks a channel as disabled.
        out.push_back(c < m.channelPan.size() ? m.channelPan[c] : uint8_t(32 | 128));
    }
    for (size_t c = 0; c < 64; ++c) {
        out.push_back(c < m.channelVolume.size() ? m.channelVolume[c] : uint8_t(64));
    }
    out.insert(out.end(), m.orders.begin(), m.orders.end());
    out.push_back(255);

    const size_t sampleOffsets = out.size();
    // Both tables are reserved before any target is written, samples first. With 3 orders and the
    // end mark after the 192-byte header they start at 196; 2 samples and 3 patterns take 20
    // bytes, so the first sample header lands at 216.
    out.resize(out.size() + 4 * (smpNum + patNum), 0);
    const size_t patternOffsets = sampleOffsets + 4 * smpNum;

    std::vector<size_t> sampleHeaders;
    for (uint32_t i = 0; i < smpNum; ++i) {
        const ItSample& s = m.samples[i];
        SetU32(out, sampleOffsets + 4 * i, static_cast<uint32_t>(out.size()));
        sampleHeaders.push_back(out.size());
        PutBytes(out, "IMPS", 4);
        PutBytes(out, "", 12);
        out.push_back(0);
        out.push_back(s.globalVolume);
        // Bit 0 says that data is present, so an empty sample keeps only the 16-bit flag.
        out.push_back(s.data.empty() ? 0x02 : 0x03);  // 16-bit, data present
        out.push_back(s.volume);
        PutBytes(out, s.name.c_str(), 26);
        out.push_back(0x01);  // signed samples
        out.push_back(32);    // default pan, not used
        // Counted in samples, not bytes: 1000 values are written as 1000 though they fill 2000
        // bytes.
        PutU32(out, static_cast<uint32_t>(s.data.size()));
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, s.c5Speed);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);  // data pointer, set below
        PutU32(out, 0);  // no vibrato
    }
    for (uint32_t i = 0; i < patNum; ++i) {
        SetU32(out, patternOffsets + 4 * i, static_cast<uint32_t>(out.size()));
        std::vector<uint8_t> packed = PackPattern(m.patterns[i]);
        // The length field has 16 bits, so the packed rows may take up to 65535 bytes; the 8
        // allows for the pattern header.
        if (packed.size() > 0xFFFF + 8) throw std::invalid_argument("pattern too large");
        out.insert(out.end(), packed.begin(), packed.end());
    }
    for (uint32_t i = 0; i < smpNum; ++i) {
        // 0x48 is the place of the data pointer within a sample header, left at zero above because
        // the data comes after all headers and patterns.
        SetU32(out, sampleHeaders[i] + 0x48, static_cast<uint32_t>(out.size()));
        for (int16_t v : m.samples[i].data) PutU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

}  // namespace sound_gen
