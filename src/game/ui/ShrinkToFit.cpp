/*
 * Measures the label's text at its starting font size and scales the font by available over needed
 * width, redoing it only when the text or the width changes.
 */
#include "game/ui/ShrinkToFit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/ui/TextFit.h"

namespace isle {

void ShrinkToFit::Start() {
    label_ = Ref<TextLabel>(GetComponent<TextLabel>());
    if (label_) setSize_ = label_->fontSize;
    fitted_.reserve(24);  // a count of any length the game keeps: no allocation when it changes
    LateUpdate();
}

void ShrinkToFit::LateUpdate() {
    auto* rect = GetComponent<RectTransform>();
    if (!label_ || !rect || setSize_ <= 0) return;
    const float width = rect->sizeDelta.x;
    if (width == fittedWidth_ && label_->text == fitted_) return;
    fittedWidth_ = width;
    fitted_ = label_->text;
    // Measuring at setSize_, not the current size, keeps shrinking from compounding. At width 100,
    // a text needing 200 gets half size.
    const float needed = TextWidth(label_->text, setSize_);
    const float scale = needed > width && needed > 0 ? std::max(width / needed, smallest) : 1.f;
    label_->fontSize = setSize_ * scale;
}

}  // namespace isle
