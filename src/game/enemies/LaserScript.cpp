/*
 * Each frame casts a ray of up to 50 units to the object's left, moves the line's end to the hit
 * distance, then places and colours the reticle. Start looks up the line and camera once; if
 * either is absent, the step that needs it is skipped.
 */
#include "game/enemies/LaserScript.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/RectTransform.h"

namespace isle {

void LaserScript::Start() {
    if (auto* l = GetComponent<LineRenderer>()) line = Ref<LineRenderer>(l);
    if (Camera* cam = Camera::main()) mainCamera = Ref<Camera>(cam);
}

void LaserScript::Update() {
    RaycastHit hit;
    const Vec3 left = -transform()->Right();
    if (!Physics::Raycast(transform()->Position(), left, hit, 50.f, layerMask, QueryTriggerInteraction::Ignore)) return;
    if (line && line->positionCount() >= 2) {
        const Vec3 end = line->GetPosition(1);
        // Left is negative x: a hit 12 units away gives x = -12, while y and z keep their values.
        line->SetPosition(1, {-hit.distance, end.y, end.z});
    }
    if (!reticle || !reticle->isActiveAndEnabled()) return;
    if (mainCamera) {
        const Vec3 screen = mainCamera->WorldToScreenPoint(hit.point);
        if (auto* rt = reticle->GetComponent<RectTransform>()) rt->SetScreenPosition({screen.x, screen.y});
    }
    const GameObject* what = hit.collider ? hit.collider->gameObject() : nullptr;
    const bool target = what && (what->CompareTag("Target") || what->CompareTag("Bomb"));
    reticle->color = target ? Color::Red() : Color::White();
}

}  // namespace isle
