#pragma once

#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/bass/music_module.h"

class TBassMixer;

// The audio library the game talks to: one output device, opened by BASS_Init and owned
// by this object (the main form keeps the one instance), with the library's operations
// as methods under their own names and flag values. The device runs in callback mode so
// that music goes on while the game is busy loading; every call takes the mixer's lock
// around what it changes, so callers stay single-threaded. While nothing sounds the device
// thread sleeps until a call changes something, rather than waking for every buffer of
// silence.
//
// Loads read from memory given as a span: the game's streams are refilled on every read,
// so the bytes are copied, and a length of 0 means "the rest of the span from offset".
using HSAMPLE = uint32_t;
using HMUSIC = uint32_t;
using HCHANNEL = uint32_t;

constexpr uint32_t BASS_SAMPLE_OVER_POS = 0x20000;  // a new playback beyond the limit
                                                    // replaces the longest-playing one
constexpr uint32_t BASS_MUSIC_RAMP = 1;
constexpr uint32_t BASS_MUSIC_LOOP = 4;

class TBass {
public:
    TBass();
    ~TBass();
    TBass(const TBass&) = delete;
    TBass& operator=(const TBass&) = delete;

    // Version 1.8: 1 in the low word, 8 in the high word.
    uint32_t BASS_GetVersion() const;
    // Opens the default output (device -1) at `freq` Hz, 16-bit stereo; output stays
    // silent until BASS_Start. Device 0 is "no sound": everything works but only Mix
    // renders, which keeps checks of what is heard exact. False when already open or no
    // device can be had.
    bool BASS_Init(int device, uint32_t freq, uint32_t flags, void* win);
    bool BASS_Start();
    // Everything holds its place until BASS_Start.
    bool BASS_Pause();
    // Stops every playback and module, and the output.
    bool BASS_Stop();
    // Closes the device and releases every sample and module.
    void BASS_Free();
    // Percent (0-100) for music and samples; -1 keeps a volume. No streams are played.
    bool BASS_SetGlobalVolumes(int musvol, int samvol, int strvol);

    // A RIFF WAVE file (PCM, 8 or 16 bits, mono or stereo). `max` playbacks may sound at
    // once. 0 when the data is no such file or the device is not open.
    HSAMPLE BASS_SampleLoad(bool mem, std::span<const uint8_t> file, uint32_t offset,
                            uint32_t length, uint32_t max, uint32_t flags);
    // A tracker module; flags BASS_MUSIC_RAMP, BASS_MUSIC_LOOP. It plays on BASS_MusicPlayEx.
    HMUSIC BASS_MusicLoad(bool mem, std::span<const uint8_t> file, uint32_t offset, uint32_t length,
                          uint32_t flags);
    // Loads the module of these bytes on a thread of its own, for the BASS_MusicLoad of the
    // same bytes and flags to take instead of loading it then.
    void PrepareMusic(std::vector<uint8_t> file, uint32_t flags);
    bool BASS_SampleFree(HSAMPLE handle);
    bool BASS_MusicFree(HMUSIC handle);

    // Starts a new playback at frame `start`. freq -1 only (the sample's own rate), volume
    // 0-100 or -1 (100), pan -100 to 100 or -101 (centre). The playback's channel, 0 on failure.
    HCHANNEL BASS_SamplePlayEx(HSAMPLE handle, uint32_t start, int freq, int volume, int pan,
                               bool loop);
    // Plays from `pos` (order in the low word, row in the high word; 0xFFFFFFFF where it
    // is); flags -1 keep the current ones; reset starts the module afresh, every note and
    // effect cleared.
    bool BASS_MusicPlayEx(HMUSIC handle, uint32_t pos, int flags, bool reset);
    // A music handle or a sample playback's channel.
    bool BASS_ChannelStop(uint32_t handle);
    // Every playback of the sample.
    bool BASS_SampleStop(HSAMPLE handle);

    // Renders the next frames (interleaved stereo) as the device would, under its lock:
    // what is heard can be checked with no one listening.
    void Mix(int16_t* out, int frames);

private:
    // Runs `change` on the mixer under its lock, and wakes the device thread; false when the
    // device is not open.
    template <typename F>
    auto Locked(F change);
    // The device's callback: the next buffer, once something sounds.
    static void Feed(void* self, uint8_t* stream, int len);

    uint32_t Device = 0;
    std::unique_ptr<TBassMixer> Mixer;
    std::mutex MixerLock;
    std::condition_variable MixerChanged;
    bool Closing = false;  // the device thread must not wait any more
    struct TPreparedMusic {
        std::shared_ptr<const std::vector<uint8_t>> Bytes;
        uint32_t Flags;
        std::future<std::unique_ptr<TMusicModule>> Module;
    };
    std::vector<TPreparedMusic> Prepared;
};
