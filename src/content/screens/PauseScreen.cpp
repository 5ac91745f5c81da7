#include "content/screens/PauseScreen.h"

#include "content/screens/ScreenKit.h"
#include "content/screens/WideWindowHud.h"
#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/camera/SkyCamera.h"
#include "physics/Collider.h"
#include "game/ui/GUIManager.h"

namespace isle::screens {

namespace {
void ShowPauseScreen(bool on) {
    if (GUIManager* g = GUIManager::Instance()) g->SetPauseScreen(on);
}

// Where the game camera's view meets the sea level, or a little ahead of it when it looks up.
Vec3 LookedAt(const Camera& cam) {
    const Vec3 from = cam.transform()->Position();
    const Vec3 forward = cam.transform()->Forward();
    if (forward.y < -0.05f) return from + forward * (-from.y / forward.y);
    return {from.x + forward.x * 20, 0, from.z + forward.z * 20};
}
}  // namespace

// What stands in the level: every solid collider now in play, the ground and walls with it, and what
// is drawn standing on or beside them (a castle at the end of the row). A flat sheet (the sea) and
// what is drawn far from them are no part of it.
bool PauseMenu::LevelBounds(World& world, Bounds& out, Bounds& solid) {
    auto finite = [](const Bounds& b) {
        return std::isfinite(b.center.x + b.center.y + b.center.z + b.extents.x + b.extents.y + b.extents.z);
    };
    world.FindObjectsOfType(colliders_);
    bool any = false;
    for (Collider* c : colliders_) {
        if (c->isTrigger || !c->enabled() || !c->IsSimulated()) continue;
        const Bounds b = c->GetBounds();
        if (!finite(b)) continue;
        if (any) out.Encapsulate(b);
        else out = b;
        any = true;
    }
    if (!any) return false;
    solid = out;
    Bounds near = out;
    near.extents += Vec3(out.extents.x, 0, out.extents.z) * 0.5f + Vec3(4);
    world.FindObjectsOfType(renderers_);
    for (MeshRenderer* r : renderers_) {
        if (!r->enabled()) continue;
        const Bounds b = r->WorldBounds();
        const float wide = std::max(b.extents.x, b.extents.z);
        if (!finite(b) || b.extents.y < wide * 0.05f || !near.Contains(b.center)) continue;
        out.Encapsulate(b);
    }
    return true;
}

// The part of the screen between the overview's hint and its BACK button, as the camera's viewport.
Rect PauseMenu::FreeView() const {
    Rect view{0.03f, 0.03f, 0.94f, 0.94f};
    const float h = static_cast<float>(std::max(Screen::Height(), 1));
    if (hint) view = Rect(view.x, view.y, view.width, std::min(view.yMax(), hint->ScreenRect().yMin() / h - 0.01f) - view.y);
    if (back) {
        const float bottom = back->ScreenRect().yMax() / h + 0.01f;
        view = Rect(view.x, bottom, view.width, view.yMax() - bottom);
    }
    return view;
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    timeScale_ = Time::TimeScale() > 0 ? Time::TimeScale() : 1;
    Time::SetTimeScale(0);
    ShowPauseScreen(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    if (skyShown_) HideSky();
    ShowPauseScreen(false);
    Time::SetTimeScale(timeScale_);
    paused_ = false;
}

void PauseMenu::ShowSky() {
    if (!paused_ || skyShown_ || !sky) return;
    Vec3 focus{0, 0, 0};
    Color background = Color::FromBytes(190, 225, 245);
    if (Camera* main = Camera::main()) {
        focus = LookedAt(*main);
        background = main->backgroundColor;
    }
    // The overview opens over the player, where there is one.
    if (GameObject* player = world().FindWithTag("Player")) focus = player->transform()->Position();
    Bounds level, solid;
    const bool found = LevelBounds(world(), level, solid);
    ShowPauseScreen(false);
    // The display's bars and labels belong to play; the overview shows the level alone.
    if (hud) {
        hudAlpha_ = hud->alpha;
        hud->alpha = 0;
    }
    skyShown_ = true;
    sky->gameObject()->SetActive(true);
    if (auto* cam = sky->GetComponent<Camera>()) cam->backgroundColor = background;
    if (skyPanel) skyPanel->SetActive(true);
    if (found) {
        sky->Frame(level, FreeView());
        sky->KeepInView(solid);
    }
    else sky->SetFocus(focus);
    // The overview is a map of the level: seen whole from afar, not faded into the haze.
    fogWas_ = RenderSettings::fog();
    RenderSettings::SetFog(false);
}

void PauseMenu::HideSky() {
    if (!skyShown_) return;
    skyShown_ = false;
    if (sky) sky->gameObject()->SetActive(false);
    RenderSettings::SetFog(fogWas_);
    if (hud) hud->alpha = hudAlpha_;
    if (skyPanel) skyPanel->SetActive(false);
    ShowPauseScreen(true);
}

// Only while the pause button itself could be tapped: in play, not over another screen.
bool PauseMenu::CanPause() const {
    return !paused_ && pauseButton && pauseButton->activeInHierarchy() && CanvasGroup::EffectiveAlpha(pauseButton.Get()) >= 0.99f;
}

void PauseMenu::Update() {
    if (!Input::GetKeyDown(Key::P) && !Input::GetKeyDown(Key::Escape)) return;
    if (skyShown_) HideSky();
    else if (paused_) Resume();
    else if (CanPause()) Pause();
}

bool PauseTour::Reached(World& world, bool sky) {
    auto* menu = world.FindObjectOfType<PauseMenu>();
    if (!menu) return false;
    auto* tour = world.FindObjectOfType<PauseTour>();
    if (!tour) tour = world.CreateObject("PauseTour")->AddComponent<PauseTour>();
    (sky ? tour->skyAsked : tour->pauseAsked) = true;
    return menu->paused() && menu->inSky() == sky;
}

void PauseTour::Update() {
    auto* menu = world().FindObjectOfType<PauseMenu>();
    if (!menu || stage_ == Stage::Done) return;
    switch (stage_) {
        case Stage::Play:
            played_ = menu->CanPause() ? played_ + Time::UnscaledDeltaTime() : 0;
            if (played_ < playSeconds) return;
            menu->Pause();
            stage_ = pauseAsked ? Stage::Paused : Stage::Sky;
            if (stage_ == Stage::Sky) menu->ShowSky();
            break;
        case Stage::Paused:
            if (++held_ <= holdFrames) return;
            held_ = 0;
            stage_ = skyAsked ? Stage::Sky : Stage::Done;
            if (stage_ == Stage::Sky) menu->ShowSky();
            break;
        case Stage::Sky:
            if (++held_ <= holdFrames) return;
            stage_ = Stage::Done;
            break;
        case Stage::Done: break;
    }
    if (stage_ == Stage::Done) menu->Resume();
}

PauseScreen AddPauseScreen(GameObject& screens, GameObject& hud, GUIManager& gui, Vec2 anchor, Vec2 position,
                           float buttonSize) {
    PauseScreen s;
    s.menu = screens.AddComponent<PauseMenu>();
    Ref<PauseMenu> menu(s.menu);

    s.pauseButton = MakeButton(hud, kPauseButton, "II", colors::Menu, anchor, position, {buttonSize, buttonSize},
                                   buttonSize * 0.47f);
    s.pauseButton->onClick.AddListener([menu] {
        if (menu) menu->Pause();
    });
    s.menu->pauseButton = Ref<GameObject>(s.pauseButton->gameObject());

    // Switched on and off at once, never faded, so it is whole as soon as it shows.
    s.panel = Panel(screens, "PauseScreen", colors::PauseTint, true);
    s.panel->SetActive(false);
    TextLabel* title = Label(*s.panel, "Title", "PAUSED", {0.5f, 0.5f}, {0, 220}, {520, 100}, 70, colors::Gold);
    WideAt(*title->gameObject(), {0, kWideTitleY});
    s.resumeButton = BigButton(*s.panel, "ResumeButton", "RESUME", colors::Play, 20);
    s.resumeButton->onClick.AddListener([menu] {
        if (menu) menu->Resume();
    });
    s.skyButton = BigButton(*s.panel, "SkyViewButton", "SKY VIEW", colors::Continue, -120);
    s.skyButton->onClick.AddListener([menu] {
        if (menu) menu->ShowSky();
    });
    AddMenuButton(*s.panel);
    gui.PauseScreen = Ref<GameObject>(s.panel);

    // The overview's panel lets the level show through; its one button leads back.
    GameObject* skyPanel = Element(screens, "SkyView", {0.5f, 0.5f}, {0, 0}, kReference);
    Fill(*skyPanel, Color(0, 0, 0, 0), true);
    skyPanel->GetComponent<RectTransform>()->Stretch();
    TextLabel* hint = Label(*skyPanel, "Hint", "drag or arrow keys to move - wheel or pinch to zoom", {0.5f, 1}, {0, -60}, {520, 40}, 22);
    s.backButton = MakeButton(*skyPanel, "BackButton", "BACK", colors::Menu, {0.5f, 0}, {0, 90}, {240, 90}, 40);
    s.backButton->onClick.AddListener([menu] {
        if (menu) menu->HideSky();
    });
    skyPanel->SetActive(false);
    s.menu->skyPanel = Ref<GameObject>(skyPanel);
    s.menu->hint = Ref<RectTransform>(hint->GetComponent<RectTransform>());
    s.menu->back = Ref<RectTransform>(s.backButton->GetComponent<RectTransform>());
    s.menu->hud = gui.HUDCVGrp;

    // The game's cameras stay as their rigs keep them; the overview draws over them all.
    GameObject* skyGo = World::Require().CreateObject("SkyCamera");
    skyGo->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55;
        c.farClipPlane = 600;
        c.depth = 100;
    });
    s.menu->sky = Ref<SkyCamera>(skyGo->AddComponent<SkyCamera>([](SkyCamera& k) {
        k.incline = 55;
        k.minDistance = 15;
        k.maxDistance = 120;
        // Per frame, as the overview glides: half a unit a frame at full speed.
        k.speed = 0.5f;
        k.acceleration = 3;
        k.decceleration = 4;
        k.zoomSensitivity = 4;
    }));
    skyGo->SetActive(false);
    return s;
}

}  // namespace isle::screens
