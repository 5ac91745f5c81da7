#pragma once
// Taps on the GUI. In the frame the primary pointer is released over the same button it went down
// on, that button's onClick runs: only the topmost element under the pointer counts (later
// canvases and higher sortingOrder on top, then later siblings, children over parents). Elements
// under a canvas group with alpha 0 or blocksRaycasts off let taps through; a group with
// interactable off keeps the tap but its buttons do not fire.

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace isle {

class Button;
class Canvas;
class Component;
class GameObject;
class InputField;

class GuiSystem : public WorldSystem {
public:
    explicit GuiSystem(World& w) : WorldSystem(w) {}

    // Keyboard and controller focus moves between controls; the screens switch it with their panels.
    bool sendNavigationEvents = true;

    // The topmost element under a screen point that catches taps, or null.
    GameObject* RaycastTop(Vec2 screen) const;
    // The button (or input field) a tap at this point would reach, or null.
    Button* ButtonAt(Vec2 screen) const;
    bool IsPointerOverGui() const;
    // Canvases in drawing order: lowest sortingOrder first, ties in enabling order.
    void CanvasesInOrder(std::vector<Canvas*>& out) const;
    // The buttons enabled now, in the world's order of objects (the order a search of the world
    // finds them in). Kept as buttons come and go, so a player of the game's own looking for one to
    // tap reads a few buttons a frame, not the whole world; the order is mended only after a button
    // was enabled.
    const std::vector<Button*>& EnabledButtons();

    // The input field being edited, or null; the window feeds typed text to it.
    InputField* FocusedField() const;
    void TypeText(std::string_view typed);
    // Escape went to a field (it ended the edit) and is still held: it is no one else's.
    bool EscapeTaken() const { return escapeTaken_; }
    // A screen used Escape for itself (a panel's way back): it is no one else's while it is held.
    void TakeEscape() { escapeTaken_ = true; }

    void OnUpdate(float dt, float unscaledDt) override;

private:
    friend class Canvas;
    friend class Button;
    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Add(Button* b);
    void Remove(Button* b);
    void Walk(GameObject* go, Vec2 p, float alpha, bool isRoot, GameObject*& top) const;
    // The control a tap on `top` reaches: its nearest button or input field.
    Component* ControlOf(GameObject* top) const;

    std::vector<Canvas*> canvases_;
    uint64_t nextOrder_ = 0;
    Ref<Component> pressed_;  // what the pointer went down on
    Ref<InputField> focused_;
    bool escapeTaken_ = false;
    mutable std::vector<Canvas*> scratch_;
    std::vector<Button*> enabledButtons_;  // in enabling order
    std::vector<Button*> orderedButtons_;  // the same, in the world's order once mended
    std::vector<Button*> buttonScratch_;
    bool buttonsOrdered_ = true;
};

// The navigation switch and the pointer test, on the current world.
struct EventSystem {
    static bool sendNavigationEvents();
    static void SetSendNavigationEvents(bool on);
    static bool IsPointerOverGameObject();
    // The pointer is over a fully shown button a tap would press: play input leaves such a press alone.
    static bool IsPointerOverControl();
};

}  // namespace isle
