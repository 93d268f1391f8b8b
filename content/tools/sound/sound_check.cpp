// Listening aid for the tunes: loads each module with the audio library the game uses,
// fails on any message it logs, reports one loop's length and level, and writes the loop
// as a WAV into the output folder for listening or measuring:
// sound_check <output folder> <module>...
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <vector>

#include "wav_file.h"

namespace {

// Plays one module from start to end, prints its figures and writes the mono mix as a WAV. The
// result is true only if the library logged nothing, reported no warnings and the peak lies
// strictly between 0.01 and 1.0. Data the library cannot load makes the module constructor throw,
// which main turns into a failure of that one module.
bool CheckOne(const std::string& path, const std::filesystem::path& outDir) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ostringstream log;
    openmpt::module mod(data, log);
    constexpr int kOutRate = 44100;
    std::vector<float> left(4096), right(4096), mono;
    size_t n;
    double stereo = 0.0;
    // read returns 0 once the song has ended, and libopenmpt plays a song once by default, so this
    // loop finishes even for a module that jumps back to its start.
    while ((n = mod.read(kOutRate, left.size(), left.data(), right.data())) > 0) {
        for (size_t i = 0; i < n; ++i) {
            mono.push_back(0.5f * (left[i] + right[i]));
            // Power is summed per channel before any mixing, so sounds that cancel in the mono mix
            // still count towards the loudness.
            stereo += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
        }
    }
    float peak = 0.0f;
    double sum = 0.0;
    for (float v : mono) {
        peak = std::max(peak, std::fabs(v));
        sum += double(v) * v;
    }
    double rms = mono.empty() ? 0.0 : std::sqrt(sum / mono.size());
    // Mean power in decibels relative to 1.0: a steady 0.1 in both channels gives 0.01, so -20 dB.
    // The -99 stands in when nothing was rendered.
    const double loudness = mono.empty() ? -99.0 : 10 * std::log10(stereo / mono.size());
    std::cout << path << ": " << mod.get_duration_seconds() << " s, peak " << peak << ", rms "
              << rms << ", loudness " << loudness << " dB RMS, channels " << mod.get_num_channels()
              << "\n";
    std::vector<uint8_t> wav = sound_gen::MakeWav(mono, kOutRate);
    std::filesystem::path target =
        outDir / (std::filesystem::path(path).filename().string() + ".wav");
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    // The WAV is already written by now, so a module that fails can still be listened to.
    std::string warnings = mod.get_metadata("warnings");
    if (!log.str().empty() || !warnings.empty()) {
        std::cout << "  library said:\n" << log.str() << warnings << "\n";
        return false;
    }
    return peak > 0.01f && peak < 1.0f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output folder> <module>...\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        try {
            // CheckOne stands left of && so that it runs for every module, even after an earlier
            // one has failed.
            ok = CheckOne(argv[i], argv[1]) && ok;
        } catch (const std::exception& e) {
            std::cout << argv[i] << ": " << e.what() << "\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
