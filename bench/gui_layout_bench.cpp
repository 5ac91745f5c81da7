// The CPU side of drawing a screen of GUI each frame: 24 labels (a third with colour tags) through
// the kept layouts, some of them changing, and 24 filled images cut into triangles, as the renderer
// does before it hands them to GL; heap allocations per frame counted (the goal is none in steady play).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Image.h"
#include "engine/TextLabel.h"
#include "render/GuiGeometry.h"
#include "render/LabelLayouts.h"
#include "render/TextAtlas.h"
#include "support/AllocationCounter.h"

namespace {

using namespace isle;

// state.range(0): how many labels change their text each frame (a score counting up).
void GuiFrame(benchmark::State& state) {
    TextAtlas atlas;
    std::string error;
    if (!atlas.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LabelLayouts layouts(atlas);
    std::vector<std::unique_ptr<TextLabel>> labels;
    for (int i = 0; i < 24; ++i) {
        labels.push_back(std::make_unique<TextLabel>());
        labels.back()->text = i % 3 == 0 ? "Level <color=#ffd84a>" + std::to_string(i + 1) + "</color> cleared"
                                         : "Score " + std::to_string(1000 * i) + "  Coins " + std::to_string(7 * i);
    }
    std::vector<Image> images(24);
    for (size_t i = 0; i < images.size(); ++i) {
        images[i].type = Image::Type::Filled;
        images[i].fillMethod = i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
    }
    std::vector<Vec2> triangles;
    const int changing = static_cast<int>(state.range(0));
    int64_t frames = 0;
    long quads = 0;
    auto frame = [&](float t) {
        for (int i = 0; i < changing; ++i) {
            // Digits only, as a score does; the text keeps its length within a few frames.
            std::string& text = labels[1 + i]->text;
            text[6] = static_cast<char>('0' + frames % 10);
        }
        for (auto& label : labels) quads += static_cast<long>(layouts.For(*label, 400, frames).quads.size());
        triangles.clear();
        for (Image& image : images) {
            image.fillAmount = t;
            ImageTriangles(image, Rect(10, 10, 120, 40), triangles);
        }
        ++frames;
    };
    for (int i = 0; i < 20; ++i) frame(0.5f);  // warm up the kept layouts and buffers
    const long before = bench::AllocationCount();
    const int64_t start = frames;
    for (auto _ : state) {
        frame(static_cast<float>(frames % 100) / 100.f);
        benchmark::DoNotOptimize(quads);
    }
    const double n = static_cast<double>(std::max<int64_t>(frames - start, 1));
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / n;
}
BENCHMARK(GuiFrame)->Arg(0)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
