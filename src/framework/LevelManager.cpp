/*
 * Triggers the level-start event from Start, and applies points events to the total by adding or
 * replacing.
 */
#include "framework/LevelManager.h"

namespace isle {

void LevelManager::Start() { LevelEvent::Trigger(LevelEventTypes::LevelStart); }

void LevelManager::OnEvent(const PointsEvent& e) {
    if (e.PointsMethod == PointsMethods::Add) Points += e.Points;
    else if (e.PointsMethod == PointsMethods::Set) Points = e.Points;
}

}  // namespace isle
