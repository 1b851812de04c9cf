/*
 * Fixes the basic behaviour of the float and integer vectors: zero filling, arithmetic, equality
 * and text form.
 */
#include <gtest/gtest.h>

#include "vec3f.h"
#include "vec3i.h"

TEST(Vec3f, UnlistedComponentsAreZero) {
    EXPECT_EQ((Vec3f{}), (Vec3f{0, 0, 0}));
    EXPECT_EQ((Vec3f{2.5f}), (Vec3f{2.5f, 0, 0}));
    EXPECT_EQ((Vec3f{1, 2}), (Vec3f{1, 2, 0}));
}

TEST(Vec3f, ArithmeticIsComponentWise) {
    const Vec3f a{1.5f, -2, 4};
    const Vec3f b{0.25f, 8, -1};
    EXPECT_EQ(a + b, (Vec3f{1.75f, 6, 3}));
    EXPECT_EQ(a * 2, (Vec3f{3, -4, 8}));
    EXPECT_EQ((Vec3f{35, -10, 5}) / 10, (Vec3f{3.5f, -1, 0.5f}));
    // The vector leads from a to b, that is b minus a: here (-1.25, 10, -5).
    EXPECT_EQ(a.towards(b), b + a * -1);
    EXPECT_EQ(a.towards(a), (Vec3f{}));
    EXPECT_NE(a, (Vec3f{1.5f, -2, 4.0001f}));
}

TEST(Vec3f, TextUsesDefaultStreamFormat) {
    EXPECT_EQ((Vec3f{0.5f, 999, -2}).toString(), "x <0.5> y <999> z <-2>");
    // The default format keeps six significant digits, so 1234567 loses its last one and the text
    // can't restore every value.
    EXPECT_EQ((Vec3f{1e-7f, 1234567, 0.1f}).toString(), "x <1e-07> y <1.23457e+06> z <0.1>");
}

TEST(Vec3i, FieldsTextAndEquality) {
    EXPECT_EQ((Vec3i{3}), (Vec3i{3, 0, 0}));
    EXPECT_EQ((Vec3i{3, 0, 17}).toString(), "x <3> y <0> z <17>");
    EXPECT_EQ((Vec3i{-1, 2, -3}).toString(), "x <-1> y <2> z <-3>");
    EXPECT_NE((Vec3i{1, 2, 3}), (Vec3i{1, 2, 4}));
}
