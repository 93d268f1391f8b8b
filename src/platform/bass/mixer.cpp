#include "platform/bass/mixer.h"

#include <algorithm>

namespace {
constexpr uint32_t OverridePosition = 0x20000;

// The sum as a 16-bit sample: clipped, halves away from zero (as lround), NaN as the low
// end. Inline, since a library call per sample cost more than the mixing around it.
int16_t ToSample(float sum) {
    const float clipped = sum >= -32768.0f ? (sum <= 32767.0f ? sum : 32767.0f) : -32768.0f;
    const int whole = int(clipped);  // toward zero; exact in this range
    const float rest = clipped - float(whole);
    return int16_t(whole + (rest >= 0.5f) - (rest <= -0.5f));
}
}  // namespace

TBassMixer::TBassMixer(int rate) : Rate_(rate) {}

uint32_t TBassMixer::AddSample(std::vector<int16_t> frames, uint32_t maxPlaybacks, uint32_t flags) {
    // One stereo frame takes two values, so a shorter vector holds nothing to play. Refusing a
    // limit of 0 here also means that PlaySample finds at least one voice to drop whenever a
    // sample is at its limit.
    if (frames.size() < 2 || maxPlaybacks == 0) return 0;
    Samples[++LastHandle] = TSample{std::move(frames), maxPlaybacks, flags};
    return LastHandle;
}

uint32_t TBassMixer::AddMusic(std::unique_ptr<TMusicModule> module) {
    if (!module) return 0;
    Musics[++LastHandle] = TMusic{std::move(module), false};
    return LastHandle;
}

bool TBassMixer::FreeSample(uint32_t sample) {
    // The voices go before the sample: MixVoices looks samples up with at(), which throws for a
    // handle that is gone.
    StopSample(sample);
    return Samples.erase(sample) != 0;
}

bool TBassMixer::FreeMusic(uint32_t music) { return Musics.erase(music) != 0; }

void TBassMixer::FreeAll() {
    Voices.clear();
    Samples.clear();
    Musics.clear();
}

uint32_t TBassMixer::PlaySample(uint32_t sample, uint32_t start, int volume, int pan, bool loop) {
    const auto it = Samples.find(sample);
    // Counts in frames, not values: 10 values are 5 frames, so `start` may be 0 to 4.
    if (it == Samples.end() || start >= it->second.Frames.size() / 2) return 0;
    const TSample& s = it->second;
    if (uint32_t(Playbacks(sample)) >= s.MaxPlaybacks) {
        if (!(s.Flags & OverridePosition)) return 0;
        // Voices are kept in starting order: the first of this sample has played longest.
        Voices.erase(std::find_if(Voices.begin(), Voices.end(),
                                  [&](const TVoice& v) { return v.Sample == sample; }));
    }
    const float gain = float(std::clamp(volume, 0, 100)) / 100.0f;
    // Pan only lowers the side it moves away from. Volume 50 with pan 40 gives a gain of 0.5, left
    // 0.5 * 60 / 100 = 0.3 and right 0.5.
    const int p = std::clamp(pan, -100, 100);
    const float left = gain * float(p > 0 ? 100 - p : 100) / 100.0f;
    const float right = gain * float(p < 0 ? 100 + p : 100) / 100.0f;
    Voices.push_back(TVoice{++LastHandle, sample, start, left, right, loop});
    return LastHandle;
}

bool TBassMixer::StopSample(uint32_t sample) {
    if (!Samples.contains(sample)) return false;
    std::erase_if(Voices, [&](const TVoice& v) { return v.Sample == sample; });
    return true;
}

bool TBassMixer::StopChannel(uint32_t channel) {
    if (const auto m = Musics.find(channel); m != Musics.end()) {
        m->second.Playing = false;
        // Music is always started afresh: a stopped module keeps only its bytes.
        m->second.Module->Sleep();
        return true;
    }
    return std::erase_if(Voices, [&](const TVoice& v) { return v.Channel == channel; }) != 0;
}

