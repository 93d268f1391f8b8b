#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "archive/file_folder.h"
#include "platform/bass/mixer.h"

namespace {

constexpr int Rate = 22050;
// What the audio device asks for at a time.
constexpr int DeviceFrames = 1024;
constexpr uint32_t Ramp = 1, Loop = 4;

// The start menu's music as the game plays it (ramping, looping), one device buffer per
// iteration: what the audio thread spends on the music, the module's renders ahead included
// in the buffers that start them. A fixed count of iterations, so that every run plays the
// same 47 s of the song.
void BM_MixStartMusic(benchmark::State& state) {
    if (!std::filesystem::exists(QUILLORA_GAME_ARCHIVE)) {
        state.SkipWithError("the game archive is not built");
        return;
    }
    TFileFolder Folder(QUILLORA_GAME_ARCHIVE);
    TBassMixer mixer(Rate);
    mixer.SetRunning(true);
    const uint32_t music =
        mixer.AddMusic(TMusicModule::Create(Folder.Member("ritm.it").Bytes(), Ramp | Loop));
    if (music == 0) {
        state.SkipWithError("the start music does not load");
        return;
    }
    mixer.PlayMusic(music, nullptr, 0xFFFFFFFFu, Ramp | Loop);
    std::vector<int16_t> out(2 * DeviceFrames);
    for (auto _ : state) {
        mixer.Mix(out.data(), DeviceFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * DeviceFrames);
}
BENCHMARK(BM_MixStartMusic)->Iterations(1024);

}  // namespace
