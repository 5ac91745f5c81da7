/*
 * Builds a small island scene that shows off the engine's shapes, fog, lines, particles, trails
 * and screen elements, then keeps it moving. BuildDemoScene makes the objects once and hands those
 * that change to a DemoPainter. From then on Update drives the bars, the spin and the orbiting
 * ball from the game clock, while a tap on the button goes through Repaint, which changes the tap
 * count and the palette, and Apply, which writes both out. The painter is created before the
 * objects it drives, because each is registered with it as it is made.
 */
#include "content/demo/DemoScene.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/TrailRenderer.h"
#include "engine/World.h"

namespace isle {

namespace {

constexpr Color kSky = Color(0.62f, 0.80f, 0.93f);
// Sizes the palettes and the table of shapes in BuildDemoScene, so a sixth shape needs a colour in
// each palette and a row in that table.
constexpr int kShapeCount = 5;

// Three palettes of five; the button steps through them.
constexpr Color kPalettes[3][kShapeCount] = {
    {{0.95f, 0.33f, 0.30f}, {0.98f, 0.78f, 0.20f}, {0.30f, 0.75f, 0.40f}, {0.25f, 0.55f, 0.95f}, {0.70f, 0.40f, 0.90f}},
    {{0.20f, 0.80f, 0.80f}, {0.95f, 0.50f, 0.70f}, {0.98f, 0.60f, 0.15f}, {0.45f, 0.90f, 0.30f}, {0.95f, 0.95f, 0.95f}},
    {{0.15f, 0.15f, 0.20f}, {0.85f, 0.20f, 0.50f}, {0.20f, 0.45f, 0.85f}, {0.95f, 0.85f, 0.40f}, {0.55f, 0.30f, 0.20f}},
};

// Objects given the same material share it. To colour one alone, use its renderer's property
// block, as Apply does; changing the material would recolour them all.
GameObject* Shape(World& w, const char* name, MeshRef mesh, const MaterialRef& material, Vec3 position, Vec3 scale) {
    GameObject* go = w.CreateObject(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshRenderer>()->Set(std::move(mesh), material);
    return go;
}

// Where the two anchors differ on an axis the element stretches with its parent, and size is added
// to that span instead of being the size itself. The hint's -40 across a canvas 540 wide gives
// 500, while its 70 is a plain height.
GameObject* GuiElement(World& w, const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 position, Vec2 size) {
    GameObject* go = w.CreateObject(name, parent);
    go->AddComponent<RectTransform>([&](RectTransform& rt) {
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
    });
    return go;
}

// Returns the label so that a caller can keep it or set what isn't a parameter here, such as
// worldSpace or bold.
TextLabel* Label(GameObject* go, const char* text, float size, Color color, TextAlignment align = TextAlignment::Center) {
    return go->AddComponent<TextLabel>([&](TextLabel& l) {
        l.text = text;
        l.fontSize = size;
        l.color = color;
        l.alignment = align;
    });
}

}  // namespace

// In C++ the remainder of a negative number is negative, hence the second step. Palette -1 gives
// -1, then 2, the last palette; shape 7 wraps to 2. Any int is therefore a valid index.
Color DemoPainter::ShapeColor(int palette, int shape) {
    return kPalettes[((palette % 3) + 3) % 3][((shape % kShapeCount) + kShapeCount) % kShapeCount];
}

// The shapes are built on a white material and would stay white until the first tap without this.
void DemoPainter::Start() { Apply(); }

void DemoPainter::Apply() {
    MaterialPropertyBlock block;
    for (size_t i = 0; i < shapes.size(); ++i) {
        MeshRenderer* r = shapes[i].Get();
        // A shape that is gone is skipped but still counts in i, so the others keep their colours.
        if (!r) continue;
        // Reads the renderer's present overrides first, so setting the colour doesn't drop others
        // it may have.
        r->GetPropertyBlock(block);
        block.SetColor(prop::BaseColor, ShapeColor(palette_, static_cast<int>(i)));
        r->SetPropertyBlock(block);
    }
    if (TextLabel* l = tapsLabel.Get()) l->SetText("Taps: " + std::to_string(taps_));
}

// Both counters change before Apply reads them. The palette runs 0, 1, 2 and back to 0, while the
// taps go on counting.
void DemoPainter::Repaint() {
    ++taps_;
    palette_ = (palette_ + 1) % 3;
    Apply();
}

void DemoPainter::Update() {
    const float t = static_cast<float>(Time::GameTime());
    // Fills from empty to full every 4 seconds and starts again: at 5 seconds it stands at 0.25.
    if (Image* bar = progressFill.Get()) bar->SetFillAmount(math::Repeat(t / 4.f, 1.f));
    // The sine is first brought from -1..1 to 0..1, then to 0.15..1, so the ring swells and
    // shrinks without ever being empty.
    if (Image* ring = radialFill.Get()) ring->SetFillAmount(0.15f + 0.85f * (0.5f + 0.5f * std::sin(t * 1.3f)));
    for (auto& s : shapes)
        if (MeshRenderer* r = s.Get()) {
            Transform* tr = r->transform();
            // Scaled by the frame's time, so spinSpeed is in degrees a second whatever the frame
            // rate.
            tr->SetLocalEulerAngles(tr->LocalEulerAngles() + Vec3(0, spinSpeed * Time::DeltaTime(), 0));
        }
    if (Transform* o = orbiter.Get()) {
        float a = t * 1.1f;
        // A circle of radius 3.6 about the island's centre at z 2, one lap in about 5.7 seconds.
        // The doubled angle makes the height swing twice a lap, between 0.8 and 1.6. At time 0
        // this gives (3.6, 1.2, 2), the place where the ball is created.
        o->SetPosition({std::cos(a) * 3.6f, 1.2f + 0.4f * std::sin(a * 2.f), 2.f + std::sin(a) * 3.6f});
    }
}

void BuildDemoScene(World& world) {
    World& w = world;

    // Sky and fog share one colour, so the sea fades into the horizon.
    auto& display = w.GetSystem<DisplaySettings>();
    display.fog = true;
    display.fogColor = kSky;
    display.fogMode = FogMode::Linear;
    // Nothing nearer than 14 is fogged and everything beyond 55 is pure sky colour, so the main
    // camera's far plane at 200 cuts off only what can't be seen.
    display.fogStartDistance = 14;
    display.fogEndDistance = 55;
    display.ambientLight = Color(0.42f, 0.45f, 0.52f);
    display.lightDirection = {-0.4f, -1.f, 0.55f};

    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 8.5f, -11.f});
    // Takes a direction, so the camera's position is subtracted from the point looked at, (0, 0.6,
    // 3). Moving the camera means changing the position in both lines.
    cam->transform()->SetRotation(math::LookRotation(Vec3(0, 0.6f, 3.f) - Vec3(0, 8.5f, -11.f)));
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60;
        c.backgroundColor = kSky;
        c.farClipPlane = 200;
    });

    // A second view drawn after the main one, in a corner: the island seen from above.
    GameObject* overview = w.CreateObject("Overview Camera");
    overview->transform()->SetPosition({0, 24, 2});
    // A quarter turn about x points the view straight down.
    overview->transform()->SetRotation(math::Euler(90, 0, 0));
    overview->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 40;
        c.depth = 1;
        // In fractions of the screen: from 3% to 35% across and from 71% to 86% up, clear of the
        // panel at the bottom.
        c.rect = Rect(0.03f, 0.71f, 0.32f, 0.15f);
        c.backgroundColor = Color(0.10f, 0.30f, 0.50f);
    });

    // The sea, the island and its beach.
    Shape(w, "Sea", Mesh::Plane(), Material::Create("Sea", Color(0.16f, 0.46f, 0.72f)), {0, -0.35f, 0}, {20, 1, 20});
    // A cylinder is 2 units tall at scale 1, so the island's top is at -0.5 + 0.5 = 0, which is
    // 0.35 above the sea. The grass tops out at 0.06, high enough not to flicker against the sand.
    Shape(w, "Island", Mesh::Cylinder(), Material::TwoTone("Island", Color(0.93f, 0.84f, 0.58f), Color(0.55f, 0.42f, 0.25f)),
          {0, -0.5f, 2.f}, {11, 0.5f, 11});
    Shape(w, "Grass", Mesh::Cylinder(), Material::Create("Grass", Color(0.40f, 0.72f, 0.33f)), {0, 0.02f, 2.5f},
          {7.5f, 0.04f, 7.5f});

    // Five shapes on one shared material; each renderer's own "_BaseColor" tells them apart.
    MaterialRef toy = Material::Create("Toy", Color::White());
    GameObject* painterObject = w.CreateObject("Demo");
    auto* painter = painterObject->AddComponent<DemoPainter>();
    const struct {
        const char* name;
        MeshRef mesh;
        Vec3 pos, scale;
    } shapes[kShapeCount] = {
        {"Crate", Mesh::Cube(), {-2.6f, 0.6f, 1.2f}, {1.2f, 1.2f, 1.2f}},
        {"Ball", Mesh::Sphere(), {0, 0.8f, 0.4f}, {1.5f, 1.5f, 1.5f}},
        {"Pillar", Mesh::Cylinder(), {2.6f, 1.0f, 1.4f}, {0.9f, 1.0f, 0.9f}},
        {"Thrower", Mesh::Capsule(), {-1.2f, 1.0f, 4.0f}, {0.8f, 1.0f, 0.8f}},
        {"Block", Mesh::Cube(), {1.6f, 0.5f, 4.4f}, {1.6f, 1.0f, 0.8f}},
    };
    // The order of the rows is the order of painter->shapes, and so picks each shape's colour in a
    // palette.
    for (auto& s : shapes) {
        GameObject* go = Shape(w, s.name, s.mesh, toy, s.pos, s.scale);
        painter->shapes.emplace_back(go->GetComponent<MeshRenderer>());
    }

    // A throw arc from the thrower towards the far shore.
    GameObject* arc = w.CreateObject("ThrowArc");
    auto* line = arc->AddComponent<LineRenderer>([](LineRenderer& l) {
        l.startWidth = 0.14f;
        l.endWidth = 0.05f;
        l.startColor = Color(1, 0.95f, 0.35f);
        l.endColor = Color(1, 0.55f, 0.1f, 0.6f);
    });
    constexpr int kArcPoints = 24;
    // The points must exist before the loop sets them by index.
    line->SetPositionCount(kArcPoints);
    for (int i = 0; i < kArcPoints; ++i) {
        // Divided by 23, not 24, so that the last point lands exactly on t = 1.
        float t = static_cast<float>(i) / (kArcPoints - 1);
        // The height is 2 + 8t(1 - t): 2 at both ends and 4 halfway. The arc starts at the top of
        // the thrower, at (-1.2, 2, 4), and ends at (2.8, 2, 8).
        line->SetPosition(i, {-1.2f + 4.f * t, 2.0f + 4.f * t * (1 - t) * 2.f, 4.f + 4.f * t});
    }

    // Sparks from the pillar's top.
    GameObject* sparks = w.CreateObject("Sparks");
    sparks->transform()->SetPosition({2.6f, 2.1f, 1.4f});
    // Particles leave along the object's forward axis, which this turns to point up.
    sparks->transform()->SetRotation(math::Euler(-90, 0, 0));
    sparks->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.startLifetime = MinMax(0.8f, 1.4f);
        p.startSpeed = MinMax(2.5f, 4.f);
        p.startSize = MinMax(0.15f, 0.3f);
        p.startColor = Color(1, 0.85f, 0.2f);
        p.startColor2 = Color(1, 0.35f, 0.1f);
        p.gravityModifier = 0.6f;
        // With lives averaging 1.1 seconds, about 44 sparks are in the air at once.
        p.rateOverTime = 40;
        p.shapeAngle = 20;
        p.shapeRadius = 0.2f;
        p.endSizeMultiplier = 0.3f;
        p.endAlphaMultiplier = 0;
    });

    // A small ball circling the island with a trail behind it.
    GameObject* orbit = Shape(w, "Orbiter", Mesh::Sphere(), toy, {3.6f, 1.2f, 2.f}, {0.35f, 0.35f, 0.35f});
    orbit->AddComponent<TrailRenderer>([](TrailRenderer& t) {
        t.time = 0.8f;
        t.startWidth = 0.3f;
        t.endWidth = 0;
        t.startColor = Color(1, 1, 1, 0.9f);
        t.endColor = Color(1, 1, 1, 0);
    });
    painter->orbiter = orbit->transform();

    GameObject* title = w.CreateObject("IslandLabel");
    title->transform()->SetPosition({0, 3.6f, 2.5f});
    // Placed by its own transform with no canvas above it, so it has to be drawn in the world.
    Label(title, "Isle Rush", 110, Color(1, 1, 1))->worldSpace = true;

    // The screen panel: a title, the tap count, a progress bar, a radial timer and the button.
    GameObject* canvasObject = w.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>([](Canvas& c) { c.referenceResolution = {540, 1170}; });
    Transform* canvas = canvasObject->transform();

    GameObject* hint = GuiElement(w, "Hint", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-40, 70});
    hint->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.75f; });
    Label(hint, "Demo: <color=#b34700>lit shapes</color>, fog, particles", 26, Color(0.1f, 0.15f, 0.25f));

    GameObject* panel = GuiElement(w, demo::kPanel, canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-60, 250});
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<Image>([](Image& i) { i.color = demo::kPanelColor; });
    Transform* p = panel->transform();

    Label(GuiElement(w, "PanelTitle", p, {0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {-40, 44}), "Tap the button to repaint",
          28, Color::White());
    painter->tapsLabel =
        Label(GuiElement(w, "Taps", p, {0, 1}, {1, 1}, {0, 1}, {20, -62}, {-40, 36}), "Taps: 0", 24,
              Color(0.85f, 0.9f, 1.f), TextAlignment::Left);

    // Narrower by 120 and moved 40 to the left, which leaves 20 free on the left and 100 on the
    // right. The ring takes up 22 to 86 of that right-hand space.
    GameObject* barBack = GuiElement(w, "ProgressBack", p, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 120}, {-120, 22});
    barBack->AddComponent<Image>([](Image& i) { i.color = Color(0.06f, 0.08f, 0.18f); });
    GameObject* bar = GuiElement(w, "ProgressFill", barBack->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    painter->progressFill = bar->AddComponent<Image>([](Image& i) {
        i.color = Color(0.35f, 0.85f, 0.45f);
        i.type = Image::Type::Filled;
        i.fillMethod = Image::FillMethod::Horizontal;
        // Only a first value, as is the ring's 0.7: Update overwrites both.
        i.fillAmount = 0.4f;
    });

    GameObject* ring = GuiElement(w, "Timer", p, {1, 0}, {1, 0}, {1, 0}, {-22, 100}, {64, 64});
    painter->radialFill = ring->AddComponent<Image>([](Image& i) {
        i.color = Color(1, 0.75f, 0.2f);
        i.type = Image::Type::Filled;
        i.fillMethod = Image::FillMethod::Radial360;
        i.fillOrigin = Image::RadialTop;
        i.fillAmount = 0.7f;
    });

    GameObject* button = GuiElement(w, demo::kPaintButton, p, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 22}, {240, 70});
    button->AddComponent<Image>([](Image& i) { i.color = Color(0.98f, 0.55f, 0.18f); });
    auto* b = button->AddComponent<Button>();
    // The listener holds a Ref, so a click after the painter is gone does nothing.
    Ref<DemoPainter> target(painter);
    b->onClick.AddListener([target] {
        if (DemoPainter* d = target.Get()) d->Repaint();
    });
    Label(GuiElement(w, "PaintLabel", button->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "Repaint", 32,
          Color::White())
        ->bold = true;
}

}  // namespace isle
