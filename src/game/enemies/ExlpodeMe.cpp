/*
 * Takes a bomb through a cycle of whole, exploded and reset. A listed contact or an outside call
 * leads to Explode, which throws the parts, optionally strikes the surroundings and chains into
 * other bombs, then schedules the switch-off. Enabling the object again runs ResetBomb, which
 * undoes the blast from the poses recorded at the first explosion. bombHasExploded ties the steps
 * together: contacts and chains test it before setting a bomb off, and a reset of a whole bomb
 * returns early on it.
 */
#include "game/enemies/ExlpodeMe.h"

#include <algorithm>

#include "engine/World.h"
#include "framework/GameEvent.h"
#include "game/enemies/RagdollScript.h"
#include "game/enemies/ShowPartsExploded.h"
#include "physics/Physics.h"
#include "tween/Tween.h"

namespace isle {

void ExlpodeMe::Start() { Collect(); }

// A pooled bomb starts mid-level: the room for its parts' list is made with it.
void ExlpodeMe::OnAttach() {
    if (!parentParts) return;
    size_t parts = 0;
    parentParts->gameObject()->ForEachComponentInChildren<RigidBody>([&parts](RigidBody*) { ++parts; }, true);
    allRigidbodies.reserve(parts);
    startPositions.reserve(parts);
    startRotation.reserve(parts);
}

// Runs once, from Start or from an Explode that comes earlier, so a bomb set off before its Start
// still has its parts. The body's settings are read before this bomb's own blast alters them.
void ExlpodeMe::Collect() {
    if (collected_) return;
    collected_ = true;
    allRigidbodies.clear();
    if (parentParts)
        parentParts->gameObject()->ForEachComponentInChildren<RigidBody>(
            [this](RigidBody* rb) { allRigidbodies.emplace_back(rb); }, true);
    // Where the parts belong is noted at the first explosion, into room made now.
    startPositions.reserve(allRigidbodies.size());
    startRotation.reserve(allRigidbodies.size());
    bombCollider = GetComponent<Collider>();
    bombRgb = GetComponent<RigidBody>();
    if (bombRgb) {
        bodyKinematic_ = bombRgb->IsKinematic();
        bodyGravity_ = bombRgb->UseGravity();
        bodyConstraints_ = bombRgb->Constraints();
    }
    if (HitDamageableFeedback) HitDamageableFeedback->Initialization(gameObject());
    if (ResetFeedback) ResetFeedback->Initialization(gameObject());
}

void ExlpodeMe::OnEnable() { ResetBomb(); }

// Also reached through the bomb's own timed switch-off. To come back by being enabled again, an
// exploded bomb needs destroyOnDisable cleared; otherwise it is destroyed here.
void ExlpodeMe::OnDisable() {
    if (bombHasExploded && destroyOnDisable) world().Destroy(gameObject());
}

bool ExlpodeMe::Listed(const std::string& tag) const {
    return std::find(tagsCollide.begin(), tagsCollide.end(), tag) != tagsCollide.end();
}

void ExlpodeMe::OnCollisionEnter(const Collision& collision) {
    if (!exlodeOnCollision || !collision.gameObject) return;
    if (Listed(collision.gameObject->tag) && !bombHasExploded) {
        setOffBy = collision.gameObject->transform();
        Explode();
    }
}

// A trigger contact also detaches the bomb and frees its body before the blast; a solid collision
// leaves its parent and constraints alone.
void ExlpodeMe::OnTriggerEnter(Collider* other) {
    if (!exlodeOnCollision || !other) return;
    if (Listed(other->gameObject()->tag) && !bombHasExploded) {
        setOffBy = other->transform();
        PreapreExpl();
        Explode();
    }
}

void ExlpodeMe::PreapreExpl() {
    transform()->SetParent(nullptr);
    if (bombRgb) bombRgb->SetConstraints(RigidbodyConstraints::None);
}

// Does not test bombHasExploded itself, so callers check it first. setOffBy must be set before the
// call, because the blast hands it on to the bombs it sets off.
void ExlpodeMe::Explode() {
    Collect();
    // Set before the neighbours are searched: a bomb set off by this one then finds it already
    // exploded. Otherwise two bombs in range of each other would set each other off without end.
    bombHasExploded = true;
    const float partsForce = Random::Range(partsMinForce, partsMaxForce);
    if (model) model->SetActive(false);
    if (HitDamageableFeedback) HitDamageableFeedback->PlayFeedbacks(transform()->Position(), 1);

    const Vec3 bodyPos = bombRgb ? bombRgb->Position() : transform()->Position();
    // The first explosion records where the parts belong; a reset puts them back there.
    const bool record = startPositions.empty();
    smokeMade_ = 0;
    for (auto& part : allRigidbodies) {
        if (!part) continue;
        part->gameObject()->SetActive(true);
        // The flag is taken before the loop because the first push_back makes startPositions
        // non-empty; testing the list here would record a single part. The pose is read before the
        // force can move the part.
        if (record) {
            startPositions.push_back(part->transform()->LocalPosition());
            startRotation.push_back(part->transform()->LocalRotation());
        }
        part->SetKinematic(false);
        part->AddExplosionForce(partsForce, bodyPos, partsRadius, partsUpForce, ForceMode::Force);
        // The integer draw leaves out its upper bound, so it yields 1 or 2 and about half the
        // parts get smoke, until maxSmokeParticles is reached.
        if (smokeParticle && smokeMade_ < maxSmokeParticles && Random::Range(1, 3) == 1) {
            GameObject* smoke = world().Instantiate(*smokeParticle, part->transform());
            world().Destroy(smoke, 3);
            ++smokeMade_;
        }
    }

    if (affectOthers) {
        const float blastForce = Random::Range(minForce, maxForce);
        const Vec3 centre = transform()->Position();
        // This first query takes in trigger colliders, so breakables that are triggers are found
        // too. The buffer is a member of each bomb, so a chained Explode fills its own and leaves
        // the hits being walked here intact.
        int n = Physics::OverlapSphereNonAlloc(bodyPos, radius, overlapColl.data(), kOverlapCapacity, layerCheck,
                                               QueryTriggerInteraction::Collide);
        for (int i = 0; i < n; ++i) {
            if (auto* breakable = overlapColl[i]->GetComponent<ShowPartsExploded>()) breakable->ShowParts();
        }
        // Refills the buffer after the breakables have reacted, now without triggers, so pushes
        // and knock-downs come from solid colliders. At most kOverlapCapacity hits are handled per
        // query.
        n = Physics::OverlapSphereNonAlloc(bodyPos, radius, overlapColl.data(), kOverlapCapacity, layerCheck,
                                           QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i) {
            Collider* hit = overlapColl[i];
            // A body with several colliders in range turns up once for each and is pushed each
            // time.
            if (RigidBody* rb = hit->AttachedRigidbody()) {
                rb->SetKinematic(false);
                rb->AddExplosionForce(blastForce, centre, radius, upForce, ForceMode::Impulse);
                // Picks by position in the hit list, not by chance: of five hits, those at 0, 2
                // and 4 have their bodies hidden later.
                if (i % 2 == 0) VanishLater(rb->gameObject());
                if (detonateBombs) {
                    auto* other = rb->gameObject()->GetComponent<ExlpodeMe>();
                    // The chain runs depth first: the neighbour's blast, with those it causes,
                    // finishes before this loop goes on. With bombs A, B and C in a row, C still
                    // names what touched A.
                    if (other && !other->bombHasExploded) {
                        other->setOffBy = setOffBy;
                        other->PreapreExpl();
                        other->Explode();
                        GameEvent::Trigger(events::PointUser);
                    }
                }
            }
            // ShootMe may apply the push within the call, so the blast's values go in first.
            // Further colliders of a ragdoll that is already down change nothing, as ShootMe turns
            // them away.
            if (auto* ragdoll = hit->GetComponentInParent<RagdollScript>()) {
                ragdoll->shooter = transform();
                ragdoll->force = blastForce;
                ragdoll->bombExpl = true;
                ragdoll->SetBombParam(centre, radius, upForce, blastForce);
                ragdoll->ShootMe(hit->transform());
            }
        }
    }

    // Comes after the blast because the bomb's own body can be among the hits, where it is made
    // non-kinematic and pushed; this brings it to rest again.
    if (disableColliderOnExpl) {
        if (bombCollider) bombCollider->SetEnabled(false);
        if (bombRgb) {
            bombRgb->SetVelocity(Vector3::zero);
            bombRgb->SetAngularVelocity(Vector3::zero);
            bombRgb->SetKinematic(true);
            bombRgb->SetUseGravity(false);
        }
    }
    switchOff_ = StartRoutine(DeactivateAfter(ResetTime));
}

void ExlpodeMe::VanishLater(GameObject* go) {
    // A delayed call bound to the object: it ends quietly if the object is gone by then, and the
    // plain pointer it keeps fits in the call's own storage, so a blast allocates nothing here.
    world().GetSystem<TweenScheduler>().Add(go, 0, nullptr).SetDelay(2).SetUpdate(true).OnComplete([go] {
        go->SetActive(false);
    });
}

// Switching the object off leads into OnDisable, which decides whether the spent bomb is destroyed
// or kept.
Routine ExlpodeMe::DeactivateAfter(float seconds) {
    co_await Wait(seconds);
    gameObject()->SetActive(false);
}

void ExlpodeMe::ResetBomb() {
    // Cleared ahead of the early return, so even a whole bomb forgets an earlier cause.
    setOffBy = Ref<Transform>();
    if (!bombHasExploded) return;
    // A bomb brought back before its blast's time is up must not be switched off on its new spot,
    // nor hidden by a neighbour's blast that threw it.
    if (switchOff_) StopRoutine(switchOff_);
    switchOff_ = 0;
    auto& tweens = world().GetSystem<TweenScheduler>();
    tweens.Kill(gameObject());
    for (size_t i = 0; i < allRigidbodies.size(); ++i) {
        RigidBody* part = allRigidbodies[i].Get();
        if (!part) continue;
        // A blast can queue a part for hiding through VanishLater; left pending, that call could
        // hide the part during the next explosion.
        tweens.Kill(part->gameObject());
        part->SetVelocity(Vector3::zero);
        part->SetAngularVelocity(Vector3::zero);
        part->SetKinematic(true);
        // The local pose goes back first, then the resulting world pose is copied to the body, so
        // the two agree wherever the bomb now stands.
        if (i < startPositions.size()) {
            Transform* t = part->transform();
            t->SetLocalPosition(startPositions[i]);
            t->SetLocalRotation(startRotation[i]);
            part->SetPosition(t->Position());
            part->SetRotation(t->Rotation());
        }
        part->gameObject()->SetActive(false);
    }
    if (bombRgb) {
        bombRgb->SetVelocity(Vector3::zero);
        bombRgb->SetAngularVelocity(Vector3::zero);
        // Undoes the freeze of disableColliderOnExpl as well as the loosening by PreapreExpl or a
        // neighbour's blast.
        bombRgb->SetKinematic(bodyKinematic_);
        bombRgb->SetUseGravity(bodyGravity_);
        bombRgb->SetConstraints(bodyConstraints_);
        bombRgb->SetPosition(transform()->Position());
        bombRgb->SetRotation(transform()->Rotation());
    }
    if (model) model->SetActive(true);
    if (bombCollider) bombCollider->SetEnabled(true);
    bombHasExploded = false;
    if (ResetFeedback) ResetFeedback->PlayFeedbacks(transform()->Position(), 1);
}

}  // namespace isle
