/*
 * Synthesizes the mono waves behind the instruments and drums. The tones are either sums of
 * partials from Additive or loops that advance a phase sample by sample; the drums shape a Glide
 * or a NoiseBurst. Each instrument ends with Normalize to 0.9, because summed partials can exceed
 * 1 and fades change the peak. Nothing is kept between calls and noise seeds are passed in or
 * fixed, so equal arguments give equal waves.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound_gen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Lies below half of kRate, 11025 Hz, above which a partial would fold back as a false lower tone.
constexpr double kTopOfBand = 9500.0;

// One-pole smoothing coefficient for a cut-off frequency.
double PoleFor(double cutoff) { return 1.0 - std::exp(-kTwoPi * cutoff / kRate); }

}  // namespace

// A linear congruential generator that relies on 32-bit wrap-around. The lowest eight bits are
// dropped because they repeat after short periods; the next sixteen map to -1 up to just under 1.
float NoiseSource::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>((state_ >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

Wave Silence(double seconds) { return Wave(Samples(seconds), 0.0f); }

// Both lengths are clamped to the wave, and where the fades overlap their factors multiply. A
// length of 0 leaves that end untouched.
void FadeEdges(Wave& w, double inSeconds, double outSeconds) {
    size_t in = std::min(Samples(inSeconds), w.size());
    size_t out = std::min(Samples(outSeconds), w.size());
    for (size_t i = 0; i < in; ++i) {
        w[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    }
    for (size_t i = 0; i < out; ++i) {
        size_t k = w.size() - 1 - i;  // the last sample becomes exactly zero
        w[k] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
    }
}

float Peak(const Wave& w) {
    float p = 0.0f;
    for (float v : w) p = std::max(p, std::fabs(v));
    return p;
}

void Normalize(Wave& w, float peak) {
    float p = Peak(w);
    // A silent or empty wave stays as it is; scaling it would divide by zero.
    if (p <= 0.0f) return;
    for (float& v : w) v *= peak / p;
}

// Adds to what is there and lengthens dst when needed: 50 samples mixed at offset 80 into a wave
// of 100 make it 130 long.
void MixInto(Wave& dst, const Wave& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

Wave Additive(double freq, double seconds, const std::vector<Partial>& partials,
              double attackSeconds) {
    Wave w = Silence(seconds);
    for (const Partial& p : partials) {
        double f = freq * p.ratio;
        // For a 1000 Hz tone with whole-number ratios, partials 1 to 9 stay and the tenth, at
        // 10000 Hz, is dropped.
        if (f >= kTopOfBand) continue;
        double step = kTwoPi * f / kRate;
        // Per-sample factor that multiplies up to exp(-decay) after one second; a decay of 0 gives
        // 1, a steady level.
        double fall = std::exp(-p.decay / kRate);
        double amp = p.amp;
        for (size_t i = 0; i < w.size(); ++i) {
            w[i] += static_cast<float>(amp * std::sin(step * i));
            amp *= fall;
        }
    }
    // The fade-out takes at most a quarter of the tone: 0.05 s for a 0.2 s tone, 0.08 s from 0.32
    // s upwards.
    FadeEdges(w, attackSeconds, std::min(0.08, seconds / 4));
    return w;
}

Wave Glide(double f0, double f1, double seconds, double decayPerSecond) {
    Wave w = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / w.size();
        // Equal times give equal pitch ratios, so halfway from 110 to 42 Hz the pitch is about 68
        // Hz. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, t);
        // Summing the phase keeps the sine continuous while the frequency changes; sin(f * time)
        // would bend the pitch wrongly.
        phase += kTwoPi * f / kRate;
        w[i] = static_cast<float>(std::sin(phase) * std::exp(-decayPerSecond * i / kRate));
    }
    return w;
}

Wave NoiseBurst(double seconds, double lowCut, double highCut, double decayPerSecond,
                uint32_t seed) {
    Wave w = Silence(seconds);
    NoiseSource noise(seed);
    // Two poles at the top for a gentle hiss, one below.
    double lp0 = 0.0, lp = 0.0, lp2 = 0.0;
    // lowCut is the low-pass cut-off and so the upper edge of the band, highCut the high-pass
    // cut-off and so the lower edge. Shaker therefore passes 9000 before 4000.
    double a = PoleFor(lowCut), b = PoleFor(highCut);
    for (size_t i = 0; i < w.size(); ++i) {
        lp0 += a * (noise.Next() - lp0);
        lp += a * (lp0 - lp);
        lp2 += b * (lp - lp2);
        // Subtracting the slower average lp2 removes what lies below highCut, which is the
        // high-pass half of the band.
        w[i] = static_cast<float>((lp - lp2) * std::exp(-decayPerSecond * i / kRate));
    }
    return w;
}

Wave PluckTone(double freq, double seconds) {
    std::vector<Partial> p;
    for (int k = 1; k <= 14; ++k) {
        // Higher partials start weaker and die sooner, so the tone dulls as it rings: the decay
        // rate is 2.5 for the first and 14.2 for the fourteenth.
        p.push_back({double(k), 1.0 / std::pow(k, 1.6), 1.6 + 0.9 * k});
    }
    Wave w = Additive(freq, seconds, p, 0.004);
    Normalize(w, 0.9f);
    return w;
}

Wave PianoTone(double freq, double seconds) {
    // Slightly stretched partials and a soft second strike make it less organ-like.
    std::vector<Partial> p;
    for (int k = 1; k <= 10; ++k) {
        // The stretch grows with k: the tenth partial lands at about 10.2 times the fundamental
        // instead of 10.
        double ratio = k * std::sqrt(1.0 + 0.0004 * k * k);
        p.push_back({ratio, 0.9 / std::pow(k, 1.9), 0.9 + 0.7 * k});
    }
    // Lies so close to the first partial that the two beat slowly against each other.
    p.push_back({1.003, 0.35, 1.4});
    Wave w = Additive(freq, seconds, p, 0.006);
    Normalize(w, 0.9f);
    return w;
}

Wave BellTone(double freq, double seconds) {
    Wave w = Additive(freq, seconds,
                      {{1.0, 1.0, 1.3},
                       {2.0, 0.45, 2.2},
                       {3.01, 0.18, 3.5},
                       {4.16, 0.12, 5.0},
                       {5.43, 0.06, 7.0}},
                      0.003);
    Normalize(w, 0.9f);
    return w;
}

Wave MarimbaTone(double freq, double seconds) {
    Wave w =
        Additive(freq, seconds, {{1.0, 1.0, 4.0}, {3.93, 0.25, 12.0}, {9.2, 0.06, 25.0}}, 0.003);
    Normalize(w, 0.9f);
    return w;
}

Wave FluteTone(double freq, double seconds) {
    Wave w = Silence(seconds);
    NoiseSource noise(77);
    double phase = 0.0, breath = 0.0;
    double a = PoleFor(1800.0);
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato is absent for the first 0.25 s, then deepens to 0.4 percent of the pitch by 0.65
        // s.
        double depth = 0.004 * std::min(1.0, std::max(0.0, (t - 0.25) / 0.4));
        double f = freq * (1.0 + depth * std::sin(kTwoPi * 4.8 * t));
        phase += kTwoPi * f / kRate;
        breath += a * (noise.Next() - breath);
        double body = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
        double level = std::min(1.0, t / 0.07) * (0.85 + 0.15 * std::exp(-t * 3.0));
        w[i] = static_cast<float>(level * (body + 0.05 * breath));
    }
    // No fade-in is needed, as level already rises from zero over 70 ms.
    FadeEdges(w, 0.0, seconds * 0.35);
    Normalize(w, 0.9f);
    return w;
}

Wave PadTone(double freq, double seconds) {
    // Three slightly detuned soft saws, band-limited, swelling in and fading out.
    Wave w = Silence(seconds);
    for (double detune : {0.996, 1.0, 1.0045}) {
        std::vector<Partial> p;
        // The zero decay holds every partial steady, so the swell and the final fade below alone
        // shape the loudness.
        for (int k = 1; k <= 12; ++k) p.push_back({k * detune, 1.0 / (k * k * 0.7 + 0.3 * k), 0.0});
        MixInto(w, Additive(freq, seconds, p, 0.0), 0, 1.0f);
    }
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        w[i] *= static_cast<float>(std::min(1.0, t / 0.45));
    }
    FadeEdges(w, 0.0, seconds * 0.4);
    Normalize(w, 0.9f);
    return w;
}

Wave BassTone(double freq, double seconds) {
    Wave w =
        Additive(freq, seconds,
                 {{1.0, 1.0, 1.2}, {2.0, 0.3, 2.5}, {3.0, 0.12, 4.0}, {4.0, 0.05, 6.0}}, 0.008);
    Normalize(w, 0.9f);
    return w;
}

Wave SoftKick() {
    // The glide is down to about 4 percent after 0.35 s; the fade then brings that remainder to
    // zero.
    Wave w = Glide(110.0, 42.0, 0.35, 9.0);
    FadeEdges(w, 0.002, 0.05);
    Normalize(w, 0.9f);
    return w;
}

Wave Shaker() {
    Wave w = NoiseBurst(0.12, 9000.0, 4000.0, 35.0, 1234);
    FadeEdges(w, 0.006, 0.03);
    Normalize(w, 0.9f);
    return w;
}

Wave ReedTone(double freq, double seconds) {
    Wave w = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double depth = 0.003 * std::min(1.0, std::max(0.0, (t - 0.3) / 0.4));
        phase += kTwoPi * freq * (1.0 + depth * std::sin(kTwoPi * 5.2 * t)) / kRate;
        // The odd partials 3, 5 and 7 give the hollow reed colour; the weak second one softens it.
        double body = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase) +
                      0.05 * std::sin(7 * phase) + 0.1 * std::sin(2 * phase);
        double level = std::min(1.0, t / 0.05) * (0.8 + 0.2 * std::exp(-t * 4.0));
        w[i] = static_cast<float>(level * body);
    }
    FadeEdges(w, 0.0, seconds * 0.35);
    Normalize(w, 0.9f);
    return w;
}

}  // namespace sound_gen
