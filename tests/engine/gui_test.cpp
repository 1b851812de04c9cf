/*
 * Checks that a sprite takes its size from its picture when arranged, and that the GUI lists a
 * child once however often it is added.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/gui.h"
#include "engine/image.h"
#include "engine/widget_sprite.h"

namespace {

using engine::Gui;
using engine::WidgetSprite;

const std::string kDataDir = BRACKWATER_DATA_DIR;

TEST(GuiTest, CursorSpriteTakesItsPictureSizeAndSitsWhereItIsPut) {
    const auto& gui = Gui::getCurrent();
    auto sprite = WidgetSprite::create(gui, (kDataDir + "/cursor.png").c_str());
    sprite->arrange();
    EXPECT_EQ(sprite->getWidth(), 32);
    EXPECT_EQ(sprite->getHeight(), 32);
    sprite->setPosition(640, 360);
    EXPECT_EQ(sprite->getPositionX(), 640);
    EXPECT_EQ(sprite->getPositionY(), 360);

    // The current GUI is shared and may already hold children, so the checks count from here
    // instead of from zero.
    const int before = gui->getNumChildren();
    gui->addChild(sprite, Gui::ALIGN_OVERLAP);
    gui->addChild(sprite, Gui::ALIGN_OVERLAP);  // once only
    ASSERT_EQ(gui->getNumChildren(), before + 1);
    EXPECT_EQ(gui->getChild(before), sprite);
    EXPECT_EQ(gui->getChildFlags(before), 64);
    // An index past the last child gives an empty pointer.
    EXPECT_FALSE(gui->getChild(before + 1));
    gui->removeChild(sprite);
    EXPECT_EQ(gui->getNumChildren(), before);
}

TEST(GuiTest, SpriteWithoutAPictureHasNoSize) {
    // A missing picture still yields a usable sprite of width 0; it takes the size of an image set
    // later at the next arrange().
    auto sprite = WidgetSprite::create(Gui::getCurrent(), "no_such_cursor.png");
    sprite->arrange();
    EXPECT_EQ(sprite->getWidth(), 0);
    auto image = engine::Image::create();
    image->create2D(8, 4, engine::Image::FORMAT_RGBA8);
    sprite->setImage(image);
    sprite->arrange();
    EXPECT_EQ(sprite->getWidth(), 8);
    EXPECT_EQ(sprite->getHeight(), 4);
}

}  // namespace
