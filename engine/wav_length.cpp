/*
 * Walks through the chunks of a RIFF file until it reaches the sample data, and divides that
 * chunk's size by the byte rate remembered from the format chunk. The format must therefore come
 * before the data. Sample data itself is not read.
 */
#include "engine/wav_length.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Files come from outside: only this many chunks are skipped looking for "fmt " and "data".
constexpr int kMaxChunks = 64;

// Assembles the value byte by byte, so the host's byte order does not matter: 44 AC 00 00 in hex
// gives 44100.
uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::optional<double> readWavSeconds(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!file.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        std::array<unsigned char, 8> header{};
        if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
            return std::nullopt;
        }
        const uint32_t size = littleEndian32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> format{};
            if (size < format.size() || !file.read(reinterpret_cast<char*>(format.data()), format.size())) {
                return std::nullopt;
            }
            byteRate = littleEndian32(format.data() + 8);
            // Skips what is left of the chunk and its pad byte; a size of 18 leaves 2 bytes.
            file.seekg(size - format.size() + (size & 1u), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // Catches data ahead of any format chunk, and a rate of 0 that would divide by zero.
            if (byteRate == 0) {
                return std::nullopt;
            }
            // 352800 bytes at 176400 bytes per second give 2.0.
            return static_cast<double>(size) / byteRate;
        } else {
            // Chunks are padded to an even size.
            file.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace engine
