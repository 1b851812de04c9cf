/*
 * Turns a tone's settings into samples, computing pitch, waveform and loudness afresh for each
 * one. Only the phase and the noise state carry over from one sample to the next. Both start anew
 * in every call, so equal settings give equal samples.
 */
#include "tone.h"

#include <cmath>
#include <cstdint>

std::vector<float> Tone::render(int sampleRate) const {
    const int count = static_cast<int>(seconds * sampleRate);
    std::vector<float> samples(count);
    double phase = 0.0;
    // A fixed-seed generator keeps the files the same from build to build.
    uint32_t noise = 0x2545F491u;
    // One two-hundredth of a second, 110 samples at 22050 Hz; the fade-out below has the same
    // length.
    const int attack = sampleRate / 200;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float hz = startHz + (endHz - startHz) * (static_cast<float>(i) / count);
        // Summing the phase in cycles keeps the wave continuous while the pitch glides; sin(hz *
        // t) with a changing hz would bend the pitch wrongly.
        phase += hz / sampleRate;
        float value = 0.0f;
        switch (wave) {
            case Wave::Sine:
                value = static_cast<float>(std::sin(2.0 * M_PI * phase));
                break;
            case Wave::Square:
                value = std::fmod(phase, 1.0) < 0.5 ? 0.6f : -0.6f;
                break;
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit state onto -1 to 1. The shifts never reach zero from a non-zero
                // seed, so the noise can't stall.
                value = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                break;
        }
        const float envelope = (i < attack ? static_cast<float>(i) / attack : 1.0f) * std::exp(-decay * t);
        // Fade the last few milliseconds so a cut never clicks.
        const float tail = std::fmin(1.0f, static_cast<float>(count - i) / attack);
        samples[i] = value * volume * envelope * tail;
    }
    return samples;
}
