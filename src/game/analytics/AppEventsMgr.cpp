/*
 * Brings the app-events client up for the scene. A client that is already initialised is only
 * activated; a new one is initialised first and activated from its completion callback. Level
 * reports then go out through the same client.
 */
#include "game/analytics/AppEventsMgr.h"

#include <string>

#include "engine/Console.h"

namespace isle {

void AppEventsMgr::Awake() {
    if (!client) client = AppEventsClient::Default();
    if (client->IsInitialized()) {
        client->ActivateApp();
        return;
    }
    // The callbacks hold the client, not this component: the service may call back after the scene is gone.
    std::weak_ptr<AppEventsClient> weak = client;
    client->Init(
        [weak] {
            // The weak pointer doesn't keep the client alive, so a late answer finds it gone and
            // does nothing.
            auto c = weak.lock();
            if (!c) return;
            if (c->IsInitialized()) c->ActivateApp();
            else Debug::Log("Failed to Initialize the app events SDK");
        },
        &AppEventsMgr::OnVisibilityChange);
}

void AppEventsMgr::OnVisibilityChange(bool isGameShown) {
    if (Debug::DebugWanted()) Debug::LogDebug(std::string("Game is shown: ") + (isGameShown ? "True" : "False"));
}

void AppEventsMgr::PostLevelEvent(std::string_view content, std::string_view descrption, bool success) {
    // Before Awake there may be no client, and the report is dropped.
    if (!client) return;
    client->LogAppEvent("fb_mobile_level_achieved", std::nullopt,
                        {{"fb_content_id", std::string(content)},
                         {"fb_description", std::string(descrption)},
                         {"fb_success", success ? "1" : "0"}});
}

}  // namespace isle
