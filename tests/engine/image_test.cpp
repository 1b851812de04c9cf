#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/image.h"

namespace {

using engine::Image;
using Pixel = Image::Pixel;

const std::string kDataDir = BRACKWATER_DATA_DIR;

std::string writeTemporaryFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(ImageTest, Create2DGivesAClearedPictureThatSetAndGetAddress) {
    auto image = Image::create();
    ASSERT_TRUE(image->create2D(128, 4096, Image::FORMAT_RGBA8, 1, true, true));
    EXPECT_EQ(image->getSize(), 128u * 4096u * 4u);
    EXPECT_EQ(image->get2D(127, 4095), Pixel{});
    image->set2D(5, 7, {255, 255, 255, 40});
    EXPECT_EQ(image->get2D(5, 7), (Pixel{255, 255, 255, 40}));
    EXPECT_EQ(image->get2D(7, 5), Pixel{});
    image->set2D(128, 0, {1, 2, 3, 4});  // outside: ignored
    image->set2D(-1, 0, {1, 2, 3, 4});
    EXPECT_EQ(image->get2D(128, 0), Pixel{});
}

TEST(ImageTest, RefusesShapesItCannotHold) {
    Image image;
    EXPECT_FALSE(image.create2D(0, 16, Image::FORMAT_RGBA8));
    EXPECT_FALSE(image.create2D(16, Image::kMaxSize + 1, Image::FORMAT_RGBA8));
    EXPECT_FALSE(image.create2D(16, 16, 42));
    EXPECT_FALSE(image.create3D(Image::kMaxSize, Image::kMaxSize, 2, Image::FORMAT_R8));
    EXPECT_FALSE(image.isLoaded());
}

TEST(ImageTest, TallPictureBecomesAStackOfSquareSlices) {
    const struct {
        int width;
        int height;
        int depth;
    } cases[] = {{128, 4096, 32}, {32, 1024, 32}, {4, 4, 1}};
    for (const auto& c : cases) {
        auto flat = Image::create();
        ASSERT_TRUE(flat->create2D(c.width, c.height, Image::FORMAT_RGBA8));
        const int x = c.width - 1;
        const int y = c.height - 2;
        flat->set2D(x, y, {9, 8, 7, 6});

        auto volume = Image::create(flat);
        ASSERT_TRUE(volume->convertToType(Image::IMAGE_3D));
        EXPECT_EQ(volume->getType(), Image::IMAGE_3D);
        EXPECT_EQ(volume->getWidth(), c.width);
        EXPECT_EQ(volume->getHeight(), c.width);
        EXPECT_EQ(volume->getDepth(), c.depth);
        EXPECT_EQ(volume->get3D(x, y % c.width, y / c.width), (Pixel{9, 8, 7, 6}));

        ASSERT_TRUE(volume->convertToType(Image::IMAGE_2D));
        EXPECT_EQ(volume->getHeight(), c.height);
        EXPECT_EQ(volume->get2D(x, y), (Pixel{9, 8, 7, 6}));
        // The conversion worked on the copy only.
        EXPECT_EQ(flat->getType(), Image::IMAGE_2D);
    }
}

TEST(ImageTest, PictureThatIsNoStackOfSquaresStaysFlat) {
    Image image;
    image.create2D(100, 150, Image::FORMAT_RGBA8);
    EXPECT_FALSE(image.convertToType(Image::IMAGE_3D));
    EXPECT_EQ(image.getType(), Image::IMAGE_2D);
    EXPECT_EQ(image.getHeight(), 150);
}

TEST(ImageTest, BlurSpreadsAPointByTheGaussianAndKeepsFlatAreasFlat) {
    Image image;
    image.create2D(5, 5, Image::FORMAT_RGBA8);
    image.set2D(2, 2, {255, 255, 255, 255});
    ASSERT_TRUE(image.blur(1, 1.0f, 0));
    // Weights 0.452 in the middle and 0.274 on each side, applied along rows then columns.
    EXPECT_EQ(image.get2D(2, 2), (Pixel{52, 52, 52, 52}));
    EXPECT_EQ(image.get2D(1, 2).r, 32);
    EXPECT_EQ(image.get2D(2, 3).a, 32);
    EXPECT_EQ(image.get2D(1, 1).g, 19);
    EXPECT_EQ(image.get2D(3, 3).b, 19);
    EXPECT_EQ(image.get2D(0, 2), Pixel{});

    Image flat;
    flat.create2D(3, 3, Image::FORMAT_RGBA8);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            flat.set2D(x, y, {200, 100, 50, 255});
        }
    }
    flat.blur(1, 1.0f, 0);
    // Clamped edges: the corners see only the same colour.
    EXPECT_EQ(flat.get2D(0, 0), (Pixel{200, 100, 50, 255}));
    EXPECT_EQ(flat.get2D(1, 1), (Pixel{200, 100, 50, 255}));
}

