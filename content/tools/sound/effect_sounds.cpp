#include "effect_sounds.h"

#include <cmath>

#include "compose.h"

namespace sound_gen {

namespace {

// Every effect sound peaks at the same moderate level, well below full scale.
constexpr float kLevel = 0.5f;

Wave Finish(Wave w, double in, double out, float level = kLevel) {
    FadeEdges(w, in, out);
    Normalize(w, level);
    return w;
}

// A short glass-like chime at a module note.
Wave Chime(int note, double seconds) {
    return Additive(NoteFrequency(note), seconds,
                    {{1.0, 1.0, 5.0}, {2.0, 0.35, 8.0}, {3.0, 0.12, 12.0}, {4.2, 0.05, 18.0}},
                    0.003);
}

// Notes struck one after another, each ringing on.
Wave Arpeggio(const std::vector<int>& notes, double gap, double ring) {
    Wave w;
    for (size_t i = 0; i < notes.size(); ++i) {
        float gain = 1.0f - 0.08f * static_cast<float>(i);
        MixInto(w, Chime(notes[i], ring), Samples(gap * i), gain);
    }
    return w;
}

Wave ClickSound() {
    Wave tick = Glide(2200.0, 1400.0, 0.035, 140.0);
    MixInto(tick, Glide(700.0, 500.0, 0.035, 90.0), 0, 0.4f);
    return Finish(tick, 0.002, 0.01, 0.4f);
}

Wave TakeSound() {
    // A small rising pop: the piece lifts.
    Wave w = Glide(420.0, 780.0, 0.09, 28.0);
    MixInto(w, Glide(840.0, 1560.0, 0.09, 40.0), 0, 0.25f);
    return Finish(w, 0.004, 0.03);
}

Wave PutSound() {
    // A soft wooden knock, settling down in pitch.
    Wave w = Glide(620.0, 380.0, 0.14, 30.0);
    MixInto(w, Glide(1240.0, 900.0, 0.14, 55.0), 0, 0.3f);
    MixInto(w, NoiseBurst(0.03, 3000.0, 600.0, 120.0, 11), 0, 0.5f);
    return Finish(w, 0.003, 0.04);
}

Wave TurnSound() {
    // A soft swish around a short rising whistle: the piece spins a step.
    Wave w = Glide(520.0, 880.0, 0.12, 14.0);
    Wave air = NoiseBurst(0.12, 2400.0, 700.0, 10.0, 29);
    for (size_t i = 0; i < air.size(); ++i) {
        double t = static_cast<double>(i) / air.size();
        air[i] *= static_cast<float>(std::sin(3.14159265 * t));
    }
    Normalize(air, 1.0f);
    MixInto(w, air, 0, 0.3f);
    return Finish(w, 0.006, 0.04);
}

Wave DropSound() {
    // A low, round thud: the piece falls back onto the field.
    Wave w = Glide(240.0, 90.0, 0.2, 16.0);
    MixInto(w, NoiseBurst(0.05, 1200.0, 200.0, 60.0, 47), 0, 0.4f);
    return Finish(w, 0.003, 0.06);
}

// A satisfied bonus may chime again and again while it pulses: keep it light.
Wave BonusSound() { return Finish(Arpeggio({84, 88, 91}, 0.07, 0.5), 0.003, 0.12, 0.32f); }

Wave BonusFirstSound() { return Finish(Arpeggio({79, 84, 88, 91, 96}, 0.075, 0.7), 0.003, 0.2); }

Wave LevelDoneSound() {
    Wave w = Arpeggio({72, 76, 79, 84}, 0.11, 1.3);
    // The closing chord, held under the last note.
    for (int note : {72, 76, 79}) {
        MixInto(w, Additive(NoteFrequency(note), 1.2, {{1.0, 1.0, 2.2}, {2.0, 0.25, 4.0}}, 0.02),
                Samples(0.44), 0.35f);
    }
    return Finish(w, 0.003, 0.3);
}

}  // namespace

std::vector<NamedWave> EffectSounds() {
    return {{"Click.wav", ClickSound()},
            {"Take.wav", TakeSound()},
            {"Put.wav", PutSound()},
            {"Turn.wav", TurnSound()},
            {"Drop.wav", DropSound()},
            {"Bonus.wav", BonusSound()},
            {"BonusFirst.wav", BonusFirstSound()},
            {"LevelDone.wav", LevelDoneSound()}};
}

}  // namespace sound_gen
