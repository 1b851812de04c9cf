/*
 * Exercises Image from creation through conversion, blurring, copying and loading. Pictures built
 * in memory are marked with a few known pixels, put through one operation and read back at
 * positions worked out by hand. The loading tests instead pass file names to Image::create, and
 * those that need odd files write them into a PictureFolder, which points the process-wide data
 * root at a temporary directory for as long as it lives. Refused input is expected to show as a
 * false result or an unloaded image, not as an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/data_folder.h"
#include "engine/image.h"

namespace {

using engine::Image;
using Pixel = Image::Pixel;

const std::string kDataDir = BRACKWATER_DATA_DIR;

// A data folder of the test's own, for pictures written by the test.
class PictureFolder {
  public:
    // The process id keeps test runs going on at the same time out of each other's directory. The
    // directory is made before the data root is pointed at it.
    PictureFolder()
        : root_(std::filesystem::temp_directory_path() / ("brackwater_pictures_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(root_);
        engine::DataFolder::setRoot(root_.string());
    }
    // The root is shared by the whole process, so it is reset before the directory it names is
    // deleted; later tests must not inherit it.
    ~PictureFolder() {
        engine::DataFolder::setRoot({});
        std::filesystem::remove_all(root_);
    }
    const std::filesystem::path& root() const { return root_; }

    // The name to load the picture by.
    std::string write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on disk before the caller loads the name. Binary mode keeps the bytes
        // unaltered.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
        return name;
    }

  private:
    std::filesystem::path root_;
};

// A grey PNG whose pixels are all zero, which compresses to almost nothing.
std::string blankPng(int width, int height) {
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
    std::string bytes;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the string
    // through the context argument. The last argument is the row stride in bytes, which equals the
    // width because there is one byte per pixel.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &bytes, width, height, 1, pixels.data(), width);
    return bytes;
}

TEST(ImageTest, Create2DGivesAClearedPictureThatSetAndGetAddress) {
    auto image = Image::create();
    ASSERT_TRUE(image->create2D(128, 4096, Image::FORMAT_RGBA8, 1, true, true));
    EXPECT_EQ(image->getSize(), 128u * 4096u * 4u);
    EXPECT_EQ(image->get2D(127, 4095), Pixel{});
    image->set2D(5, 7, {255, 255, 255, 40});
    EXPECT_EQ(image->get2D(5, 7), (Pixel{255, 255, 255, 40}));
    // Reading the swapped coordinates shows that x and y are not confused.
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
    // Each edge is within kMaxSize here; it is the product of the three that is too large.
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
        // A pixel off the diagonal and near the end lands in the last slice. For 128 x 4096 it is
        // (127, 4094), which becomes row 4094 % 128 = 126 of slice 4094 / 128 = 31.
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

        // Converting back must restore the full height and put the marked pixel where it started.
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
    // 150 is not a multiple of 100, so no whole number of square slices fits. The refusal must
    // leave type and size as they were.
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
    // 255 * 0.452 * 0.274 is about 31.6, so 32 shows that results are rounded and not cut off. A
    // diagonal neighbour gets 255 * 0.274 * 0.274, about 19.
    EXPECT_EQ(image.get2D(1, 2).r, 32);
    EXPECT_EQ(image.get2D(2, 3).a, 32);
    EXPECT_EQ(image.get2D(1, 1).g, 19);
    EXPECT_EQ(image.get2D(3, 3).b, 19);
    // Two pixels from the centre is beyond radius 1.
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
    // Row 2 is a neighbour within slice 0. Row 0 of slice 1 follows row 3 directly in the flat
    // layout, so it would pick up red if the blur ran over the slice border.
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
    // NaN fails every ordered comparison, so a check written only as sigma <= 0 would let it
    // through.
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
    // The missing green and blue read as 0 and the missing alpha as 255. Widening to RGBA8 must
    // store those same values and cannot bring back 20, 30 and 40.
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
    const PictureFolder folder;
    const std::string garbage = folder.write("garbage.png", "not a picture at all");
    // A header that claims 20000 x 10000 pixels must be refused before anything is decoded.
    const std::string huge = folder.write(
        "huge.png",
        std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x27\x10\x08\x06\0\0\0\0\0\0\0", 33));
    // A FIFO would block the read for ever.
    ASSERT_EQ(mkfifo((folder.root() / "fifo.png").c_str(), 0600), 0);
    for (const std::string& name : {std::string("no_such_picture.png"), garbage, huge, std::string("fifo.png")}) {
        auto image = Image::create(name.c_str());
        EXPECT_FALSE(image->isLoaded()) << name;
        EXPECT_EQ(image->getWidth(), 0) << name;
    }
}

TEST(ImageTest, PicturesAreBoundByTheirPixelCountAsWellAsTheirEdges) {
    const PictureFolder folder;
    // Both edges within the limit, one pixel row and column more than 16 Mi pixels.
    auto tooMany = Image::create(folder.write("too_many.png", blankPng(4097, 4097)).c_str());
    EXPECT_FALSE(tooMany->isLoaded());
    auto tall = Image::create(folder.write("tall.png", blankPng(1, Image::kMaxSize)).c_str());
    EXPECT_TRUE(tall->isLoaded());
    EXPECT_EQ(tall->getHeight(), Image::kMaxSize);
}

}  // namespace
