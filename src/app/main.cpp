#include <cstdio>

#include "engine/World.h"

// Until a game scene exists the game runs an empty world for a few frames.
int main() {
    isle::WorldOptions options;
    options.captureFramerate = 60;
    isle::World world(options);
    for (int i = 0; i < 10; ++i) world.Step();
    std::printf("Isle Rush: no scene yet; ran an empty world for %lld frames.\n",
                static_cast<long long>(world.time().frameCount));
    return 0;
}