TEST(ImageTest, BlurOfAVolumeStaysWithinEachSlice) {
    Image image;
    image.create2D(4, 8, Image::FORMAT_RGBA8);
    image.set2D(1, 3, {255, 0, 0, 255});  // last row of slice 0
    image.convertToType(Image::IMAGE_3D);
    ASSERT_TRUE(image.blur(1, 1.0f, 0));
    EXPECT_GT(image.get3D(1, 2, 0).r, 0);
    EXPECT_EQ(image.get3D(1, 0, 1).r, 0);
}

TEST(ImageTest, BlurRefusesNonsense) {
    Image empty;
    EXPECT_FALSE(empty.blur(1, 1.0f, 0));
    Image image;
    image.create2D(2, 2, Image::FORMAT_RGBA8);
    EXPECT_FALSE(image.blur(0, 1.0f, 0));
    EXPECT_FALSE(image.blur(1, 0.0f, 0));
    EXPECT_FALSE(image.blur(1, std::numeric_limits<float>::quiet_NaN(), 0));
}

TEST(ImageTest, CopyIsIndependent) {
    auto original = Image::create();
    original->create2D(2, 2, Image::FORMAT_RGBA8);
    auto copy = Image::create(original);
    copy->set2D(0, 0, {1, 1, 1, 1});
    EXPECT_EQ(original->get2D(0, 0), Pixel{});
    EXPECT_FALSE(Image::create(engine::ImagePtr())->isLoaded());
}

TEST(ImageTest, FewerChannelsDropWhatTheyLackAndReadOpaque) {
    Image image;
    image.create2D(1, 1, Image::FORMAT_R8);
    image.set2D(0, 0, {10, 20, 30, 40});
    EXPECT_EQ(image.get2D(0, 0), (Pixel{10, 0, 0, 255}));
    ASSERT_TRUE(image.convertToFormat(Image::FORMAT_RGBA8));
    EXPECT_EQ(image.get2D(0, 0), (Pixel{10, 0, 0, 255}));
}

TEST(ImageTest, LoadsAPngFromTheDataFolder) {
    auto cursor = Image::create((kDataDir + "/cursor.png").c_str());
    ASSERT_TRUE(cursor->isLoaded());
    EXPECT_EQ(cursor->getWidth(), 32);
    EXPECT_EQ(cursor->getHeight(), 32);
    EXPECT_EQ(cursor->getFormat(), Image::FORMAT_RGBA8);
    EXPECT_EQ(cursor->get2D(0, 0).a, 255);  // the arrow's tip is the hot spot
    EXPECT_EQ(cursor->get2D(31, 0).a, 0);
}

TEST(ImageTest, UnreadableFilesGiveAnEmptyImage) {
    const std::string garbage = writeTemporaryFile("brackwater_garbage.png", "not a picture at all");
    // A header that claims 20000 x 10000 pixels must be refused before anything is decoded.
    const std::string huge = writeTemporaryFile(
        "brackwater_huge.png",
        std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x27\x10\x08\x06\0\0\0\0\0\0\0", 33));
    for (const std::string& path : {kDataDir + "/no_such_picture.png", garbage, huge}) {
        auto image = Image::create(path.c_str());
        EXPECT_FALSE(image->isLoaded()) << path;
        EXPECT_EQ(image->getWidth(), 0) << path;
    }
}

}  // namespace
