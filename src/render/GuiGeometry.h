#pragma once
// The shape an image covers on the screen: whole, or the filled part of a bar or a radial timer.

#include <vector>

#include "engine/Image.h"
#include "engine/Rect.h"

namespace isle {

// Appends the covered area of `image` laid over `r` as triangles (three points each) to `out`.
void ImageTriangles(const Image& image, const Rect& r, std::vector<Vec2>& out);

}  // namespace isle
