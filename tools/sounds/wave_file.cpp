/*
 * Collects samples in memory and writes them out as one WAVE file. Appending only joins blocks end
 * to end; clipping and conversion to 16 bits wait until the write, because the header needs the
 * final data size first.
 */
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 22050 in 4 bytes becomes 22
// 56 00 00 in hex.
void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

void WaveFile::append(const std::vector<float>& samples) {
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

bool WaveFile::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36. One second of sound gives 36 + 44100.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);  // format chunk size
    putLittleEndian(out, 1, 2);   // PCM
    putLittleEndian(out, 1, 2);   // mono
    putLittleEndian(out, kSampleRate, 4);
    putLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);                // bytes per frame
    putLittleEndian(out, 16, 2);               // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (float sample : samples_) {
        // Clamping comes first, since a louder sample would not fit in 16 bits; the result runs
        // from -32767 to 32767.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        putLittleEndian(out, static_cast<uint16_t>(value), 2);
    }
    return static_cast<bool>(out);
}
