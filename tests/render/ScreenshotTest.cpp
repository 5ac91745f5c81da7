#include "render/Screenshot.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(Screenshot, WritesTopRowFirstAndOpaque) {
    // Two rows as GL reads them: the bottom one red, the top one blue, with a see-through alpha.
    const std::vector<uint8_t> rgba = {255, 0, 0, 10, 255, 0, 0, 10, 0, 0, 255, 10, 0, 0, 255, 10};
    test::TempDir dir;
    const auto file = dir.path() / "shots" / "two.png";
    std::string error;
    ASSERT_TRUE(WritePng(file, 2, 2, rgba, error)) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[2], 255);  // first row of the file: blue
    EXPECT_EQ(px[3], 255);  // opaque
    EXPECT_EQ(px[8], 255);  // last row: red
    stbi_image_free(px);
}

TEST(Screenshot, SaysWhyItCouldNotWrite) {
    std::string error;
    EXPECT_FALSE(WritePng("/proc/no-such-place/x.png", 1, 1, {0, 0, 0, 255}, error));
    EXPECT_NE(error.find("/proc/no-such-place/x.png"), std::string::npos);
    EXPECT_FALSE(WritePng("/tmp/x.png", 4, 4, {0, 0, 0, 255}, error));  // fewer pixels than the size says
}

}  // namespace
}  // namespace isle
