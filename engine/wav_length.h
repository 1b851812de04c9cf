#pragma once

#include <optional>
#include <string>

namespace engine {

// How long a WAV file plays, from its header (the data chunk's size over the byte rate).
// Empty when the file cannot be read or is not a PCM-style RIFF WAVE file.
std::optional<double> readWavSeconds(const std::string& path);

}  // namespace engine
