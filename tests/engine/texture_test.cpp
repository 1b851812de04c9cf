/*
 * Checks that a texture keeps its own pixels, whether they come from a picture file or from a blob
 * in memory, and that refused input leaves it in a usable state. It also covers the way back from
 * a raw address to the owning handle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/blob.h"
#include "engine/texture.h"

namespace {

using engine::Blob;
using engine::Texture;

const std::string kDataDir = BRACKWATER_DATA_DIR;

TEST(TextureTest, LoadsAPictureAndCountsTheLoad) {
    // The counter is shared by all textures, so only the difference is compared.
    const int loadsBefore = Texture::getNumLoads();
    auto texture = Texture::create();
    EXPECT_TRUE(texture->load((kDataDir + "/kzk_win.png").c_str(), engine::TEXTURE_SAMPLER_FILTER_LINEAR));
    EXPECT_EQ(texture->getWidth(), 512);
    EXPECT_EQ(texture->getHeight(), 512);
    EXPECT_EQ(texture->getFlags(), engine::TEXTURE_SAMPLER_FILTER_LINEAR);
    EXPECT_EQ(Texture::getNumLoads(), loadsBefore + 1);
}

TEST(TextureTest, MissingPictureStillLeavesSomethingToDraw) {
    auto texture = Texture::create();
    // A failed load leaves one fully transparent pixel instead of an empty texture.
    EXPECT_FALSE(texture->load((kDataDir + "/no_such_skin_profile.png").c_str(), 0));
    EXPECT_EQ(texture->getWidth(), 1);
    EXPECT_EQ(texture->getHeight(), 1);
    EXPECT_EQ(texture->getPixels().get2D(0, 0).a, 0);
}

TEST(TextureTest, BlobPixelsAreCopiedAndAShortBlobIsRefused) {
    auto texture = Texture::create();
    ASSERT_TRUE(texture->create2D(2, 1, Texture::FORMAT_RGBA8, engine::TEXTURE_SAMPLER_FILTER_LINEAR));
    const auto revision = texture->getRevision();
    // Two RGBA8 pixels take 2 * 1 * 4 = 8 bytes; the second pixel is 5, 6, 7, 8.
    std::vector<uint8_t> atlas = {1, 2, 3, 4, 5, 6, 7, 8};
    auto blob = Blob::create(0);
    blob->setData(atlas.data(), atlas.size());
    ASSERT_TRUE(texture->setBlob(blob));
    blob->setData(nullptr, 0);
    atlas.assign(atlas.size(), 0);  // the caller frees its pixels; the texture keeps its copy
    EXPECT_EQ(texture->getPixels().get2D(1, 0), (engine::Image::Pixel{5, 6, 7, 8}));
    EXPECT_GT(texture->getRevision(), revision);

    EXPECT_FALSE(texture->setBlob(blob));  // points at nothing
    blob->setData(atlas.data(), 4);
    EXPECT_FALSE(texture->setBlob(blob));  // half a picture
    // The atlas holds zeros by now, so a 5 proves that the refused blobs wrote nothing.
    EXPECT_EQ(texture->getPixels().get2D(1, 0).r, 5);
}

TEST(TextureTest, AddressLeadsBackToTheHandle) {
    auto texture = Texture::create();
    // A raw pointer carries no ownership; getPtr recovers the handle from it, or an empty one for
    // a texture on the stack.
    void* guiTextureId = texture.get();
    EXPECT_EQ(static_cast<Texture*>(guiTextureId)->getPtr(), texture);
    Texture unowned;
    EXPECT_FALSE(unowned.getPtr());
}

TEST(TextureTest, OnlyRgbaTexturesAreMade) {
    auto texture = Texture::create();
    EXPECT_FALSE(texture->create2D(4, 4, engine::Image::FORMAT_R8, 0));
    EXPECT_FALSE(texture->create2D(0, 4, Texture::FORMAT_RGBA8, 0));
}

}  // namespace
