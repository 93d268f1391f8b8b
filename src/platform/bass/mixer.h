#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/bass/music_module.h"

// The mixer behind the audio device: loaded samples with their playbacks, the music
// modules, the global volumes and the running state. It knows no device, so it renders
// into any buffer; whoever shares it with an audio thread serialises the calls.
// Handles are never 0 and never reused while the mixer lives.
class TBassMixer {
public:
    explicit TBassMixer(int rate);
    TBassMixer(const TBassMixer&) = delete;
    TBassMixer& operator=(const TBassMixer&) = delete;

    int Rate() const { return Rate_; }

    // `frames` are interleaved stereo at the mixer's rate.
    uint32_t AddSample(std::vector<int16_t> frames, uint32_t maxPlaybacks, uint32_t flags);
    uint32_t AddMusic(std::unique_ptr<TMusicModule> module);
    bool FreeSample(uint32_t sample);
    bool FreeMusic(uint32_t music);
    void FreeAll();

    // A new playback: volume 0-100, pan -100 (left) to 100 (right). 0 when the sample is
    // unknown or all its playbacks are taken and it may not override one.
    uint32_t PlaySample(uint32_t sample, uint32_t start, int volume, int pan, bool loop);
    bool StopSample(uint32_t sample);
    // A music handle or a sample playback. A stopped music sleeps: it plays again only
    // with a fresh module.
    bool StopChannel(uint32_t channel);

    const TMusicModule* Music(uint32_t music) const;
    // Puts `module` in place of the music's module when given, then plays with `flags`
    // from `pos` (0xFFFFFFFF: where it is).
    bool PlayMusic(uint32_t music, std::unique_ptr<TMusicModule> module, uint32_t pos,
                   uint32_t flags);

    // Percent, 0-100; a negative value keeps the current one.
    void SetGlobalVolumes(int music, int samples);
    void SetRunning(bool running) { Running = running; }
    void StopAll();

    // Renders the next `frames` interleaved stereo frames; silence while not running.
    void Mix(int16_t* out, int frames);
    // False when Mix would give silence: not running, or no playback and no music playing.
    bool Sounding() const;
    // Playbacks of a sample now sounding.
    int Playbacks(uint32_t sample) const;

private:
    struct TSample {
        std::vector<int16_t> Frames;
        uint32_t MaxPlaybacks;
        uint32_t Flags;
    };
    struct TVoice {
        uint32_t Channel;
        uint32_t Sample;
        size_t Position;  // in frames
        float Left, Right;
        bool Loop;
    };
    struct TMusic {
        std::unique_ptr<TMusicModule> Module;
        bool Playing = false;
    };

    void MixVoices(int frames);
    void MixMusic(int frames);

    int Rate_;
    uint32_t LastHandle = 0;
    std::map<uint32_t, TSample> Samples;
    std::vector<TVoice> Voices;  // in the order they started
    std::map<uint32_t, TMusic> Musics;
    int MusicVolume = 100;
    int SampleVolume = 100;
    bool Running = false;
    std::vector<float> Accu;
};
