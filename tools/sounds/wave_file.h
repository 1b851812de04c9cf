#pragma once

#include <string>
#include <vector>

// Mono 16-bit PCM samples written as a RIFF WAVE file.
class WaveFile {
  public:
    static constexpr int kSampleRate = 22050;

    // Samples in [-1, 1]; louder values are clipped.
    void append(const std::vector<float>& samples);
    bool write(const std::string& path) const;

  private:
    std::vector<float> samples_;
};
