/*
 * Passes initialization, play, stop and reset along one ordered list of steps, skipping inactive
 * ones. Playing initializes the player first if nobody has, so steps know their owner before their
 * first Play.
 */
#include "framework/FeedbackPlayer.h"

#include "engine/GameObject.h"

namespace isle {

GameObject* FeedbackStep::owner() const { return player_ ? player_->Owner() : nullptr; }

GameObject* FeedbackPlayer::Owner() const { return owner_ ? owner_.Get() : gameObject(); }

void FeedbackPlayer::Initialization(GameObject* owner) {
    owner_ = owner ? owner : gameObject();
    initialized_ = true;
    for (auto& step : Feedbacks) {
        step->player_ = this;  // steps pushed straight into the list
        // A step inactive at this point gets no Initialize from a later play, because initialized_
        // is already set by then.
        if (step->active) step->Initialize(Owner());
    }
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform()->Position(), 1.f); }

void FeedbackPlayer::PlayFeedbacks(Vec3 position, float intensity) {
    // A player nobody initialised still plays, for its own object.
    if (!initialized_) Initialization(gameObject());
    ++playCount_;
    for (auto& step : Feedbacks)
        if (step->active) step->Play(position, intensity);
}

void FeedbackPlayer::StopFeedbacks() {
    for (auto& step : Feedbacks)
        if (step->active) step->Stop();
}

void FeedbackPlayer::ResetFeedbacks() {
    for (auto& step : Feedbacks)
        if (step->active) step->Reset();
}

}  // namespace isle
