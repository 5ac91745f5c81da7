/*
 * Walks the start menu with queued pointer presses and releases. Update runs once a frame and
 * moves step_ through the settings panel's three steps, the looks panel's three and then the
 * mode's card. Tour handles a panel's steps and TapWhenReady makes each tap on the button
 * ButtonFor finds. Both count in waited_ and frames_, so whichever ends a wait must leave the two
 * at zero for the next.
 */
#include "content/menu/MenuAutoPlayer.h"

#include "content/autoplay/Taps.h"
#include "content/autoplay/FrontDoor.h"
#include "content/autoplay/Moments.h"
#include "content/menu/MenuScene.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/ui/MenuController.h"

namespace isle::menu {

Button* MenuAutoPlayer::ButtonFor(Step step) const {
    FrontDoor* d = FrontDoor::Instance();
    if (!d) return nullptr;
    switch (step) {
        case Step::OpenSettings: return d->settingsButton.Get();
        case Step::CloseSettings: return d->settingsBack.Get();
        case Step::OpenLooks: return d->looksButton.Get();
        case Step::CloseLooks: return d->looksBack.Get();
        case Step::Card: {
            const FrontDoor::Card* c = d->CardFor(target_);
            return c ? c->button.Get() : nullptr;
        }
        default: return nullptr;
    }
}

// The press goes out on one call and the release on the next, so step_ must stay put until this
// returns true. At 10 frames a second the 0.6 s look is over after about 6 frames, and a minFrames
// of 24 stretches it to about 2.4 s.
bool MenuAutoPlayer::TapWhenReady(Button* b, int minFrames) {
    World& w = world();
    // Comes before the tappable check, so a press is released on the next call even if the button
    // has been covered or hidden since.
    if (down_) {
        w.input().QueuePointerUp(at_);
        down_ = false;
        waited_ = 0;
        frames_ = 0;
        ++taps_;
        return true;
    }
    if (!autoplay::Tappable(b, w)) {
        waited_ = 0;
        frames_ = 0;
        return false;
    }
    waited_ += Time::DeltaTime();
    ++frames_;
    if (waited_ < tapDelay || frames_ < minFrames) return false;
    at_ = b->gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
    w.input().QueuePointerDown(at_);
    down_ = true;
    return false;
}

// True tells Update to stop for this frame; false lets it go on to the next panel or the card.
bool MenuAutoPlayer::Tour(Step open, Step look, Step close, bool wanted, const Ref<GameObject>& panel) {
    if (step_ == open) {
        if (!wanted) return false;
        if (TapWhenReady(ButtonFor(open), menuWanted_ ? pictureFrames : 0)) step_ = look;
    } else if (step_ == look) {
        if (autoplay::PanelShown(panel)) {
            waited_ += Time::DeltaTime();
            ++frames_;
        }
        if (waited_ >= panelLook && frames_ >= pictureFrames) {
            waited_ = 0;
            frames_ = 0;
            step_ = close;
        }
    } else if (step_ == close) {
        if (!TapWhenReady(ButtonFor(close))) return true;
        // Leans on the order of Step: one past CloseSettings is OpenLooks, one past CloseLooks is
        // Card.
        step_ = static_cast<Step>(static_cast<int>(close) + 1);
    } else {
        return false;
    }
    return true;
}

void MenuAutoPlayer::Update() {
    World& w = world();
    FrontDoor* d = FrontDoor::Instance();
    if (!d || !d->menu) return;
    if (step_ == Step::Start) {
        // A shell that keeps a plan says which mode (none: the run is over); one that keeps none
        // gets the race.
        const auto* plan = w.FindSystem<autoplay::FrontDoorPlan>();
        target_ = plan ? plan->nextMode : throwrace::kSceneName;
        if (!target_.empty() && !d->CardFor(target_))
            Debug::LogError("The menu has no card for the mode \"" + target_ + "\"; nothing is tapped");
        step_ = Step::OpenSettings;
    }
    // The moments are first checked after the first frame; the start menu is still fading in then,
    // so nothing is decided before a button can be tapped.
    if (!autoplay::PanelShown(d->menu->startMenu) && (step_ == Step::OpenSettings || step_ == Step::OpenLooks)) return;
    const bool settingsWanted = autoplay::PictureAsked(w, "settings");
    const bool looksWanted = autoplay::PictureAsked(w, "looks");
    menuWanted_ = autoplay::PictureAsked(w, "menu");
    if (Tour(Step::OpenSettings, Step::LookAtSettings, Step::CloseSettings, settingsWanted, d->menu->SettingsPanel)) return;
    // Tour leaves an unwanted panel at its opening step, so the step is moved on here. With
    // neither panel wanted, one call gets from OpenSettings to Card.
    if (step_ == Step::OpenSettings) step_ = Step::OpenLooks;
    if (Tour(Step::OpenLooks, Step::LookAtLooks, Step::CloseLooks, looksWanted, d->menu->CharacterPanel)) return;
    if (step_ == Step::OpenLooks) step_ = Step::Card;
    if (step_ == Step::Card) {
        Button* card = ButtonFor(Step::Card);
        // A mode without a card ends the steps with no tap.
        if (!card) step_ = Step::Done;
        else if (TapWhenReady(card, menuWanted_ ? pictureFrames : 0)) step_ = Step::Done;
    }
}

void AddMenuAutoPlayer(World& world) { world.CreateObject("AutoPlayer")->AddComponent<MenuAutoPlayer>(); }

}  // namespace isle::menu
