#include "platform/bass/bass.h"

#include <SDL.h>

#include <algorithm>

#include "platform/bass/mixer.h"
#include "platform/bass/wav_decode.h"

namespace {

// The part of `file` a load names; empty when it runs past the end.
std::span<const uint8_t> Slice(std::span<const uint8_t> file, uint32_t offset, uint32_t length) {
    // Checked before the subtraction, which would otherwise wrap to a huge rest.
    if (offset > file.size()) return {};
    const size_t rest = file.size() - offset;
    if (length == 0) return file.subspan(offset);
    // Comparing with the rest avoids an overflowing offset + length. In a file of 100 bytes,
    // offset 90 with length 20 gives an empty span, not the 10 bytes left.
    return length <= rest ? file.subspan(offset, length) : std::span<const uint8_t>{};
}

}  // namespace

// Defined here and not in the header, where TBassMixer is only declared: the unique_ptr needs the
// full type to delete it.
TBass::TBass() = default;

TBass::~TBass() { BASS_Free(); }

template <typename F>
auto TBass::Locked(F change) {
    using R = decltype(change(*Mixer));
    if (!Mixer) return R{};
    if (Device == 0) return change(*Mixer);
    R result;
    {
        const std::lock_guard lock(MixerLock);
        result = change(*Mixer);
    }
    MixerChanged.notify_one();
    return result;
}

