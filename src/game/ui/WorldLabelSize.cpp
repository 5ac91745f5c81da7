#include "game/ui/WorldLabelSize.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace isle {

void WorldLabelSize::Start() {
    label_ = Ref<TextLabel>(GetComponent<TextLabel>());
    if (label_) setSize_ = label_->fontSize;
}

void WorldLabelSize::LateUpdate() {
    if (!label_) return;
    if (!camera_) camera_ = Ref<Camera>(Camera::main());
    if (!camera_) return;
    const Transform* cam = camera_->transform();
    const float depth = glm::dot(transform()->Position() - cam->Position(), cam->Forward());
    // Behind the camera nothing is drawn; just in front the label shrinks to a small floor.
    if (depth <= 0) return;
    label_->fontSize = setSize_ * scale * std::clamp(depth / nearest, 0.1f, 1.f);
}

}  // namespace isle
