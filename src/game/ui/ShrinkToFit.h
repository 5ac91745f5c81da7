#pragma once
// Keeps a one-line screen label's plain text inside its rectangle by lowering its font size as far
// as the text needs, never below `smallest` of the size it was given: a count that grows stays whole
// and in its place, and is back at its own size once it fits again.

#include <string>

#include "engine/Component.h"
#include "engine/TextLabel.h"

namespace isle {

class ShrinkToFit : public Component {
public:
    float smallest = 0.4f;  // of the label's own font size

    void Start() override;
    void LateUpdate() override;

private:
    Ref<TextLabel> label_;
    float setSize_ = 0;
    float fittedWidth_ = -1;  // the rectangle's width the text was last fitted to
    std::string fitted_;      // the text last fitted
};

}  // namespace isle
