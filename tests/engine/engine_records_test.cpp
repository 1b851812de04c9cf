/*
 * Checks what the engine keeps for others to read back later: the data paths it resolved, the
 * state of check boxes and sliders handed on as plain widgets, and the pixels of a 3D texture held
 * by a material. The path and texture tests start a headless engine on the fixture data, while the
 * widget tests run without one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/node_file.h"
#include "engine/sound_source.h"
#include "engine/widget_check_box.h"
#include "engine/widget_slider.h"
#include "engine/widget_sprite.h"
#include "scene_test_support.h"

namespace {

class DataPathRecordTest : public SceneTest {};

TEST_F(DataPathRecordTest, EveryResolvedPathIsRecordedWithWhetherItExisted) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    // Drops whatever starting the engine resolved, so the record holds just the requests made
    // below.
    engine::testing::clearResolvedDataPaths();
    engine::NodeFile::load("../data/holder.node");
    engine::Mesh::load("./../data/no_such.mesh");
    engine::Mesh::load("no_such.mesh");  // asked twice, recorded once
    auto sound = engine::SoundSource::create("no_such.wav");

    const std::string root = fixtureData();
    const auto paths = engine::testing::resolvedDataPaths();
    // Counts records equal in both path and existence flag, so a result of 1 proves that the path
    // is there and not doubled. The mesh was asked for as "./../data/no_such.mesh" and as
    // "no_such.mesh"; both resolve to one path and share one record.
    const auto has = [&](const std::string& name, bool existed) {
        return std::count(paths.begin(), paths.end(),
                          engine::DataFolder::ResolvedPath{root + "/" + name, existed});
    };
    EXPECT_EQ(has("holder.node", true), 1);
    EXPECT_EQ(has("no_such.mesh", false), 1);
    EXPECT_EQ(has("no_such.wav", false), 1);
    const auto missing = engine::testing::missingDataPaths();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), root + "/holder.node"), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), root + "/no_such.mesh"), 1);

    engine::testing::clearResolvedDataPaths();
    EXPECT_TRUE(engine::testing::resolvedDataPaths().empty());
}

TEST(SenderWidgetTest, CastsAreCheckedAndTheDataTravelsWithTheWidget) {
    engine::WidgetCheckBoxPtr box = engine::WidgetCheckBox::create({});
    box->setData("12");
    box->setChecked(true);
    engine::WidgetSliderPtr slider = engine::WidgetSlider::create({}, -10, 10);
    slider->setValue(-4);
    // Kept as base pointers, so the casts below have to find out the real type at run time.
    const engine::WidgetPtr boxSender = box;
    const engine::WidgetPtr sliderSender = slider;
    const engine::WidgetPtr sprite = engine::WidgetSprite::create({});

    ASSERT_TRUE(engine::WidgetCheckBox::cast(boxSender));
    EXPECT_STREQ(engine::WidgetCheckBox::cast(boxSender)->getData(), "12");
    EXPECT_TRUE(engine::WidgetCheckBox::cast(boxSender)->isChecked());
    EXPECT_EQ(engine::WidgetSlider::cast(sliderSender)->getValue(), -4);
    // A widget of another type and an empty pointer both give an empty result, so a handler can
    // test the cast instead of checking the sender first.
    for (const engine::WidgetPtr& other : {sliderSender, sprite, engine::WidgetPtr()}) {
        EXPECT_FALSE(engine::WidgetCheckBox::cast(other));
    }
    for (const engine::WidgetPtr& other : {boxSender, sprite, engine::WidgetPtr()}) {
        EXPECT_FALSE(engine::WidgetSlider::cast(other));
    }
    // Null is stored as an empty string, so getData() still returns text that can be compared.
    box->setData(nullptr);
    EXPECT_STREQ(box->getData(), "");
}

TEST(SenderWidgetTest, SliderValueStaysInItsRange) {
    engine::WidgetSliderPtr slider = engine::WidgetSlider::create({}, 5, -5);  // backwards
    EXPECT_EQ(slider->getMinValue(), -5);
    EXPECT_EQ(slider->getMaxValue(), 5);
    slider->setValue(99);
    EXPECT_EQ(slider->getValue(), 5);
    // Narrowing the range also pulls in the value already held: 5 becomes 3 without another
    // setValue().
    slider->setRange(0, 3);
    EXPECT_EQ(slider->getValue(), 3);
    slider->setValue(-7);
    EXPECT_EQ(slider->getValue(), 0);
}

class VolumeTextureTest : public SceneTest {};

TEST_F(VolumeTextureTest, MaterialHoldsA3DImageAndReadsItBack) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    engine::ImagePtr image = engine::Image::create();
    ASSERT_TRUE(image->create3D(4, 3, 2, engine::Image::FORMAT_RG8));
    // The last pixel of a 4 by 3 by 2 image. As the three sizes differ, mixed-up axes or a wrong
    // row or slice step would put the value elsewhere.
    image->set3D(3, 2, 1, {200, 100, 0, 0});
    image->set3D(0, 1, 0, {7, 8, 0, 0});

    engine::MaterialPtr material = engine::Material::create("fog");
    material->setTextureImage(0, image);
    const engine::TexturePtr texture = material->getTexture(0);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->is3D());
    EXPECT_EQ(texture->getWidth(), 4);
    EXPECT_EQ(texture->getHeight(), 3);
    EXPECT_EQ(texture->getDepth(), 2);
    const engine::Image& pixels = texture->getPixels();
    // The two-channel image is widened to four: blue becomes 0 and alpha 255, whatever was passed
    // for them to set3D(). The pixel at (1, 1, 1) was never set and reads as opaque black.
    EXPECT_EQ(pixels.getFormat(), engine::Image::FORMAT_RGBA8);
    EXPECT_EQ(pixels.get3D(3, 2, 1), (engine::Image::Pixel{200, 100, 0, 255}));
    EXPECT_EQ(pixels.get3D(0, 1, 0), (engine::Image::Pixel{7, 8, 0, 255}));
    EXPECT_EQ(pixels.get3D(1, 1, 1), (engine::Image::Pixel{0, 0, 0, 255}));

    // A new image of the same material moves the revision, so the renderer uploads it again.
    const uint64_t revision = texture->getRevision();
    image->set3D(0, 0, 0, {1, 1, 0, 0});
    // The same image object is handed over again with one pixel changed, so comparing objects
    // alone would miss the update; the higher revision is what shows it.
    material->setTextureImage(0, image);
    EXPECT_GT(material->getTexture(0)->getRevision(), revision);
    EXPECT_EQ(material->getTexture(0)->getPixels().get3D(0, 0, 0), (engine::Image::Pixel{1, 1, 0, 255}));
}

}  // namespace