void TBass::Feed(void* self, uint8_t* stream, int len) {
    TBass& bass = *static_cast<TBass*>(self);
    std::unique_lock lock(bass.MixerLock);
    // While nothing sounds, sleep until a change may make something sound: the device plays
    // silence of its own meanwhile, and the buffer mixed on waking goes out at once.
    bass.MixerChanged.wait(lock, [&] { return bass.Closing || bass.Mixer->Sounding(); });
    bass.Mixer->Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

uint32_t TBass::BASS_GetVersion() const { return 1u | 8u << 16; }

bool TBass::BASS_Init(int device, uint32_t freq, uint32_t /*flags*/, void* /*win*/) {
    if (Mixer || freq < 8000 || freq > 192000) return false;
    auto mixer = std::make_unique<TBassMixer>(int(freq));
    if (device == 0) {
        Mixer = std::move(mixer);
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Closing = false;
    SDL_AudioSpec want{};
    want.freq = int(freq);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Feed;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (Device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mixer = std::move(mixer);
    // The device always runs; the mixer gives silence until BASS_Start.
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

bool TBass::BASS_Start() {
    return Locked([](TBassMixer& m) {
        m.SetRunning(true);
        return true;
    });
}

bool TBass::BASS_Pause() {
    return Locked([](TBassMixer& m) {
        m.SetRunning(false);
        return true;
    });
}

bool TBass::BASS_Stop() {
    return Locked([](TBassMixer& m) {
        m.StopAll();
        m.SetRunning(false);
        return true;
    });
}

void TBass::BASS_Free() {
    Prepared.clear();  // waits for what is still being loaded
    if (Device != 0) {
        {
            const std::lock_guard lock(MixerLock);
            Closing = true;
        }
        MixerChanged.notify_one();
        SDL_CloseAudioDevice(Device);  // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Device = 0;
    }
    Mixer.reset();
}

bool TBass::BASS_SetGlobalVolumes(int musvol, int samvol, int /*strvol*/) {
    return Locked([&](TBassMixer& m) {
        m.SetGlobalVolumes(musvol, samvol);
        return true;
    });
}

HSAMPLE TBass::BASS_SampleLoad(bool mem, std::span<const uint8_t> file, uint32_t offset,
                               uint32_t length, uint32_t max, uint32_t flags) {
    if (!mem || !Mixer) return 0;
    // Decoding happens outside the lock, so the music does not stutter meanwhile.
    auto frames = DecodeWav(Slice(file, offset, length), Mixer->Rate());
    if (!frames) return 0;
    return Locked([&](TBassMixer& m) { return m.AddSample(std::move(*frames), max, flags); });
}

HMUSIC TBass::BASS_MusicLoad(bool mem, std::span<const uint8_t> file, uint32_t offset,
                             uint32_t length, uint32_t flags) {
    if (!mem || !Mixer) return 0;
    const std::span<const uint8_t> bytes = Slice(file, offset, length);
    std::unique_ptr<TMusicModule> module;
    const auto prepared = std::find_if(Prepared.begin(), Prepared.end(), [&](const auto& p) {
        return p.Flags == flags && p.Bytes->size() == bytes.size() &&
               std::equal(bytes.begin(), bytes.end(), p.Bytes->begin());
    });
    if (prepared != Prepared.end()) {
        // The same bytes load the same way, or fail the same way.
        module = prepared->Module.get();
        Prepared.erase(prepared);
    } else {
        module = TMusicModule::Create(bytes, flags);
    }
    if (!module) return 0;
    // Loaded to know it loads; it wakes when it is played, which builds it afresh anyway.
    module->Sleep();
    return Locked([&](TBassMixer& m) { return m.AddMusic(std::move(module)); });
}

void TBass::PrepareMusic(std::vector<uint8_t> file, uint32_t flags) {
    if (!Mixer || file.empty()) return;
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(file));
    Prepared.push_back({bytes, flags, std::async(std::launch::async, [bytes, flags] {
                            auto module = TMusicModule::CreateShared(bytes, flags);
                            if (module) module->Sleep();
                            return module;
                        })});
}

bool TBass::BASS_SampleFree(HSAMPLE handle) {
    return Locked([&](TBassMixer& m) { return m.FreeSample(handle); });
}

bool TBass::BASS_MusicFree(HMUSIC handle) {
    return Locked([&](TBassMixer& m) { return m.FreeMusic(handle); });
}

HCHANNEL TBass::BASS_SamplePlayEx(HSAMPLE handle, uint32_t start, int freq, int volume, int pan,
                                  bool loop) {
    // Values out of range are refused, not clamped: volume 101 starts nothing and gives 0.
    if (freq != -1 || volume < -1 || volume > 100 || pan < -101 || pan > 100) return 0;
    return Locked([&](TBassMixer& m) {
        return m.PlaySample(handle, start, volume == -1 ? 100 : volume, pan == -101 ? 0 : pan,
                            loop);
    });
}

bool TBass::BASS_MusicPlayEx(HMUSIC handle, uint32_t pos, int flags, bool reset) {
    if (!Mixer) return false;
    // Only this thread adds or frees modules, so the one found here stays while the new
    // one is built outside the lock.
    const TMusicModule* current = Locked([&](TBassMixer& m) { return m.Music(handle); });
    if (!current) return false;
    const uint32_t wanted = flags == -1 ? current->Flags() : uint32_t(flags);
    std::unique_ptr<TMusicModule> fresh;
    // A module that never played stands at its start: waking it is a fresh start too.
    if (reset || current->Asleep()) {
        fresh = current->Rebuilt(wanted);
        if (!fresh) return false;
    }
    return Locked(
        [&](TBassMixer& m) { return m.PlayMusic(handle, std::move(fresh), pos, wanted); });
}

bool TBass::BASS_ChannelStop(uint32_t handle) {
    return Locked([&](TBassMixer& m) { return m.StopChannel(handle); });
}

bool TBass::BASS_SampleStop(HSAMPLE handle) {
    return Locked([&](TBassMixer& m) { return m.StopSample(handle); });
}

void TBass::Mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    // The lambda returns true, so false can only mean there is no mixer. The buffer is then filled
    // with silence, two samples per frame, rather than left with its old contents.
    if (!Locked([&](TBassMixer& m) {
            m.Mix(out, frames);
            return true;
        }))
        std::fill(out, out + 2 * size_t(frames), int16_t(0));
}
