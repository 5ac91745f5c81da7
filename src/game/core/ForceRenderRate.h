#pragma once
// Holds the frame rate at `Rate` frames a second by waiting at the end of each frame: a sleep for
// most of the wait, then a spin on the clock for the last moment, which sleeps cannot hit exactly.

#include "engine/Component.h"

namespace isle {

class ForceRenderRate : public Component {
public:
    ForceRenderRate() { receivesFrameHooks_ = false; }

    float Rate = 50;

    void Start() override;
    Routine WaitForNextFrame();

    int pacedFrames() const { return pacedFrames_; }

private:
    double currentFrameTime = 0;  // seconds on the wall clock when the next frame may start
    int pacedFrames_ = 0;
};

}  // namespace isle
