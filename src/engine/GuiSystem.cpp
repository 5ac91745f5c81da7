#include "engine/GuiSystem.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"

namespace isle {

void GuiSystem::Add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
    c->order_ = ++nextOrder_;
    canvases_.push_back(c);
}

void GuiSystem::Remove(Canvas* c) { std::erase(canvases_, c); }

void GuiSystem::Add(Button* b) {
    enabledButtons_.push_back(b);
    buttonsOrdered_ = false;
}

void GuiSystem::Remove(Button* b) {
    std::erase(enabledButtons_, b);
    std::erase(orderedButtons_, b);
}

const std::vector<Button*>& GuiSystem::EnabledButtons() {
    if (!buttonsOrdered_) {
        // A newly enabled button may stand anywhere in the world's order: one search puts it in place.
        buttonScratch_.clear();
        world().FindObjectsOfType<Button>(buttonScratch_);
        orderedButtons_.clear();
        for (Button* b : buttonScratch_)
            if (std::find(enabledButtons_.begin(), enabledButtons_.end(), b) != enabledButtons_.end())
                orderedButtons_.push_back(b);
        buttonsOrdered_ = true;
    }
    return orderedButtons_;
}

void GuiSystem::CanvasesInOrder(std::vector<Canvas*>& out) const {
    out.assign(canvases_.begin(), canvases_.end());
    // The enabling order makes the order total, so a plain sort (which allocates nothing) is stable enough.
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    });
}

namespace {
bool CatchesTaps(const GameObject* go) {
    if (auto* img = go->GetComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* t = go->GetComponent<TextLabel>(); t && t->enabled() && t->raycastTarget && !t->worldSpace) return true;
    if (auto* b = go->GetComponent<Button>(); b && b->enabled()) return true;
    if (auto* f = go->GetComponent<InputField>(); f && f->enabled()) return true;
    if (auto* s = go->GetComponent<Slider>(); s && s->enabled()) return true;
    return false;
}
}  // namespace

// Depth first in drawing order, so the last element hit is the one on top.
void GuiSystem::Walk(GameObject* go, Vec2 p, float alpha, bool isRoot, GameObject*& top) const {
    if (!go->activeInHierarchy()) return;
    // A canvas below another is walked as its own, in its own order.
    if (!isRoot) {
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled()) return;
    }
    bool blocks = true;
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= std::clamp(g->alpha, 0.f, 1.f);
        blocks = g->blocksRaycasts;
    }
    // Invisible or see-through panels let taps through to whatever lies below, children included.
    if (!blocks || alpha <= 0) return;
    if (auto* rt = go->GetComponent<RectTransform>(); rt && CatchesTaps(go) && rt->ScreenRect().Contains(p)) top = go;
    for (Transform* child : go->transform()->Children()) Walk(child->gameObject(), p, alpha, false, top);
}

GameObject* GuiSystem::RaycastTop(Vec2 screen) const {
    CanvasesInOrder(scratch_);
    GameObject* top = nullptr;
    for (Canvas* c : scratch_) {
        GameObject* go = c->gameObject();
        // Groups above the canvas count too.
        float alpha = 1;
        if (Transform* parent = go->transform()->Parent()) {
            alpha = CanvasGroup::EffectiveAlpha(parent->gameObject());
            if (!CanvasGroup::EffectiveBlocksRaycasts(parent->gameObject())) continue;
        }
        Walk(go, screen, alpha, true, top);
    }
    return top;
}

Component* GuiSystem::ControlOf(GameObject* top) const {
    if (!top) return nullptr;
    for (const Transform* t = top->transform(); t; t = t->Parent()) {
        GameObject* go = t->gameObject();
        if (auto* b = go->GetComponent<Button>(); b && b->enabled()) return b;
        if (auto* f = go->GetComponent<InputField>(); f && f->enabled()) return f;
    }
    return nullptr;
}

Button* GuiSystem::ButtonAt(Vec2 screen) const { return dynamic_cast<Button*>(ControlOf(RaycastTop(screen))); }

bool GuiSystem::IsPointerOverGui() const { return RaycastTop(world().input().PointerPosition()) != nullptr; }

void GuiSystem::OnUpdate(float, float) {
    InputState& in = world().input();
    if (in.PointerDown()) {
        Component* control = ControlOf(RaycastTop(in.PointerPosition()));
        pressed_ = control;
        // A tap anywhere else ends the edit of a focused field.
        if (focused_ && focused_.Get() != control) {
            InputField* f = focused_.Get();
            focused_ = nullptr;
            f->EndEdit();
        }
    }
    if (in.PointerUp()) {
        Component* pressed = pressed_.Get();
        pressed_ = nullptr;
        if (pressed && ControlOf(RaycastTop(in.PointerPosition())) == pressed &&
            pressed->isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(pressed->gameObject())) {
            if (auto* b = dynamic_cast<Button*>(pressed)) {
                b->Press();
            } else if (auto* f = dynamic_cast<InputField*>(pressed); f && f->interactable) {
                f->Focus();
                focused_ = f;
            }
        }
    }
    if (!in.GetKey(Key::Escape)) escapeTaken_ = false;
    if (InputField* f = focused_.Get()) {
        if (!f->isFocused()) {
            focused_ = nullptr;
        } else if (in.GetKeyDown(Key::Return)) {
            focused_ = nullptr;
            f->EndEdit();
        } else if (in.GetKeyDown(Key::Escape)) {
            // Escape leaves the field as it was, and does nothing more (it does not leave the game).
            focused_ = nullptr;
            escapeTaken_ = true;
            f->CancelEdit();
        } else {
            // Held keys repeat, so holding BackSpace clears a name and an arrow runs along it.
            for (int i = in.GetKeyPresses(Key::Backspace); i > 0; --i) f->Backspace();
            for (int i = in.GetKeyPresses(Key::Delete); i > 0; --i) f->Delete();
            f->MoveCaret(in.GetKeyPresses(Key::Right) - in.GetKeyPresses(Key::Left));
            if (in.GetKeyDown(Key::Home)) f->MoveCaretToStart();
            if (in.GetKeyDown(Key::End)) f->MoveCaretToEnd();
        }
    }
}

InputField* GuiSystem::FocusedField() const { return focused_.Get(); }

void GuiSystem::TypeText(std::string_view typed) {
    if (InputField* f = focused_.Get()) f->AppendText(typed);
}

namespace {
GuiSystem& G() { return World::Require().GetSystem<GuiSystem>(); }
}  // namespace

bool EventSystem::sendNavigationEvents() { return G().sendNavigationEvents; }
void EventSystem::SetSendNavigationEvents(bool on) { G().sendNavigationEvents = on; }
bool EventSystem::IsPointerOverGameObject() { return G().IsPointerOverGui(); }
bool EventSystem::IsPointerOverControl() {
    // A screen still fading out is on its way off: a press there is already the game's.
    Button* b = G().ButtonAt(World::Require().input().PointerPosition());
    return b && CanvasGroup::EffectiveAlpha(b->gameObject()) >= 0.99f;
}

}  // namespace isle
