#pragma once

#include <vector>

// One synthesised sound event: a tone gliding from one pitch to another, or noise, under a
// fast-attack, exponential-decay envelope.
struct Tone {
    enum class Wave { Sine, Square, Noise };

    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float seconds = 0.2f;
    float volume = 0.5f;
    // How fast the sound dies away; 0 holds it to the end.
    float decay = 6.0f;

    std::vector<float> render(int sampleRate) const;
};
