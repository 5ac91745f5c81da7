#include "navigation/NavMeshAgent.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "navigation/NavigationInternal.h"

namespace isle {

namespace {
dtCrowd* CrowdOf(NavigationWorld* nav) { return nav ? nav->impl().crowd.get() : nullptr; }
}  // namespace

void NavMeshAgent::OnEnable() { world().GetSystem<NavigationWorld>().AddAgent(this); }

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!nav_) return false;
    Vec3 onMesh;
    if (!nav_->NearestPoint(target, onMesh)) return false;
    destination_ = onMesh;
    hasDestination_ = true;
    arrived_ = false;
    if (parked_) return true;  // walked to once it is resumed
    if (crowdIndex_ < 0) return false;
    if (!stopped_) SendRequest();
    return true;
}

void NavMeshAgent::SendRequest() {
    dtCrowd* crowd = CrowdOf(nav_);
    if (!crowd || crowdIndex_ < 0) return;
    Vec3 onMesh;
    if (!nav_->NearestPoint(destination_, onMesh)) return;
    // The crowd wants the polygon under the destination as well as the point.
    dtPolyRef ref = 0;
    float ext[3] = {0.1f, 0.5f, 0.1f};
    float nearest[3];
    const dtNavMeshQuery* q = crowd->getNavMeshQuery();
    q->findNearestPoly(&onMesh.x, ext, crowd->getFilter(0), &ref, nearest);
    if (ref) crowd->requestMoveTarget(crowdIndex_, ref, nearest);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    Vec3 pos = transform()->Position() - Vec3(0, baseOffset, 0);
    dtCrowd* crowd = CrowdOf(nav_);
    if (!crowd || crowdIndex_ < 0 || arrived_ || stopped_) return glm::distance(pos, destination_);
    const dtCrowdAgent* ag = crowd->getAgent(crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return glm::distance(pos, destination_);
    Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    float sum = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        sum += glm::distance(at, c);
        at = c;
    }
    // Only the next few corners are known; the rest of the way is counted straight.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        sum += glm::distance(at, Vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]));
    return sum;
}

bool NavMeshAgent::pathPending() const {
    dtCrowd* crowd = CrowdOf(nav_);
    if (!crowd || crowdIndex_ < 0 || !hasDestination_ || arrived_ || stopped_) return false;
    unsigned char s = crowd->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    dtCrowd* crowd = CrowdOf(nav_);
    if (!crowd || crowdIndex_ < 0 || !hasDestination_) return false;
    return arrived_ || crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    // Walking again, a parked agent rejoins the crowd where it stands (and asks for its destination).
    if (!stopped && parked_ && nav_) {
        nav_->PlaceAgent(this);
        return;
    }
    dtCrowd* crowd = CrowdOf(nav_);
    if (!crowd || crowdIndex_ < 0) return;
    if (stopped) {
        // A zero velocity request keeps it in the crowd as something to walk around while it brakes.
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(crowdIndex_, zero);
    } else if (hasDestination_ && !arrived_) {
        SendRequest();
    } else {
        crowd->resetMoveTarget(crowdIndex_);
    }
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (dtCrowd* crowd = CrowdOf(nav_); crowd && crowdIndex_ >= 0) crowd->resetMoveTarget(crowdIndex_);
}

Vec3 NavMeshAgent::velocity() const {
    dtCrowd* crowd = CrowdOf(nav_);
    if (!crowd || crowdIndex_ < 0) return Vec3(0);
    const float* v = crowd->getAgent(crowdIndex_)->vel;
    return Vec3(v[0], v[1], v[2]);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!nav_) return false;
    Vec3 onMesh;
    if (!nav_->NearestPoint(position, onMesh)) return false;
    transform()->SetPosition(onMesh + Vec3(0, baseOffset, 0));
    // On the mesh, the next crowd update sees the moved transform and places the agent there.
    if (crowdIndex_ < 0 && !parked_) nav_->PlaceAgent(this);
    return isOnNavMesh();
}

}  // namespace isle
