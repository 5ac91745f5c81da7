#pragma once
// On each tube of a stack: an obstacle that touches the tube knocks it out of the stack, where it
// stays behind, and the runner that carried it hears "LostTube".

#include "engine/Transform.h"
#include "framework/FeedbackPlayer.h"

namespace isle {

class RemoveParentOnColl : public Component {
public:
    Ref<Transform> RootTrans;  // what leaves the stack: the tube itself
    Ref<FeedbackPlayer> RemoveFeedback;

    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Ref<Transform> mainRootTrans;
};

}  // namespace isle
