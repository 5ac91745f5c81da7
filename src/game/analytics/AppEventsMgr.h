#pragma once
// Starts the app-events service when the scene is made and tells it the app was activated.

#include <memory>
#include <string_view>

#include "framework/SceneSingleton.h"
#include "game/analytics/AnalyticsClients.h"

namespace isle {

class AppEventsMgr : public SceneSingleton<AppEventsMgr> {
public:
    AppEventsMgr() { receivesFrameHooks_ = false; }

    // None: the program's outbox client of the current data folder.
    std::shared_ptr<AppEventsClient> client;

    void Awake() override;
    // Not called by the game itself; kept for scene bindings.
    void PostLevelEvent(std::string_view content, std::string_view descrption, bool success);

private:
    static void OnVisibilityChange(bool isGameShown);
};

}  // namespace isle
