#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_gen {

// Every sample and module sample is made at this rate.
constexpr int kRate = 22050;

using Wave = std::vector<float>;

// One sine partial of a tone: frequency ratio to the fundamental, level, and
// exponential decay rate per second (0 holds).
struct Partial {
    double ratio;
    double amp;
    double decay;
};

// Deterministic white noise, so every build makes the same bytes.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed) {}
    float Next();

private:
    uint32_t state_;
};

size_t Samples(double seconds);
Wave Silence(double seconds);

// Raised-cosine fades at both ends: no step at the start or the end.
void FadeEdges(Wave& w, double inSeconds, double outSeconds);
void Normalize(Wave& w, float peak);
void MixInto(Wave& dst, const Wave& src, size_t offset, float gain);
float Peak(const Wave& w);

// Sum of decaying partials; partials that would reach the top of the band are left out.
Wave Additive(double freq, double seconds, const std::vector<Partial>& partials,
              double attackSeconds);
// Sine whose pitch glides exponentially from f0 to f1 with an exponential decay.
Wave Glide(double f0, double f1, double seconds, double decayPerSecond);
// Noise through a one-pole band (low-pass cut, then high-pass cut), decaying.
Wave NoiseBurst(double seconds, double lowCut, double highCut, double decayPerSecond,
                uint32_t seed);

// The module instruments, each a tone at `freq`.
Wave PluckTone(double freq, double seconds);
Wave PianoTone(double freq, double seconds);
Wave BellTone(double freq, double seconds);
Wave MarimbaTone(double freq, double seconds);
Wave FluteTone(double freq, double seconds);
Wave PadTone(double freq, double seconds);
Wave BassTone(double freq, double seconds);
Wave SoftKick();
Wave Shaker();
// A soft reed: odd partials, breathy swell.
Wave ReedTone(double freq, double seconds);

}  // namespace sound_gen
