#pragma once
// "Demo": a small island under fog that shows what the engine draws: lit shapes sharing one
// material with colours of their own, a throw arc, a fountain of sparks, a trail, a world label and
// a screen panel whose button repaints the shapes.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {

class World;
class MeshRenderer;
class TextLabel;
class Image;

// Paints the shapes, animates the panel's fills and counts the taps on the panel's button.
class DemoPainter : public Component {
public:
    std::vector<Ref<MeshRenderer>> shapes;  // all share one material; each shows its own colour
    Ref<TextLabel> tapsLabel;
    Ref<Image> progressFill;
    Ref<Image> radialFill;
    Ref<Transform> orbiter;  // carries the trail around the island
    float spinSpeed = 40;    // degrees a second

    // What the panel's button does: the next palette onto the shapes, and one more tap counted.
    void Repaint();
    int taps() const { return taps_; }
    int palette() const { return palette_; }

    // The colour a shape shows for a palette, so tests can tell one palette from the next.
    static Color ShapeColor(int palette, int shape);

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();
    int taps_ = 0;
    int palette_ = 0;
};

// Names of the objects a test or a screenshot looks for.
namespace demo {
inline constexpr const char* kPanel = "Panel";
inline constexpr const char* kPaintButton = "PaintButton";
inline constexpr Color kPanelColor = Color(0.14f, 0.20f, 0.42f, 1);
}  // namespace demo

void BuildDemoScene(World& world);

}  // namespace isle
