// A sound file as the audio library decodes it, loaded as a sample and played through the
// mixer for a few blocks.
#include <array>

#include "platform/bass/bass.h"
#include "platform/bass/wav_decode.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::span<const uint8_t> File(Data, Size);
    for (int Rate : {22050, 44100}) {
        const auto Frames = DecodeWav(File, Rate);
        if (Frames) FuzzCheck(Frames->size() % 2 == 0, "whole stereo frames");
    }
    TBass Bass;
    Bass.BASS_Init(0, 44100, 0, nullptr);
    const HSAMPLE Sample = Bass.BASS_SampleLoad(true, File, 0, 0, 3, BASS_SAMPLE_OVER_POS);
    FuzzCheck((Sample != 0) == DecodeWav(File, 44100).has_value(), "loads what decodes");
    if (Sample != 0) {
        Bass.BASS_Start();
        std::array<int16_t, 2 * 512> Block{};
        for (int Start : {0, 100, 0, 0}) {
            Bass.BASS_SamplePlayEx(Sample, uint32_t(Start), -1, 80, -30, false);
            Bass.Mix(Block.data(), 512);
        }
        Bass.BASS_SampleFree(Sample);
    }
    Bass.BASS_Free();
    return 0;
}