const TMusicModule* TBassMixer::Music(uint32_t music) const {
    const auto it = Musics.find(music);
    return it == Musics.end() ? nullptr : it->second.Module.get();
}

bool TBassMixer::PlayMusic(uint32_t music, std::unique_ptr<TMusicModule> module, uint32_t pos,
                           uint32_t flags) {
    const auto it = Musics.find(music);
    if (it == Musics.end()) return false;
    // Noted before the move, which leaves `module` empty.
    const bool fresh = module != nullptr;
    if (fresh) it->second.Module = std::move(module);
    // The module is never null here: AddMusic refuses null, and only a non-null one replaces it.
    it->second.Module->SetFlags(flags);
    // A fresh module already stands at its start.
    if (pos != 0xFFFFFFFFu && !(fresh && pos == 0)) it->second.Module->SetPosition(pos);
    it->second.Playing = true;
    return true;
}

void TBassMixer::SetGlobalVolumes(int music, int samples) {
    if (music >= 0) MusicVolume = std::min(music, 100);
    if (samples >= 0) SampleVolume = std::min(samples, 100);
}

void TBassMixer::StopAll() {
    Voices.clear();
    for (auto& [handle, m] : Musics) m.Playing = false;
}

int TBassMixer::Playbacks(uint32_t sample) const {
    return int(std::count_if(Voices.begin(), Voices.end(),
                             [&](const TVoice& v) { return v.Sample == sample; }));
}

bool TBassMixer::Sounding() const {
    return Running &&
           (!Voices.empty() || std::any_of(Musics.begin(), Musics.end(),
                                           [](const auto& m) { return m.second.Playing; }));
}

void TBassMixer::Mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    // With nothing sounding the sum is silence: the device gets it without a mix.
    if (!Sounding()) {
        std::fill(out, out + 2 * size_t(frames), int16_t(0));
        return;
    }
    Accu.assign(2 * size_t(frames), 0.0f);
    MixVoices(frames);
    MixMusic(frames);
    for (size_t i = 0; i < Accu.size(); ++i) out[i] = ToSample(Accu[i]);
}

void TBassMixer::MixVoices(int frames) {
    const float global = float(SampleVolume) / 100.0f;
    for (TVoice& v : Voices) {
        const std::vector<int16_t>& data = Samples.at(v.Sample).Frames;
        const size_t length = data.size() / 2;
        // The global volume is applied here and not stored in the voice, so a change also reaches
        // playbacks already under way.
        const float left = v.Left * global, right = v.Right * global;
        for (int f = 0; f < frames; ++f) {
            // Tested before each read, so a start at any valid frame works and a loop wraps in the
            // middle of a buffer. A looping voice may end a buffer with Position equal to length;
            // it wraps on the next call.
            if (v.Position >= length) {
                if (!v.Loop) break;
                v.Position = 0;
            }
            Accu[2 * f] += float(data[2 * v.Position]) * left;
            Accu[2 * f + 1] += float(data[2 * v.Position + 1]) * right;
            ++v.Position;
        }
    }
    // Removal waits until the loop above is over, as erasing inside it would invalidate its
    // iterators. A voice that ended exactly with the buffer goes now too, and so frees its place
    // under MaxPlaybacks.
    std::erase_if(Voices, [&](const TVoice& v) {
        return !v.Loop && v.Position >= Samples.at(v.Sample).Frames.size() / 2;
    });
}

void TBassMixer::MixMusic(int frames) {
    // Modules render at full scale 1, samples at that of 16 bits.
    const float gain = 32768.0f * float(MusicVolume) / 100.0f;
    for (auto& [handle, m] : Musics) {
        if (!m.Playing) continue;
        // A module that does not loop is done when it runs dry.
        if (m.Module->AddTo(Accu.data(), frames, Rate_, gain) < frames) m.Playing = false;
    }
}
