#include "content/bombdrive/ComputerDriver.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/vehicles/BombRelease.h"
#include "game/vehicles/Vehicle.h"

namespace isle::bombdrive {

float ThrowFactor(const BombRelease& release, float bombMass) {
    return release.bombSpeed * Time::FixedDeltaTime() / (bombMass > 0 ? bombMass : 1.f);
}

Vec3 LandingPoint(Vec3 holder, Vec3 velocity, float throwFactor) {
    const Vec3 v = velocity * throwFactor;
    const float g = 9.81f;
    const float h = std::max(holder.y - 0.35f, 0.f);
    // Time to fall h with the starting vertical speed.
    const float t = (v.y + std::sqrt(v.y * v.y + 2 * g * h)) / g;
    return {holder.x + v.x * t, 0, holder.z + v.z * t};
}

bool ClearsFence(Vec3 holder, Vec3 velocity, float throwFactor, Vec3 zone, float fenceHalf, float fenceTop) {
    const Vec3 v = velocity * throwFactor;
    const float g = 9.81f;
    // Along the flight in short steps until it is over the fence or down.
    for (float t = 0; t < 3.f; t += 0.01f) {
        const Vec3 p{holder.x + v.x * t, holder.y + v.y * t - 0.5f * g * t * t, holder.z + v.z * t};
        if (std::abs(p.x - zone.x) <= fenceHalf && std::abs(p.z - zone.z) <= fenceHalf) return p.y > fenceTop;
        if (p.y < 0) return false;
    }
    return false;
}

DriveAim AimAt(const Vehicle& vehicle, const BombRelease& release, Vec3 aim, Vec3 zone, float zoneHalf,
               const std::vector<GameObject*>* hazards, float sight) {
    DriveAim out;
    const Transform* t = vehicle.transform();
    Vec3 forward = t->Forward();
    forward.y = 0;
    forward = math::Normalized(forward);
    Vec3 to = aim - t->Position();
    to.y = 0;
    const float distance = math::Magnitude(to);
    if (distance > 0.01f) {
        const Vec3 dir = to / distance;
        const float cross = forward.z * dir.x - forward.x * dir.z;  // > 0: the aim is to the right
        const float angle = std::atan2(cross, glm::dot(forward, dir)) * kRad2Deg;
        out.steer = math::Clamp(angle / 25.f, -1, 1);
    }
    if (hazards)
        for (const GameObject* h : *hazards) {
            if (!h->activeInHierarchy()) continue;
            Vec3 d = h->transform()->Position() - t->Position();
            d.y = 0;
            const float ahead = glm::dot(d, forward);
            const float side = forward.z * d.x - forward.x * d.z;  // > 0: to the right
            if (ahead < 0.5f || ahead > sight || std::abs(side) > 2.2f) continue;
            // Swerve to the side it is not on, harder the nearer it is.
            out.steer = math::Clamp(out.steer + (side > 0 ? -1.f : 1.f) * (1.5f - ahead / sight), -1, 1);
        }
    const Vec3 holder = release.bombHolder ? release.bombHolder->Position() : t->Position();
    out.landing = LandingPoint(holder, vehicle.Velocity(), ThrowFactor(release, 2.f));
    const float margin = zoneHalf * 0.8f;
    out.release = std::abs(out.landing.x - zone.x) < margin && std::abs(out.landing.z - zone.z) < margin &&
                  math::Magnitude(vehicle.Velocity()) > 4.f;
    return out;
}

void ComputerDriver::OnEnable() {
    mines_.reserve(64);  // every mine on the field, looked at each frame
    wait_ = 0.5f;
    holding_ = false;
    stuck_ = reversing_ = held_ = 0;
    rested_ = 1e9f;  // the first run of a level needs no rest before it
    if (vehicle) vehicle->ControlTouch(false);
    NewAim();
}

void ComputerDriver::NewAim() {
    // A weak driver aims up to the zone's edge; a strong one near its middle.
    const float spread = zoneHalf * (1.1f - skill);
    aimError_ = {Random::Range(-spread, spread), 0, Random::Range(-spread, spread)};
}

Transform* ComputerDriver::Target() const {
    Transform* best = nullptr;
    float bestD = 1e9f;
    for (const auto& z : zones) {
        if (!z || !z->gameObject()->activeInHierarchy()) continue;
        const float d = math::Distance(z->Position(), vehicle->transform()->Position());
        if (d < bestD) {
            bestD = d;
            best = z.Get();
        }
    }
    return best;
}

void ComputerDriver::Update() {
    if (!vehicle || !release) return;
    const float dt = Time::DeltaTime();
    if (!vehicle->controllable) {
        holding_ = false;
        vehicle->ControlTouch(false);
        return;
    }
    Transform* zone = Target();
    if (!zone) {
        vehicle->ControlTouch(false);
        return;
    }
    if (reversing_ > 0) {
        reversing_ -= dt;
        vehicle->ControlTouch(false);
        vehicle->ControlBrake();
        vehicle->ControlSteer(1);
        return;
    }
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    // It throws at where it means to hit, off the zone's middle by its error: a weak driver misses.
    const Vec3 meant = zone->Position() + aimError_;
    mines_.clear();
    world().FindGameObjectsWithTag("Mine", mines_);
    const DriveAim aim = AimAt(*vehicle, *release, meant, meant, 1.8f, &mines_);
    if (!holding_) {
        holding_ = true;
        held_ = 0;
        vehicle->ControlTouch(true);
    }
    held_ += dt;
    rested_ += dt;
    vehicle->ControlSteer(aim.steer);
    if (aim.release && held_ > 0.3f && rested_ >= rest) {
        holding_ = false;
        vehicle->ControlTouch(false);
        ++throws_;
        NewAim();
        // A moment to look before the next run: longer for a weak driver.
        wait_ = 0.25f + (1.f - skill) * Random::Range(0.4f, 1.6f);
        rested_ = 0;
        return;
    }
    // Pressed against a wall or a block: back off and turn.
    const float speed = math::Magnitude(vehicle->Velocity());
    stuck_ = speed < 1.5f && held_ > 1.f ? stuck_ + dt : 0;
    if (stuck_ > 1.f) {
        stuck_ = 0;
        reversing_ = 0.9f;
        holding_ = false;
        vehicle->ControlTouch(false);
    }
}

}  // namespace isle::bombdrive
