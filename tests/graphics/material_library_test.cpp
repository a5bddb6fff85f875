/*
 * Checks that setting a material name twice keeps the second colours, and that an unknown name
 * yields the shared Missing material.
 */
#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/graphics/material_library.h"

namespace sc {
namespace {

TEST(MaterialLibraryTest, SetReplacesAndGetReturnsTheColours) {
    MaterialLibrary::Set("test_stone", Material{{0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, {}, 1.0f});
    MaterialLibrary::Set("test_stone", Material{{0.7f, 0.6f, 0.5f}, {0.3f, 0.2f, 0.1f}, {}, 0.5f});
    const Material& m = MaterialLibrary::Get("test_stone");
    EXPECT_EQ(m.base, glm::vec3(0.7f, 0.6f, 0.5f));
    // The last field is now 0.5; the replaced entry had 1.0 there.
    EXPECT_TRUE(m.IsTransparent());
    EXPECT_TRUE(MaterialLibrary::Has("test_stone"));
}

TEST(MaterialLibraryTest, AMissingNameDrawsAsMissingAndIsLoggedOnce) {
    LogCapture log;
    // Addresses are compared, so a copy with equal colours would fail.
    EXPECT_EQ(&MaterialLibrary::Get("test_nothing"), &MaterialLibrary::Missing());
    EXPECT_EQ(&MaterialLibrary::Get("test_nothing"), &MaterialLibrary::Missing());
    EXPECT_EQ(log.Count("test_nothing"), 1);
    EXPECT_EQ(MaterialLibrary::Find("test_nothing"), nullptr);
}

}  // namespace
}  // namespace sc
