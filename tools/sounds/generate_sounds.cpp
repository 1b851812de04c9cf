// Writes the stand-in sound effects:   generate_sounds OUTPUT_DIR
// and the background tune to encode:   generate_sounds --tune FILE.wav
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tone.h"
#include "wave_file.h"

namespace {

using Wave = Tone::Wave;

// One output file: name is the file name inside the output folder, so two sounds with the same
// name would overwrite each other.
struct Sound {
    std::string name;
    std::vector<Tone> tones;  // played one after the other
};

// Each skill colour shoots with its own pitch and hits with a short noisy burst.
std::vector<Sound> colourSounds() {
    const struct {
        const char* colour;
        float hz;
    } colours[] = {{"red", 330},    {"yellow", 392}, {"brown", 262},
                   {"purple", 466}, {"green", 523},  {"blue", 587}};
    std::vector<Sound> sounds;
    for (const auto& entry : colours) {
        const std::string colour = entry.colour;
        // The shot falls one octave: red glides from 660 to 330 Hz in 0.18 seconds.
        sounds.push_back({colour + ".wav", {{Wave::Square, entry.hz * 2, entry.hz, 0.18f, 0.35f, 12}}});
        // The hit is 0.08 seconds of noise followed by a sine that drops an octave, for red from
        // 330 to 165 Hz, 0.2 seconds in all.
        sounds.push_back(
            {colour + "_hit.wav",
             {{Wave::Noise, 0, 0, 0.08f, 0.4f, 30}, {Wave::Sine, entry.hz, entry.hz / 2, 0.12f, 0.4f, 20}}});
    }
    return sounds;
}

// Builds the full list that main renders: the fixed effects, then two per skill colour. Tones in a
// sound never overlap, so a pause needs a tone of its own: footsteps.wav uses sines of volume 0
// for this, giving two steps of 0.07 seconds of noise and 0.18 of silence, 0.5 seconds in total.
std::vector<Sound> sounds() {
    std::vector<Sound> list = {
        {"auto.wav", {{Wave::Square, 880, 440, 0.12f, 0.3f, 18}}},
        {"auto_hit.wav", {{Wave::Noise, 0, 0, 0.1f, 0.45f, 28}}},
        {"cast.wav", {{Wave::Sine, 300, 900, 0.3f, 0.35f, 6}}},
        {"dash.wav", {{Wave::Noise, 0, 0, 0.25f, 0.3f, 10}}},
        {"dash_grunt.wav", {{Wave::Square, 160, 110, 0.15f, 0.25f, 14}}},
        {"death.wav", {{Wave::Sine, 440, 110, 0.7f, 0.45f, 3}}},
        {"deflect.wav", {{Wave::Sine, 1200, 1500, 0.1f, 0.35f, 25}}},
        {"jump.wav", {{Wave::Sine, 300, 600, 0.15f, 0.35f, 10}}},
        {"land.wav", {{Wave::Noise, 0, 0, 0.06f, 0.4f, 40}, {Wave::Sine, 120, 80, 0.08f, 0.4f, 30}}},
        {"score.wav", {{Wave::Sine, 523, 523, 0.12f, 0.4f, 4}, {Wave::Sine, 784, 784, 0.3f, 0.4f, 5}}},
        {"footsteps.wav",
         {{Wave::Noise, 0, 0, 0.07f, 0.3f, 45},
          {Wave::Sine, 0, 0, 0.18f, 0.0f, 0},
          {Wave::Noise, 0, 0, 0.07f, 0.3f, 45},
          {Wave::Sine, 0, 0, 0.18f, 0.0f, 0}}},
        {"win.wav",
         {{Wave::Sine, 523, 523, 0.18f, 0.4f, 3},
          {Wave::Sine, 659, 659, 0.18f, 0.4f, 3},
          {Wave::Sine, 784, 784, 0.5f, 0.4f, 2}}},
        {"lose.wav",
         {{Wave::Sine, 392, 392, 0.25f, 0.4f, 3},
          {Wave::Sine, 330, 330, 0.25f, 0.4f, 3},
          {Wave::Sine, 262, 250, 0.6f, 0.4f, 2}}},
        {"draw.wav", {{Wave::Sine, 440, 440, 0.3f, 0.4f, 3}, {Wave::Sine, 440, 440, 0.3f, 0.4f, 3}}},
    };
    for (Sound& sound : colourSounds()) {
        list.push_back(std::move(sound));
    }
    return list;
}

// A slow arpeggio over four chords, about sixteen seconds, that loops without a seam.
WaveFile tune() {
    const float chords[4][3] = {{220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f},
                                {196.0f, 246.9f, 293.7f},
                                {164.8f, 207.7f, 246.9f}};
    WaveFile wave;
    for (int bar = 0; bar < 8; ++bar) {
        for (int step = 0; step < 8; ++step) {
            // The three chord notes repeat, and the last two steps rise an octave. The first bar
            // plays 220, 261.6, 329.6, 220, 261.6, 329.6, 440 and 523.2 Hz. Eight bars take the
            // four chords round twice.
            const float hz = chords[bar % 4][step % 3] * (step >= 6 ? 2.0f : 1.0f);
            // Each note fades in from zero and fades out at its end, so notes can be butted
            // together, and the last one can meet the first when the tune loops. At 22050 Hz a
            // quarter second is cut to 5512 samples, so the 64 notes last just under 16 seconds.
            wave.append(Tone{Wave::Sine, hz, hz, 0.25f, 0.3f, 4}.render(WaveFile::kSampleRate));
        }
    }
    return wave;
}

}  // namespace

int main(int argc, char** argv) {
    // This form also has to be tested before the argument count below, which would reject its
    // three arguments.
    if (argc == 3 && std::strcmp(argv[1], "--tune") == 0) {
        return tune().write(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_sounds OUTPUT_DIR | generate_sounds --tune FILE.wav\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // A folder that already exists is no error, so a second run replaces the files in place.
    std::filesystem::create_directories(folder);
    for (const Sound& sound : sounds()) {
        WaveFile wave;
        for (const Tone& tone : sound.tones) {
            wave.append(tone.render(WaveFile::kSampleRate));
        }
        const std::string path = (folder / sound.name).string();
        // The first failure ends the run with status 1; files written before it stay in the
        // folder.
        if (!wave.write(path)) {
            std::fprintf(stderr, "generate_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
