/*
 * Measures the triangles that ImageTriangles makes for filled and elliptical images instead of
 * comparing their corners one by one, so a shape may be cut up in another way and still pass. Each
 * test sets up an Image, receives a flat list of points, three to a triangle, and hands it to Area
 * for how much is covered and to Centroid for where. The bounds checks add what those two sums
 * cannot show: that no corner lies outside the shape.
 */
#include "render/GuiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace isle {
namespace {

// Half the absolute cross product of two edges, so the winding of a triangle does not matter.
// Overlapping triangles count twice, which makes an overlap show as too large an area.
float Area(const std::vector<Vec2>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// Where the covered part lies, by the centre of its area.
Vec2 Centroid(const std::vector<Vec2>& tris) {
    Vec2 sum{0, 0};
    float total = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        float a = std::abs(u.x * v.y - u.y * v.x) * 0.5f;
        // The mean of the three corners is the triangle's own centre; weighting it by area keeps
        // the result the same however the shape is divided.
        sum += (tris[i] + tris[i + 1] + tris[i + 2]) / 3.f * a;
        total += a;
    }
    // A list that covers nothing would divide by zero here.
    return total > 0 ? sum / total : Vec2(0, 0);
}

TEST(GuiGeometry, FilledImagesCoverTheirShareFromTheirOrigin) {
    const Rect square(100, 200, 80, 80);  // centre (140, 240)
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        float share;    // of the square's area
        Vec2 towards;   // the side the covered part leans to, from the centre
    };
    using M = Image::FillMethod;
    // The radial shares equal their fills because each fill ends at a side's middle or a corner of
    // the square. An eighth of a turn from the right gives a triangle of 40 × 40 / 2 = 800, an
    // eighth of 6400.
    const Case cases[] = {
        {M::Horizontal, Image::Left, true, 0.25f, 0.25f, {-1, 0}},
        {M::Horizontal, Image::Right, true, 0.25f, 0.25f, {1, 0}},
        {M::Vertical, Image::Bottom, true, 0.5f, 0.5f, {0, -1}},
        {M::Vertical, Image::Top, true, 0.3f, 0.3f, {0, 1}},
        // Clockwise from the top covers the top right first; the other way, the top left.
        {M::Radial360, Image::RadialTop, true, 0.25f, 0.25f, {1, 1}},
        {M::Radial360, Image::RadialTop, false, 0.25f, 0.25f, {-1, 1}},
        {M::Radial360, Image::RadialBottom, true, 0.5f, 0.5f, {-1, 0}},
        {M::Radial360, Image::RadialRight, true, 0.125f, 0.125f, {1, -1}},
        {M::Radial360, Image::RadialLeft, false, 0.75f, 0.75f, {0, 0}},
        {M::Radial360, Image::RadialTop, true, 1.f, 1.f, {0, 0}},
        {M::Radial360, Image::RadialTop, true, 1.7f, 1.f, {0, 0}},  // read clamped
        {M::Horizontal, Image::Left, true, -0.5f, 0.f, {0, 0}},
    };
    for (const Case& c : cases) {
        Image image;
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.fill;
        std::vector<Vec2> tris;
        ImageTriangles(image, square, tris);
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " fill " << c.fill << (c.clockwise ? " clockwise" : ""));
        // 6400 is 80 × 80, so a fill of 0.3 must cover 1920.
        EXPECT_NEAR(Area(tris), c.share * 6400.f, 1.f);
        for (Vec2 p : tris) {
            EXPECT_GE(p.x, 100 - 1e-3f);
            EXPECT_LE(p.x, 180 + 1e-3f);
            EXPECT_GE(p.y, 200 - 1e-3f);
            EXPECT_LE(p.y, 280 + 1e-3f);
        }
        // An empty or full square leans nowhere. A zero in towards leaves that axis unchecked, as
        // for the three-quarter fill.
        if (c.share > 0 && c.share < 1) {
            // A quarter from the left covers x from 100 to 120, so its centre is at 110 and the
            // lean is -30 across and 0 up.
            Vec2 lean = Centroid(tris) - square.center();
            for (int k = 0; k < 2; ++k) {
                if (c.towards[k] > 0) {
                    EXPECT_GT(lean[k], 1.f);
                } else if (c.towards[k] < 0) {
                    EXPECT_LT(lean[k], -1.f);
                }
            }
        }
    }
}

TEST(GuiGeometry, RadialFillOfAWideBarReachesItsCorners) {
    // Half from the bottom going clockwise covers the left half of any rectangle.
    Image image;
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = Image::RadialBottom;
    // The direction is not set, so this case also rests on clockwise being the default.
    image.fillAmount = 0.5f;
    std::vector<Vec2> tris;
    ImageTriangles(image, Rect(0, 0, 300, 40), tris);
    // Half of 300 × 40; the left half runs from x = 0 to 150, which puts its centre at 75.
    EXPECT_NEAR(Area(tris), 6000.f, 1.f);
    EXPECT_NEAR(Centroid(tris).x, 75.f, 0.5f);
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

TEST(GuiGeometry, AnEllipseImageCoversTheDiscInsideItsRectangle) {
    Image disc;
    disc.outline = Image::Outline::Ellipse;
    std::vector<Vec2> tris;
    ImageTriangles(disc, Rect(100, 50, 200, 100), tris);
    // pi × 100 × 50, to the polygon's few parts in a thousand.
    EXPECT_NEAR(Area(tris), 3.14159f * 100 * 50, 3.14159f * 100 * 50 * 0.01f);
    const Vec2 c = Centroid(tris);
    EXPECT_NEAR(c.x, 200, 0.01f);
    EXPECT_NEAR(c.y, 100, 0.01f);
    for (const Vec2& p : tris) {
        // The ellipse's equation about the centre (200, 100): 1 on the edge, less inside, and 2 at
        // a corner of the rectangle.
        const float e = (p.x - 200) * (p.x - 200) / (100 * 100) + (p.y - 100) * (p.y - 100) / (50 * 50);
        EXPECT_LE(e, 1.0001f);
    }
}

}  // namespace
}  // namespace isle
