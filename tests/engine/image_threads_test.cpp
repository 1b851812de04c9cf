#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/image.h"

namespace {

using engine::Image;

// The fog thread builds its pictures while the main thread works on others; each image is
// private to its thread, and nothing inside Image may be shared between them.
TEST(ImageThreadsTest, ThreadsBuildAndBlurTheirOwnImagesAtOnce) {
    constexpr int kThreads = 4;
    std::vector<Image::Pixel> centres(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &centres] {
            auto image = Image::create();
            image->create2D(32, 1024, Image::FORMAT_RGBA8, 1, true, true);
            image->set2D(16, 16, {255, 255, 255, 255});
            for (int pass = 0; pass < 20; ++pass) {
                auto work = Image::create(image);
                work->blur(1, 1.0f, 0);
                work->convertToType(Image::IMAGE_3D);
                if (pass == 19) {
                    centres[t] = work->get3D(16, 16, 0);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& centre : centres) {
        EXPECT_EQ(centre, (Image::Pixel{52, 52, 52, 52}));
    }
}

}  // namespace
