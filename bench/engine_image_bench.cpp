// The fog thread blurs its 128 x 4096 picture 15 times a second. The baseline reads and
// writes the same bytes once, which is the least a blur could cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/image.h"

namespace {

void drawFog(engine::Image& image) {
    image.create2D(128, 4096, engine::Image::FORMAT_RGBA8);
    for (int y = 0; y < image.getHeight(); y += 3) {
        for (int x = 0; x < image.getWidth(); x += 5) {
            image.set2D(x, y, {255, 255, 255, static_cast<uint8_t>((x * 7 + y) % 256)});
        }
    }
}

void BM_BlurFogPicture(benchmark::State& state) {
    engine::Image image;
    drawFog(image);
    for (auto _ : state) {
        image.blur(1, 1.0f, 0);
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * image.getSize());
}

void BM_CopyFogPictureBaseline(benchmark::State& state) {
    engine::Image image;
    drawFog(image);
    std::vector<uint8_t> target(image.getSize());
    for (auto _ : state) {
        std::memcpy(target.data(), image.getPixels(), image.getSize());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * image.getSize());
}

BENCHMARK(BM_BlurFogPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFogPictureBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
