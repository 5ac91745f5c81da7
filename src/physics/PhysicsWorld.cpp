// [SECTION] index: filters · impl · membership · shapes and bodies · joints · step · contacts · queries
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/GameObject.h"
#include "physics/BulletAllocator.h"
#include "physics/PhysicsInternal.h"
#include "physics/TriggerOverlap.h"

namespace isle {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::Proxy;
using detail::ToBt;

namespace {

// Touching within this counts as a collision; Bullet keeps points a little apart while resting.
constexpr float kSolidContactDistance = 0.01f;
// Extra reach for a pair that already touched in the last step. A solid pair begins at a distance
// of 0.01 or less and lasts up to 0.02; a trigger pair taken from a Bullet manifold begins at 0
// and lasts up to 0.01. CollectPairs applies it.
constexpr float kContactHysteresis = 0.01f;
// The longest ray that is cast. The default maxDistance is infinite, which would give Bullet an
// infinite end point, so Ray cuts the reach to 100000 units.
constexpr float kFarRay = 1e5f;
// Used for both the linear and the angular sleeping threshold: a body has to stay below both for a
// while before Bullet lets it sleep.
constexpr float kSleepSpeed = 0.1f;
constexpr float kTeleportDistance = 1.f;  // in one step: 50 m/s

// The Proxy sits inside a BodyRecord or ColliderRecord, so the pointer is good as long as the
// record lives. The overlap probe has none and gives null, which the pair tests have to allow for.
Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

// A body's own proxy has no collider, and triggers are kept out of a body's solids, so just a
// collider's proxy can be a trigger. The pointer must not be null.
bool IsTrigger(const Proxy* p) { return p->collider && p->collider->trigger; }

// A layer outside 0 to 31 counts as layer 0, since shifting by it would be undefined. InMask
// differs: there such a layer matches no mask at all.
uint32_t LayerBit(int layer) { return 1u << (layer >= 0 && layer < 32 ? layer : 0); }

// The layers a Bullet object stands for: a collider's own, or those of a body's solid pieces.
uint32_t LayersOf(const Proxy* p) {
    if (p->collider) return LayerBit(p->collider->owner->gameObject()->layer);
    uint32_t bits = 0;
    for (const ColliderRecord* c : p->body->solids) bits |= LayerBit(c->owner->gameObject()->layer);
    // A body without solids falls back to the layer of its own object; an empty set of bits would
    // meet nothing.
    return bits ? bits : LayerBit(p->body->owner->gameObject()->layer);
}

// Which layers meet which; a row per layer, a bit per layer it meets.
struct LayerMatrix {
    // Bit b of row a is set when the two layers meet. IgnoreLayerCollision writes both rows, which
    // keeps the matrix symmetric, so it does not matter which side is asked first.
    uint32_t meets[32];
    LayerMatrix() { std::fill(std::begin(meets), std::end(meets), ~0u); }
    // Takes sets of layer bits, not layer numbers, and is true when some layer of one set meets
    // some layer of the other. With a = 0b1001 and b = 0b100 it looks for bit 2 in rows 0 and 3.
    // For a body of several layers that is a coarse answer, so the single colliders are tested
    // again later.
    bool Meet(uint32_t a, uint32_t b) const {
        for (int i = 0; a; ++i, a >>= 1)
            if ((a & 1u) && (meets[i] & b)) return true;
        return false;
    }
    bool Meet(const ColliderRecord* a, const ColliderRecord* b) const {
        return Meet(LayerBit(a->owner->gameObject()->layer), LayerBit(b->owner->gameObject()->layer));
    }
};

// Collisions need a dynamic body on one side; trigger overlaps need a body (kinematic counts); and
// the layers of both sides must meet.
bool ShouldPair(const Proxy* a, const Proxy* b, const LayerMatrix& layers) {
    if (!a || !b) return false;
    BodyRecord* ba = a->body;
    BodyRecord* bb = b->body;
    // The pieces of one body do not meet each other. Two static objects both have a null body and
    // get past this line, but are turned down below, as neither side has a body.
    if (ba && ba == bb) return false;
    // Separate triggers and meshes share the record of their body, so switching detection off
    // silences them along with its solids.
    if ((ba && !ba->detect) || (bb && !bb->detect)) return false;
    if (IsTrigger(a) || IsTrigger(b)) {
        if (!ba && !bb) return false;
    } else if (!((ba && !ba->kinematic) || (bb && !bb->kinematic))) {
        return false;
    }
    // Tested last, because LayersOf may have to walk through the solids of a body.
    return layers.Meet(LayersOf(a), LayersOf(b));
}

// The broadphase keeps every pair that could ever meet, so a body that turns dynamic, or layers
// that start meeting, find their pairs already there; whether a pair is looked at is decided each
// step (Dispatcher::needsCollision).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        Proxy* a = ProxyOf(o0);
        Proxy* b = ProxyOf(o1);
        // Two pieces of one body, or two static objects, cannot meet whatever setting changes
        // later, so no pair is stored. A collider object that changes its body is taken out and
        // added again, which asks this question afresh.
        if (!a || !b || (a->body && a->body == b->body) || (!a->body && !b->body)) return false;
        // Respects the exclusions made by joints: a constraint added with collisions disabled
        // registers its two bodies with each other.
        return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
    }
};

// A trigger overlap of two primitive shapes, seen in this step's dispatch.
struct TriggerHit {
    ColliderRecord* a;
    ColliderRecord* b;
};

// Decides in each step which stored pairs are worked on, and answers trigger pairs of primitive
// shapes itself, without a manifold. Such overlaps are appended to the hit list, which Step
// empties before the simulation runs and CollectPairs reads afterwards. The matrix and the list
// are held by reference, so Impl has to own both for as long as the dispatcher lives.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const LayerMatrix& layers, std::vector<TriggerHit>& hits)
        : btCollisionDispatcher(config), layers_(layers), hits_(hits) {
        // Bullet takes a plain function pointer here, so Near is static and gets back to this
        // object through the dispatcher it is handed.
        setNearCallback(&Dispatcher::Near);
    }
    // Kinematic and static objects are let through to triggers, which Bullet would skip.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        Proxy* pa = ProxyOf(a);
        Proxy* pb = ProxyOf(b);
        if (!pa || !pb) return btCollisionDispatcher::needsCollision(a, b);
        // Asked again although PairFilter let the pair in: kinematic state, detection, layers and
        // joint exclusions may have changed since the pair was stored.
        if (!ShouldPair(pa, pb, layers_) || !a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        // Two sleeping solids are skipped, as their manifold stays. Triggers are looked at even
        // when both sides sleep: their hits are gathered anew in each step, so a body falling
        // asleep inside a trigger would otherwise raise an exit without having left.
        return a->isActive() || b->isActive() || IsTrigger(pa) || IsTrigger(pb);
    }

private:
    const LayerMatrix& layers_;
    std::vector<TriggerHit>& hits_;

    // A piece of one side: the collider it stands for and its primitive in the world.
    struct Piece {
        ColliderRecord* collider;
        detail::Primitive shape;
    };

    // The primitive pieces of one side, or false when one is not a primitive (left to Bullet).
    static bool PiecesOf(const btCollisionObject* o, Proxy* p, Piece* out, int capacity, int& n) {
        // On true, out holds n entries, one per collider with its shape in world space. On false
        // the entries are unfinished and must not be used.
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& pose = o->getWorldTransform();
        n = 0;
        if (p->collider) {
            out[n].collider = p->collider;
            // The count goes up in the same expression that fills the entry, so it includes the
            // piece even if the shape turns out to be no primitive. Near reads the count just when
            // the result is true.
            return detail::DescribePrimitive(shape, pose, out[n++].shape);
        }
        const std::vector<ColliderRecord*>& solids = p->body->solids;
        // A body with one solid on its origin uses that shape without a compound (see
        // RebuildBody), so the piece is solids[0].
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            if (solids.empty()) return false;
            out[n].collider = solids[0];
            return detail::DescribePrimitive(shape, pose, out[n++].shape);
        }
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Child i of the compound belongs to solids[i]. Different counts would break that match
        // and more children than the capacity would overrun the buffer, so both cases are left to
        // Bullet.
        if (compound->getNumChildShapes() > capacity || compound->getNumChildShapes() != static_cast<int>(solids.size()))
            return false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            out[n].collider = solids[i];
            if (!detail::DescribePrimitive(compound->getChildShape(i), pose * compound->getChildTransform(i), out[n++].shape))
                return false;
        }
        return true;
    }

    // Trigger pairs of primitives only ask whether they overlap; everything else takes Bullet's way.
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(base);
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        Proxy* p0 = ProxyOf(o0);
        Proxy* p1 = ProxyOf(o1);
        // A pair with an algorithm has already been through Bullet's way, as happens when one side
        // is not a primitive. It goes on that way until the pair is cleaned, without trying the
        // pieces again in each step.
        if (p0 && p1 && (IsTrigger(p0) || IsTrigger(p1)) && !pair.m_algorithm) {
            // Bullet's default callback asks needsCollision itself; this path goes around it, so
            // it has to ask here.
            if (!self.needsCollision(o0, o1)) return;
            constexpr int kPieces = 8;
            // Both lists sit on the stack, so a pair costs no allocation and at most 8 x 8 = 64
            // overlap tests.
            Piece a[kPieces], b[kPieces];
            int na = 0, nb = 0;
            if (PiecesOf(o0, p0, a, kPieces, na) && PiecesOf(o1, p1, b, kPieces, nb)) {
                // Each overlap of two pieces is noted on its own, since hooks are raised per
                // collider and not per body. The layers are tested per collider because
                // needsCollision looked at all the layers of a body together.
                for (int i = 0; i < na; ++i)
                    for (int j = 0; j < nb; ++j)
                        if (a[i].collider != b[j].collider && self.layers_.Meet(a[i].collider, b[j].collider) &&
                            detail::PrimitivesOverlap(a[i].shape, b[j].shape))
                            self.hits_.push_back({a[i].collider, b[j].collider});
                // Returning without calling Bullet leaves the pair without an algorithm, so the
                // next step takes this path again.
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, base, info);
    }
};

// With mask 0b100 just layer 2 passes. A layer outside 0 to 31 fails even when all the bits of the
// mask are set.
bool InMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// Collider objects and compound children are placed at the collider's centre, not at its
// transform's position. With a centre of (0, 1, 0) on an unscaled, unrotated object at the origin,
// the shape sits at (0, 1, 0).
Vec3 WorldCenter(const Collider* c) { return c->transform()->TransformPoint(c->LocalCenter()); }

// Adding the components up needs just one test for each sum: a NaN or an infinity in any of them
// makes the sum NaN or infinite.
bool FinitePose(const Vec3& p, const Quat& q) {
    return std::isfinite(p.x + p.y + p.z) && std::isfinite(q.x + q.y + q.z + q.w);
}

// Positions may differ by less than 1e-6 units (1e-12 squared). The absolute value is there
// because q and -q are the same rotation. The tolerance keeps rounding, as from a pose written to
// a transform and read back, from counting as a move.
bool SamePose(const Vec3& p, const Quat& q, const Vec3& lp, const Quat& lq) {
    Vec3 d = p - lp;
    return glm::dot(d, d) < 1e-12f && std::abs(glm::dot(q, lq)) > 1 - 1e-7f;
}

}  // namespace

// --- impl ---

struct PhysicsWorld::Impl {
    // Pairs name a collider by slot and id instead of by pointer. Removal resets the slot, ids
    // start at 1 and a slot used again holds a new id, so a pair can tell when its collider has
    // gone, even in the middle of raising events.
    struct Slot {
        ColliderRecord* rec = nullptr;
        uint32_t id = 0;
    };
    // Two colliders that touch in one step. The key holds idA in its upper 32 bits and idB in its
    // lower, so ids 7 and 3 give (3 << 32) | 7 whichever came first. Sorted by key, the lists of
    // two steps can be compared in a single pass. Trigger pairs carry no points and keep a count
    // of 0.
    struct Pair {
        uint64_t key = 0;
        uint32_t idA = 0, idB = 0;  // idA < idB
        uint32_t slotA = 0, slotB = 0;
        bool trigger = false;
        int count = 0;
        // Seen from A: normals point towards A.
        Vec3 point[Collision::kMaxContacts];
        Vec3 normal[Collision::kMaxContacts];
        // As Bullet measures it: negative when the shapes overlap, positive when they are a little
        // apart.
        float separation[Collision::kMaxContacts];
    };
    // Exits index the last step's list and enters this step's, so no Pair needs to be copied to
    // raise its hooks.
    struct Event {
        bool enter;
        uint32_t index;  // into the list the pair sits in
    };

    PhysicsWorld& self;
    PhysicsWorld::Stats stats;
    LayerMatrix layers;
    std::vector<TriggerHit> triggerHits;
    // The order of these members matters. They are constructed from top to bottom, and the
    // dispatcher reads the configuration in its constructor, while the world is given the
    // dispatcher, broadphase and solver. They are destroyed in reverse, so the world goes before
    // the parts it points to.
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, layers, triggerHits};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // The probe and its sphere serve every overlap query. They are resized and moved each time and
    // never added to the world, so neither the simulation nor a ray meets them.
    btSphereShape probeShape{1};
    btCollisionObject probe;

    // These lists own the records; RigidBody and Collider point to them through record_. Proxies,
    // slots and solids hold plain pointers as well, so a record must keep its address while a list
    // is sorted or erased from, which the unique_ptr provides.
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    // Disabled ones, kept with their Bullet objects until they come back or are destroyed.
    std::vector<std::unique_ptr<BodyRecord>> parkedBodies;
    std::vector<std::unique_ptr<ColliderRecord>> parkedColliders;
    // The joints are not owned, but the constraint inside each is made and deleted here.
    std::vector<Joint*> joints;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    uint32_t nextId = 1;
    // Set when bodies or colliders come or go and when a shape has to be rebuilt. FlushTopology
    // then works out the order of the bodies and the owner of each collider again.
    bool topologyDirty = false;

    // The previous list stays sorted by key between steps, which WasTouching and RaiseEvents
    // depend on. The current one is filled in any order and sorted at the end of CollectPairs.
    std::vector<Pair> current, previous;
    std::vector<Event> exits, enters;
    // Shapes taken out of a body stay alive until the body has been rebuilt without them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;

    explicit Impl(PhysicsWorld& s) : self(s) {
        // Room for a crowded level's contacts from the start, so a pile-up in play grows nothing.
        current.reserve(2048);
        previous.reserve(2048);
        exits.reserve(128);
        enters.reserve(128);
        triggerHits.reserve(2048);
        retired.reserve(32);
        // And for a level's bodies and colliders, so that those coming and going grow no list.
        bodies.reserve(512);
        colliders.reserve(1024);
        parkedBodies.reserve(512);
        parkedColliders.reserve(1024);
        slots.reserve(1024);
        freeSlots.reserve(1024);
        dyn.setGravity(btVector3(0, 0, 0));  // gravity is applied per body, in two halves (see Step)
        // Bullet now refreshes the bounds of active objects only, so code that places an object by
        // hand has to call updateSingleAabb after it, as Sync does.
        dyn.setForceUpdateAllAabbs(false);
        dyn.getPairCache()->setOverlapFilterCallback(&filter);
        probe.setCollisionShape(&probeShape);
    }

    ~Impl() {
        // Constraints go first, as they refer to the bodies. Objects and bodies then leave the
        // world while both still exist: the record lists are declared after the world, so they are
        // destroyed before it. Parked records are not in the world and need nothing here.
        for (Joint* j : joints) DestroyConstraint(j);
        for (auto& c : colliders)
            if (c->object) dyn.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->inWorld) dyn.removeRigidBody(b->rb.get());
    }

    bool Alive(uint32_t slot, uint32_t id) const { return slot < slots.size() && slots[slot].id == id; }
    // There is no bounds check, so call it just for a slot that Alive has confirmed.
    ColliderRecord* At(uint32_t slot) const { return slots[slot].rec; }

    // --- membership ---

    // A body coming back (from the pool, say) gets its Bullet body and shapes back.
    // The newest first (one prepared as it was attached and switched on at once), then from the
    // oldest (a scene's, switched on in the order they were attached).
    template <class R, class O> static std::unique_ptr<R> Unpark(std::vector<std::unique_ptr<R>>& parked, O* owner) {
        if (!parked.empty() && parked.back()->owner == owner) {
            std::unique_ptr<R> rec = std::move(parked.back());
            parked.pop_back();
            return rec;
        }
        for (size_t i = 0; i < parked.size(); ++i)
            if (parked[i]->owner == owner) {
                std::unique_ptr<R> rec = std::move(parked[i]);
                // Erasing keeps the rest in order, so the next owner of a scene switched on in
                // sequence is again found near the front.
                parked.erase(parked.begin() + static_cast<std::ptrdiff_t>(i));
                return rec;
            }
        return nullptr;
    }
    template <class R, class O> static bool Parked(const std::vector<std::unique_ptr<R>>& parked, O* owner) {
        for (size_t i = parked.size(); i-- > 0;)
            if (parked[i]->owner == owner) return true;
        return false;
    }

    // Gives the Bullet body an empty compound and a placeholder inertia and leaves it out of the
    // world. A new record starts with shapeDirty set, so once it is in the bodies list the next
    // flush gives it its shape and mass and adds it. The mass is kept at 1e-4 or more, because
    // Bullet takes 0 to mean a body that cannot move.
    std::unique_ptr<BodyRecord> MakeBodyRecord(RigidBody* b, const Vec3& p, const Quat& q) {
        auto rec = std::make_unique<BodyRecord>();
        rec->owner = b;
        rec->proxy.body = rec.get();
        rec->solids.reserve(8);  // its first rebuild, in play perhaps, grows nothing
        rec->compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(std::max(b->mass, 1e-4f), nullptr, rec->compound.get(),
                                                      btVector3(1, 1, 1));
        info.m_startWorldTransform = ToBt(p, q);
        info.m_friction = 0.6f;
        info.m_restitution = 0;
        info.m_linearSleepingThreshold = kSleepSpeed;
        info.m_angularSleepingThreshold = kSleepSpeed;
        rec->rb = std::make_unique<btRigidBody>(info);
        ++stats.bodiesMade;
        rec->rb->setUserPointer(&rec->proxy);
        // Sync and Step add gravity to the velocity themselves, so Bullet must not apply any of
        // its own on top.
        rec->rb->setFlags(rec->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rec->rb->setGravity(btVector3(0, 0, 0));
        return rec;
    }

    // Makes the Bullet body ahead of time and parks it, so that AddBody just has to take it out.
    // Nothing happens for a body already added or parked. While parked, record_ stays null and the
    // body takes no part in the simulation.
    void PrepareBody(RigidBody* b) {
        if (b->record_ || Parked(parkedBodies, b)) return;
        parkedBodies.push_back(MakeBodyRecord(b, b->transform()->Position(), b->transform()->Rotation()));
        b->physics_ = &self;  // so that its destruction lets the records go
    }

    // Parks a record without a shape or object, since those depend on the scale and the owning
    // body, which FlushTopology finds out. The id and slot are given by AddCollider.
    void PrepareCollider(Collider* c) {
        if (c->record_ || Parked(parkedColliders, c)) return;
        auto rec = std::make_unique<ColliderRecord>();
        rec->owner = c;
        parkedColliders.push_back(std::move(rec));
        c->physics_ = &self;
    }

    // Registers a body, taking back its parked record if it has one. Just the record joins the
    // list here. In both cases shapeDirty is set, so the Bullet body enters the world when
    // RebuildBody runs in the next flush. The public AddBody makes sure that no record exists yet.
    void AddBody(RigidBody* b) {
        Vec3 p = b->transform()->Position();
        Quat q = b->transform()->Rotation();
        std::unique_ptr<BodyRecord> rec = Unpark(parkedBodies, b);
        if (rec) {
            btRigidBody* rb = rec->rb.get();
            rb->setWorldTransform(ToBt(p, q));
            // Bullet works out a kinematic body's velocity from the interpolation pose to the
            // current one. Left as it was, the old pose would read as one huge move from where the
            // body was parked.
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
            rb->clearForces();
            rec->shapeDirty = true;
            rec->touching = rec->fullKick = false;
        } else {
            rec = MakeBodyRecord(b, p, q);
        }
        rec->kinematic = b->kinematic_;
        rec->detect = b->detectCollisions_;
        rec->lastPos = p;
        rec->lastRot = q;
        // An empty Quiet has version 0, which no transform has, so the next sync takes a real look
        // at the pose.
        rec->quiet = {};
        if (!b->kinematic_) {
            rec->rb->setLinearVelocity(ToBt(b->velocity_));
            rec->rb->setAngularVelocity(ToBt(b->angularVelocity_));
        }
        b->record_ = rec.get();
        b->physics_ = &self;
        bodies.push_back(std::move(rec));
        topologyDirty = true;
    }

    // Disabled (or sent to the pool), the body is kept out of the world with its Bullet body and
    // shapes, for when it comes back; `keep` false lets it go for good.
    void RemoveBody(RigidBody* b, bool keep) {
        // A body may be destroyed while it is disabled; its record is then in the parked list and
        // record_ is null, so the work ends just below. Stepping i back makes up for the record
        // that slides into the gap. At index 0 it wraps around, and the loop's increment brings it
        // back to 0.
        if (!keep)
            for (size_t i = 0; i < parkedBodies.size(); ++i)
                if (parkedBodies[i]->owner == b) parkedBodies.erase(parkedBodies.begin() + static_cast<std::ptrdiff_t>(i--));
        BodyRecord* rec = b->record_;
        if (!rec) {
            if (!keep) b->physics_ = nullptr;
            return;
        }
        // Back from the pool it starts at rest.
        b->velocity_ = b->angularVelocity_ = Vec3(0);
        // A constraint refers to its Bullet bodies, so it has to go before this one leaves the
        // world. The joint stays registered, and BuildJoints makes a new constraint once its
        // bodies have records again.
        for (Joint* j : joints)
            if (j->constraint_ && (&j->constraint_->getRigidBodyA() == rec->rb.get() ||
                                   &j->constraint_->getRigidBodyB() == rec->rb.get()))
                DestroyConstraint(j);
        if (rec->inWorld) dyn.removeRigidBody(rec->rb.get());
        rec->inWorld = false;
        for (auto& c : colliders) {
            if (c->body != rec) continue;
            Detach(c.get());
            topologyDirty = true;  // they fall to a body further up, or turn static
        }
        rec->solids.clear();
        rec->shapeDirty = true;
        b->record_ = nullptr;
        b->physics_ = keep ? &self : nullptr;
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].get() == rec) {
                // A kept record moves to the parked list and an empty pointer is erased. Otherwise
                // the erase destroys the record with its Bullet body and compound.
                if (keep) parkedBodies.push_back(std::move(bodies[i]));
                bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        retired.clear();
    }

    // Registers a collider under a fresh id, even if its record comes back from the parked list.
    // Pairs from before it left therefore do not match it, and a contact after its return begins
    // with a new enter. Its shape and place are settled by the next FlushTopology.
    void AddCollider(Collider* c) {
        std::unique_ptr<ColliderRecord> rec = Unpark(parkedColliders, c);
        if (!rec) {
            rec = std::make_unique<ColliderRecord>();
            rec->owner = c;
        }
        rec->id = nextId++;
        // Freed slots are used first, so the table grows no longer than the largest number of
        // colliders registered at one time.
        if (freeSlots.empty()) {
            rec->slot = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        } else {
            rec->slot = freeSlots.back();
            freeSlots.pop_back();
        }
        slots[rec->slot] = {rec.get(), rec->id};
        rec->proxy.collider = rec.get();
        c->record_ = rec.get();
        c->physics_ = &self;
        colliders.push_back(std::move(rec));
        topologyDirty = true;
    }

    // Disabled, the collider keeps its shape and object for when it comes back, and its body is
    // rebuilt at the next step; `keep` false lets them go, and the body is rebuilt at once, as its
    // shape still points at the piece.
    void RemoveCollider(Collider* c, bool keep) {
        if (!keep)
            for (size_t i = 0; i < parkedColliders.size(); ++i)
                if (parkedColliders[i]->owner == c) {
                    RetireSpares(parkedColliders[i].get());
                    parkedColliders.erase(parkedColliders.begin() + static_cast<std::ptrdiff_t>(i--));
                }
        ColliderRecord* rec = c->record_;
        if (!rec) {
            if (!keep) c->physics_ = nullptr;
            retired.clear();
            return;
        }
        WakeTouching(rec);
        // Noted now, because Detach clears the body. A separate collider is no piece of the
        // compound, so its body needs no rebuild.
        BodyRecord* body = rec->body && !rec->separate ? rec->body : nullptr;
        Detach(rec);
        // From here on Alive fails for the pairs that name this collider, so no more hooks are
        // raised for them, including in an event round that is under way.
        slots[rec->slot] = {};
        freeSlots.push_back(rec->slot);
        c->record_ = nullptr;
        c->physics_ = keep ? &self : nullptr;
        if (!keep) RetireSpares(rec);
        for (size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i].get() == rec) {
                if (keep) parkedColliders.push_back(std::move(colliders[i]));
                colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        if (body && !keep) RebuildBody(body);
        // For a collider let go for good, its shape may be freed only now: until RebuildBody ran,
        // the compound of its body still pointed at it.
        retired.clear();
    }

    void RetireSpares(ColliderRecord* rec) {
        // The shape may still be part of a body's compound, so it waits in the retired list. The
        // object already left the world in Detach and can go at once.
        if (rec->spareShape) retired.push_back(std::move(rec->spareShape));
        rec->spareObject.reset();
    }

    // Bodies resting on a collider that goes would otherwise sleep in the air.
    void WakeTouching(ColliderRecord* rec) {
        for (auto& p : previous) {
            uint32_t other;
            if (p.idA == rec->id) other = p.slotB;
            else if (p.idB == rec->id) other = p.slotA;
            else continue;
            // The partner may have been removed since the last step, in which case its slot is
            // empty and gives null. If the slot has been taken over by another collider, the worst
            // that happens is that a body is woken without need.
            if (ColliderRecord* o = other < slots.size() ? slots[other].rec : nullptr; o && o->body)
                o->body->rb->activate(true);
        }
    }

    // Brings changed kinematic and detection settings to a registered body. Without a record there
    // is nothing to do, as AddBody reads the same fields when the body joins.
    void RefreshBody(RigidBody* b) {
        BodyRecord* rec = b->record_;
        if (!rec) return;
        bool wasKinematic = rec->kinematic;
        rec->kinematic = b->kinematic_;
        rec->detect = b->detectCollisions_;
        btRigidBody* rb = rec->rb.get();
        if (wasKinematic && !rec->kinematic) {
            rb->setLinearVelocity(ToBt(b->velocity_));
            rb->setAngularVelocity(ToBt(b->angularVelocity_));
        }
        if (rec->shapeDirty || !rec->inWorld) return;  // the coming rebuild puts it in with these settings
        // Switched in place: the body stays in the world with its pairs, and only the contacts
        // worked out under the old settings go.
        if (wasKinematic && !rec->kinematic) {
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
            // The transform's pose is taken as the last one known, so the next sync does not see a
            // difference and place the body anew.
            rec->lastPos = b->transform()->Position();
            rec->lastRot = b->transform()->Rotation();
        } else if (!wasKinematic && rec->kinematic) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        SetMotion(rec);
        dyn.updateSingleAabb(rb);
        btOverlappingPairCache* pairs = dyn.getPairCache();
        // This frees the algorithms and manifolds cached for the pairs but leaves the pairs in the
        // cache. The separate triggers and meshes of the body have broadphase handles of their own
        // and need the same treatment.
        pairs->cleanProxyFromPairs(rb->getBroadphaseHandle(), &dispatcher);
        for (auto& c : colliders)
            if (c->body == rec && c->object) pairs->cleanProxyFromPairs(c->object->getBroadphaseHandle(), &dispatcher);
    }

    // --- shapes and bodies ---

    BodyRecord* OwnerOf(Collider* c) const {
        // Starts at the collider's own object and goes up, so the nearest body wins. A RigidBody
        // without a record is passed over and one further up may take the collider. Null means
        // that the collider is static.
        for (Transform* t = c->transform(); t; t = t->Parent())
            if (auto* rb = t->gameObject()->GetComponent<RigidBody>(); rb && rb->record_) return rb->record_;
        return nullptr;
    }

    // Undoes Attach while the collider stays registered. Its object leaves the world, and object
    // and shape move to the spare fields, where Attach can pick them up again. A body that held
    // the shape is just marked dirty here, so it has to be rebuilt before the shape is freed.
    void Detach(ColliderRecord* rec) {
        if (rec->object) {
            dyn.removeCollisionObject(rec->object.get());
            rec->spareObject = std::move(rec->object);
        }
        if (rec->body && !rec->separate) rec->body->shapeDirty = true;
        rec->body = nullptr;
        rec->separate = false;
        rec->childIndex = -1;
        rec->proxy.body = nullptr;
        // Kept alive: a body's shape may still hold it until the body is rebuilt.
        if (rec->shape) {
            if (rec->spareShape) retired.push_back(std::move(rec->spareShape));
            rec->spareShape = std::move(rec->shape);
        }
    }

    // Gives a detached collider its shape and its part to play. A solid on a body becomes a piece
    // of the compound, which RebuildBody puts together later. A static collider, and a trigger or
    // concave mesh on a body, gets an object of its own that enters the world here.
    void Attach(ColliderRecord* rec, BodyRecord* body, bool separate, const Vec3& scale) {
        Collider* c = rec->owner;
        // The spare shape is taken back only when the collider's key and trigger flag are as they
        // were and the scale differs by no more than 1e-5 on any axis.
        const bool same = rec->spareShape && c->Key() == rec->key && c->isTrigger == rec->trigger &&
                          !glm::any(glm::greaterThan(glm::abs(scale - rec->builtScale), Vec3(1e-5f)));
        if (same) {
            rec->shape = std::move(rec->spareShape);
        } else {
            if (rec->spareShape) retired.push_back(std::move(rec->spareShape));
            rec->shape.reset(c->MakeShape(scale));
            ++stats.shapesMade;
        }
        rec->key = c->Key();
        rec->builtScale = scale;
        // No transform has version 0, so CheckShapes compares the scale once before it starts to
        // rely on the version.
        rec->scaleSeen = 0;
        rec->trigger = c->isTrigger;
        rec->body = body;
        rec->separate = separate;
        rec->proxy.body = body;
        if (body && !separate) {
            body->shapeDirty = true;
            return;
        }
        rec->object = rec->spareObject ? std::move(rec->spareObject) : std::make_unique<btCollisionObject>();
        btCollisionObject* o = rec->object.get();
        o->setCollisionShape(rec->shape.get());
        o->setUserPointer(&rec->proxy);
        // Bullet still finds the contacts of an object with this flag, but pushes nothing apart
        // because of them.
        int flags = rec->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (separate) {
            // Kinematic, as Sync moves it by hand along with its body. It is kept from falling
            // asleep, so needsCollision goes on looking at its pairs.
            o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            o->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            // A static object starts asleep; its pairs with solids are worked on while the other
            // side is active.
            o->forceActivationState(ISLAND_SLEEPING);
        }
        o->setFriction(0.6f);
        rec->lastPos = WorldCenter(c);
        rec->lastRot = c->transform()->Rotation();
        rec->quiet = {};
        o->setWorldTransform(ToBt(rec->lastPos, rec->lastRot));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        // All filter bits are set because PairFilter and the dispatcher decide what meets.
        // Bullet's usual groups keep static and kinematic objects apart, and then a kinematic body
        // could not be noticed by a static trigger.
        dyn.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }

    bool NeedsRebuild(const ColliderRecord* rec, BodyRecord* owner, const Vec3& scale) const {
        return owner != rec->body || ShapeChanged(rec, owner) || ScaleChanged(rec, scale);
    }
    // The shape's own values, or how it takes part (trigger, a separate object), differ from what it was built with.
    static bool ShapeChanged(const ColliderRecord* rec, BodyRecord* owner) {
        Collider* c = rec->owner;
        // This has to be the same rule by which FlushTopology chooses the separate argument of
        // Attach. If the two differed, the collider would look changed in each step and be rebuilt
        // over and over.
        bool separate = owner && (c->isTrigger || c->IsConcave());
        return !rec->shape || separate != rec->separate || c->isTrigger != rec->trigger || !(c->Key() == rec->key);
    }
    static bool ScaleChanged(const ColliderRecord* rec, const Vec3& scale) {
        return glm::any(glm::greaterThan(glm::abs(scale - rec->builtScale), Vec3(1e-5f)));
    }

    void FlushTopology() {
        if (topologyDirty) {
            topologyDirty = false;
            // Depth counts all the parents, not just those with bodies: an object at the root has
            // 0, its grandchild 2. A parent is therefore less deep than its children, and sorting
            // by depth puts it ahead of them for the write-back in Step.
            for (auto& b : bodies) {
                b->depth = 0;
                b->underBody = false;
                for (Transform* t = b->owner->transform()->Parent(); t; t = t->Parent()) {
                    ++b->depth;
                    if (auto* rb = t->gameObject()->GetComponent<RigidBody>(); rb && rb->record_) b->underBody = true;
                }
            }
            // Insertion sort: stable, and no buffer to allocate in play.
            for (size_t i = 1; i < bodies.size(); ++i)
                for (size_t k = i; k > 0 && bodies[k]->depth < bodies[k - 1]->depth; --k) std::swap(bodies[k], bodies[k - 1]);
            for (auto& c : colliders) {
                BodyRecord* owner = OwnerOf(c->owner);
                Vec3 scale = c->owner->transform()->LossyScale();
                if (!NeedsRebuild(c.get(), owner, scale)) continue;
                // Detach marks the old body dirty and Attach the new one, so the loop below takes
                // the piece out of one compound and puts it into the other.
                Detach(c.get());
                bool concaveOnBody = owner && !owner->kinematic && c->owner->IsConcave() && !c->owner->isTrigger;
                if (concaveOnBody)
                    Debug::LogWarning("MeshCollider on " + c->owner->gameObject()->name +
                                      " moves with a dynamic body but is not convex: it follows the body and takes no part in its collisions");
                Attach(c.get(), owner, owner && (c->owner->isTrigger || c->owner->IsConcave()), scale);
            }
        }
        // Runs even when the topology is unchanged, because disabling a solid collider marks its
        // body dirty without setting topologyDirty.
        for (auto& b : bodies)
            if (b->shapeDirty) RebuildBody(b.get());
        // The dirty bodies have new compounds by now, so nothing built here still points at the
        // retired shapes.
        retired.clear();
    }

    // Edited shapes, scale changes and trigger switches rebuild at the next step.
    // A collider whose pose was not worked out again since its scale was last found unchanged keeps
    // that scale: only its own values are compared.
    void CheckShapes() {
        for (auto& c : colliders) {
            // One change is enough: FlushTopology compares all the colliders itself, so the rest
            // need no look here.
            if (topologyDirty) return;
            const Transform* t = c->owner->transform();
            const uint32_t version = t->PoseVersion();
            bool rebuild = ShapeChanged(c.get(), c->body);
            if (!rebuild && version != c->scaleSeen) {
                rebuild = ScaleChanged(c.get(), t->LossyScale());
                if (!rebuild) c->scaleSeen = version;
            }
            if (rebuild) topologyDirty = true;
        }
    }

    // Builds the body's shape from its solid colliders, sets its mass and puts it into the world.
    // The Bullet body is taken out first if it was in, which also drops its cached pairs and
    // contacts. The colliders must have been attached before, since the pieces are found by their
    // body pointer.
    void RebuildBody(BodyRecord* rec) {
        btRigidBody* rb = rec->rb.get();
        if (rec->inWorld) dyn.removeRigidBody(rb);
        rec->inWorld = false;
        rec->solids.clear();
        for (auto& c : colliders)
            if (c->body == rec && !c->separate && c->shape) rec->solids.push_back(c.get());
        Transform* bt = rec->owner->transform();
        // Taken from the transform rather than from Bullet, because the poses of the colliders
        // come from transforms too and both have to be of the same moment.
        btTransform inv = ToBt(bt->Position(), bt->Rotation()).inverse();
        // The same pieces as last time (back from the pool, say) keep their compound.
        std::unique_ptr<btCompoundShape> compound;
        if (rec->compound && rec->compound->getNumChildShapes() == static_cast<int>(rec->solids.size())) {
            bool same = true;
            // Shapes are compared by address and in order, so a collider whose shape was made
            // again leads to a new compound.
            for (size_t i = 0; i < rec->solids.size() && same; ++i)
                same = rec->compound->getChildShape(static_cast<int>(i)) == rec->solids[i]->shape.get();
            if (same) compound = std::move(rec->compound);
        }
        const bool reused = compound != nullptr;
        if (!reused) {
            // The Bullet body still points at the old compound until setCollisionShape below, so
            // it is retired and not freed here.
            if (rec->compound) retired.push_back(std::move(rec->compound));
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec->solids.size()));
            ++stats.shapesMade;
        }
        for (size_t i = 0; i < rec->solids.size(); ++i) {
            ColliderRecord* c = rec->solids[i];
            // The centre of the piece as seen from the body. With an unrotated body at (1, 0, 0)
            // and a collider centred at (1, 2, 0), the child sits at (0, 2, 0).
            btTransform local = inv * ToBt(WorldCenter(c->owner), c->owner->transform()->Rotation());
            if (reused) compound->updateChildTransform(static_cast<int>(i), local, false);
            else compound->addChildShape(local, c->shape.get());
            c->childIndex = static_cast<int>(i);
            c->childQuiet = {};
        }
        // The updates above were told not to refresh the bounds, so that it is done once here for
        // all the children.
        if (reused) compound->recalculateLocalAabb();
        // A lone shape sitting on the body's origin needs no compound around it, which spares
        // Bullet a compound pair (and its allocations) each time the body meets something.
        bool lone = rec->solids.size() == 1 && compound->getChildTransform(0).getOrigin().length2() < 1e-12f &&
                    std::abs(compound->getChildTransform(0).getRotation().getW()) > 1 - 1e-7f;
        rb->setCollisionShape(lone ? rec->solids[0]->shape.get() : static_cast<btCollisionShape*>(compound.get()));
        // Kept even when the lone shape is used in its place: its bounds give minHalfExtent below,
        // and the next rebuild may take it up again.
        rec->compound = std::move(compound);
        rec->minHalfExtent = 0.5f;
        if (!rec->solids.empty()) {
            btVector3 lo, hi;
            rec->compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * 0.5f;
            // Half of the thinnest side, but at least 0.005: a box of 2 x 1 x 0.2 gives about 0.1.
            // SweepTriggers measures a step's movement against it. A body without solids keeps
            // 0.5.
            rec->minHalfExtent = std::max(0.005f, std::min(half.x(), std::min(half.y(), half.z())));
        }
        rec->shapeDirty = false;
        // Has to follow setCollisionShape, because the inertia is worked out from the shape the
        // Bullet body holds.
        UpdateMass(rec);
        rec->owner->SetCollisionDetectionMode(rec->owner->ccdMode_);
        AddToWorld(rec);
    }

    // Hands mass and drag to Bullet and notes the values used. Sync compares those with the fields
    // on each call, which is how edits made straight to the fields are noticed. A kinematic body
    // gets mass 0, which Bullet treats as immovable by others.
    void UpdateMass(BodyRecord* rec) {
        RigidBody* b = rec->owner;
        btRigidBody* rb = rec->rb.get();
        float m = std::max(b->mass, 1e-4f);
        if (rec->kinematic) {
            rb->setMassProps(0, btVector3(0, 0, 0));
        } else {
            // Left at zero when the body has no solids, and then replaced below by 0.1 * m about
            // each axis. That is what 0.4 * m * r * r gives for a ball of radius 0.5.
            btVector3 inertia(0, 0, 0);
            if (!rec->solids.empty()) rb->getCollisionShape()->calculateLocalInertia(m, inertia);
            // A body of triggers only still turns like a small ball.
            if (inertia.length2() < 1e-12f) inertia = btVector3(1, 1, 1) * (0.1f * m);
            rb->setMassProps(m, inertia);
        }
        // setMassProps sets the inertia in the body's own axes; the tensor in world axes has to be
        // worked out from it and the present rotation.
        rb->updateInertiaTensor();
        // A drag of 0.5 becomes a damping of 1 - e^-0.5, about 0.39, so Bullet keeps about 0.61 of
        // the speed after one second.
        rb->setDamping(detail::DampingFromDrag(b->drag), detail::DampingFromDrag(b->angularDrag));
        rec->builtMass = b->mass;
        rec->builtDrag = b->drag;
        rec->builtAngularDrag = b->angularDrag;
    }

    // Flags, mass and activation for kinematic or dynamic motion.
    void SetMotion(BodyRecord* rec) {
        btRigidBody* rb = rec->rb.get();
        // Both bits are cleared first so that nothing of the former mode stays. A mass of 0 makes
        // Bullet set the static bit by itself, so a kinematic body may be carrying it.
        int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (rec->kinematic) {
            rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setMassProps(0, btVector3(0, 0, 0));
            rb->updateInertiaTensor();
        } else {
            rb->setCollisionFlags(flags);
            UpdateMass(rec);
        }
        rb->setGravity(btVector3(0, 0, 0));
        if (rec->kinematic) {
            // Bullet works out the velocity of a kinematic body from its poses just while it is
            // not asleep, so it is kept awake.
            rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Forced, because the plain setter does not replace DISABLE_DEACTIVATION, which the
            // body still has if it was kinematic before.
            rb->forceActivationState(ACTIVE_TAG);
            rb->setDeactivationTime(0);
        }
        rec->owner->SetConstraints(rec->owner->constraints_);
    }

    void AddToWorld(BodyRecord* rec) {
        btRigidBody* rb = rec->rb.get();
        // UpdateMass has given a kinematic body the static bit through its mass of 0. The bit must
        // be gone before addRigidBody, which leaves static bodies off Bullet's list of moving
        // ones; a body switched to dynamic in place by RefreshBody has to be on that list already.
        int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        rb->setCollisionFlags(rec->kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
        dyn.addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        SetMotion(rec);
        rec->inWorld = true;
    }

    // --- joints ---

    void DestroyConstraint(Joint* j) {
        // A joint without a constraint is left alone, so callers need not check. With both fields
        // cleared, BuildJoints starts over for this joint.
        if (!j->constraint_) return;
        dyn.removeConstraint(j->constraint_);
        delete j->constraint_;
        j->constraint_ = nullptr;
        j->builtWith_ = nullptr;
    }

    // Makes the constraint for each joint that lacks one or whose connected body has changed. It
    // runs in every sync after the flush, so a joint whose bodies are not registered yet is simply
    // tried again the next time.
    void BuildJoints() {
        for (Joint* j : joints) {
            RigidBody* other = j->connectedBody.Get();
            if (j->constraint_ && j->builtWith_ == other) continue;
            DestroyConstraint(j);
            RigidBody* jointBody = j->GetComponent<RigidBody>();
            // A body joined to itself gets no constraint, nor does a joint whose own body is
            // absent or not registered.
            if (!jointBody || !jointBody->record_ || jointBody == other) continue;
            if (other && !other->record_) continue;  // waits for it to join
            Transform* ta = jointBody->transform();
            btTransform poseA = ToBt(ta->Position(), ta->Rotation());
            // Builds three axes at right angles in the body's space. A primary axis of zero is
            // replaced by x. The secondary axis loses its part along the primary one: (1, 0, 0)
            // and (1, 1, 0) give y = (0, 1, 0) and z = (0, 0, 1). If nothing is left, because the
            // two are parallel, a perpendicular is made from the y axis, or from the x axis when
            // the primary one is nearly y itself.
            Vec3 x = math::Normalized(j->PrimaryAxis());
            if (glm::dot(x, x) < 0.5f) x = Vec3(1, 0, 0);
            Vec3 y = j->SecondaryAxis() - x * glm::dot(j->SecondaryAxis(), x);
            if (glm::dot(y, y) < 1e-8f) y = std::abs(x.y) < 0.9f ? glm::cross(Vec3(0, 1, 0), x) : glm::cross(Vec3(1, 0, 0), x);
            y = glm::normalize(y);
            Vec3 z = glm::cross(x, y);
            // The constructor takes the matrix row by row, so written this way x, y and z become
            // its columns.
            btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
            // Goes by way of world space, as the transform applies its scale to the anchor while
            // the body's pose holds no scale.
            Vec3 anchorWorld = j->transform()->TransformPoint(j->anchor);
            btTransform frameA(basis, poseA.inverse() * ToBt(anchorWorld));
            // Without a connected body the joint holds on to Bullet's shared fixed body. Its pose
            // is the identity, so frameB is then simply given in world space.
            btRigidBody& rbB = other ? *other->record_->rb : btTypedConstraint::getFixedBody();
            btTransform poseB = other ? ToBt(other->transform()->Position(), other->transform()->Rotation())
                                      : btTransform::getIdentity();
            // The same world frame as seen from the other body. Both frames coincide at this
            // moment, so the way the two bodies stand now becomes the joint's zero position.
            btTransform frameB = poseB.inverse() * poseA * frameA;
            auto* c = new btGeneric6DofSpring2Constraint(*jointBody->record_->rb, rbB, frameA, frameB, RO_XYZ);
            j->Configure(*c);
            // Bullet's flag asks whether to disable collisions between the linked bodies, hence
            // the negation.
            dyn.addConstraint(c, !j->enableCollision);
            j->constraint_ = c;
            j->builtWith_ = other;
        }
    }

    // --- step ---

    // Puts the scene's poses into Bullet. With dt > 0 it also prepares a step.
    void Sync(float dt) {
        // A query's sync passes 0 and skips this, so an edited shape or scale waits for the next
        // step, while moved poses are followed at once.
        if (dt > 0) CheckShapes();
        FlushTopology();
        BuildJoints();
        // With gravity at -9.81 and dt at 0.02 this is -0.0981. A body in flight gets it here and
        // once more in Step; a body in contact gets -0.1962 here and nothing afterwards. For a
        // query it is zero.
        btVector3 halfKick = ToBt(self.gravity_ * (0.5f * dt));
        for (auto& rp : bodies) {
            BodyRecord* rec = rp.get();
            RigidBody* b = rec->owner;
            btRigidBody* rb = rec->rb.get();
            // Notices mass and drag written straight to the fields. For a kinematic body the
            // values are just noted, as its mass in Bullet stays 0; SetMotion calls UpdateMass
            // when it turns dynamic.
            if (b->mass != rec->builtMass || b->drag != rec->builtDrag || b->angularDrag != rec->builtAngularDrag) {
                if (rec->kinematic) {
                    rec->builtMass = b->mass;
                    rec->builtDrag = b->drag;
                    rec->builtAngularDrag = b->angularDrag;
                } else {
                    UpdateMass(rec);
                }
            }
            Transform* t = b->transform();
            const uint32_t version = t->PoseVersion();
            // A requested move waits for a real step; the sync of a query leaves it pending.
            bool moving = dt > 0 && (b->hasMovePosition_ || b->hasMoveRotation_);
            // Unmoved since a sync found nothing to do (most bodies at rest, and every query's sync
            // after the first of a frame): it would find nothing again.
            const bool quiet = !moving && rec->quiet.Holds(version, Vec3(0), rec->lastPos, rec->lastRot);
            Vec3 p = quiet ? rec->lastPos : t->Position();
            Quat q = quiet ? rec->lastRot : t->Rotation();
            if (moving) {
                if (b->hasMovePosition_) p = b->movePosition_;
                if (b->hasMoveRotation_) q = b->moveRotation_;
            }
            // A transform set to something that is not a number is not followed.
            if (quiet) {
            } else if (!FinitePose(p, q) || SamePose(p, q, rec->lastPos, rec->lastRot)) {
                // Not kept during a move: the pose compared was then the requested one, which says
                // nothing about where the transform itself stands.
                if (!moving) rec->quiet.Keep(version, Vec3(0), rec->lastPos, rec->lastRot);
            } else {
                rb->setWorldTransform(ToBt(p, q));
                // A kinematic body's step velocity comes from the move; a dynamic one is placed there,
                // and so is a kinematic one that jumped further than any move (out of the pool, say).
                Vec3 jump = p - rec->lastPos;
                // Making the interpolation pose equal to the new one leaves Bullet no distance to
                // get a velocity from, so a jump does not fling what the body touches. For a
                // kinematic body a change of 0.5 is still a move, 25 units a second at a dt of
                // 0.02, while 1.5 is a jump.
                if (!rec->kinematic || glm::dot(jump, jump) > kTeleportDistance * kTeleportDistance) {
                    rb->setInterpolationWorldTransform(rb->getWorldTransform());
                    if (!rec->kinematic) rb->activate(true);
                }
                if (rec->inWorld) dyn.updateSingleAabb(rb);
                rec->lastPos = p;
                rec->lastRot = q;
            }
            if (dt > 0) {
                // Taken before gravity and the solver change them. VelocityOf reports this
                // velocity for an enter, and SweepTriggers starts its sweep from this pose.
                rec->preStepVelocity = FromBt(rb->getLinearVelocity());
                rec->preStepPose = rb->getWorldTransform();
                // In flight gravity comes in two halves, around the move, so a throw follows the
                // exact parabola; a body in contact takes it whole, so it rests at zero velocity.
                rec->fullKick = rec->touching;
                // A sleeping body gets no gravity, as it would gather speed while standing still.
                // The linear factor leaves out the axes along which the body may not move.
                if (!rec->kinematic && b->useGravity_ && rb->isActive())
                    rb->setLinearVelocity(rb->getLinearVelocity() +
                                          halfKick * (rec->fullKick ? 2.f : 1.f) * rb->getLinearFactor());
            }
        }
        for (auto& c : colliders) {
            btCollisionObject* o = c->object.get();
            // The solid pieces of a body have no object of their own; the last loop deals with
            // those.
            if (!o) continue;
            const Transform* t = c->owner->transform();
            const uint32_t version = t->PoseVersion();
            const Vec3 center = c->owner->LocalCenter();
            // The centre is compared as well, because editing it moves the shape without giving
            // the transform a new pose version.
            if (c->quiet.Holds(version, center, c->lastPos, c->lastRot)) continue;
            Vec3 p = t->TransformPoint(center);
            Quat q = t->Rotation();
            if (!FinitePose(p, q) || SamePose(p, q, c->lastPos, c->lastRot)) {
                c->quiet.Keep(version, center, c->lastPos, c->lastRot);
                continue;
            }
            o->setWorldTransform(ToBt(p, q));
            dyn.updateSingleAabb(o);
            c->lastPos = p;
            c->lastRot = q;
        }
        // Colliders on child objects that moved against their body.
        for (auto& rp : bodies) {
            BodyRecord* rec = rp.get();
            GameObject* bodyObject = rec->owner->gameObject();
            btTransform inv;
            bool haveInv = false;
            if (rec->rb->getCollisionShape() != rec->compound.get()) continue;
            for (ColliderRecord* c : rec->solids) {
                if (c->owner->gameObject() == bodyObject) continue;
                const Transform* t = c->owner->transform();
                const uint32_t version = t->PoseVersion();
                const Vec3 center = c->owner->LocalCenter();
                // Here Quiet holds the body's pose beside the child's version and centre, since
                // the place in the compound depends on all of them.
                if (c->childQuiet.Holds(version, center, rec->lastPos, rec->lastRot)) continue;
                // The inverse is worked out once per body, and just when some child needs it.
                if (!haveInv) {
                    inv = ToBt(rec->lastPos, rec->lastRot).inverse();
                    haveInv = true;
                }
                btTransform local = inv * ToBt(t->TransformPoint(center), t->Rotation());
                const btTransform& old = rec->compound->getChildTransform(c->childIndex);
                // The tolerance, 1e-5 units for the position, takes up the rounding of the inverse
                // and the product. Below it the child is marked quiet; a larger change updates the
                // compound and its bounds, and the next sync looks again.
                if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
                    std::abs(local.getRotation().dot(old.getRotation())) < 1 - 1e-7f)
                    rec->compound->updateChildTransform(c->childIndex, local, true);
                else
                    c->childQuiet.Keep(version, center, rec->lastPos, rec->lastRot);
            }
        }
    }

    void Step(float dt) {
        Sync(dt);
        // Near fills the list while the simulation runs, so it has to be empty before and is read
        // by CollectPairs after.
        triggerHits.clear();
        // With a maximum of 0 substeps Bullet advances by exactly dt in one go, without saving up
        // time or interpolating between steps of its own.
        dyn.stepSimulation(dt, 0, dt);
        btVector3 halfKick = ToBt(self.gravity_ * (0.5f * dt));
        // The list is sorted with parents first, so a child's world pose is written after its
        // parent has moved and is not carried off by it.
        for (auto& rp : bodies) {
            BodyRecord* rec = rp.get();
            RigidBody* b = rec->owner;
            btRigidBody* rb = rec->rb.get();
            Transform* t = b->transform();
            if (rec->kinematic) {
                if (b->hasMovePosition_ || b->hasMoveRotation_) {
                    // Sync stored the requested pose in lastPos and lastRot. A kinematic body
                    // without a request is led by its transform, so nothing is written back for
                    // it.
                    t->SetPositionAndRotation(rec->lastPos, rec->lastRot);
                    // Read back instead of copied, as setting a world pose under a parent may
                    // round it. The next sync compares against these values and would take a
                    // difference for a move.
                    rec->lastPos = t->Position();
                    rec->lastRot = t->Rotation();
                }
            } else if (rb->isActive() || rec->underBody) {
                // A resting body under a moving one is put back where Bullet holds it.
                if (b->useGravity_ && !rec->fullKick && rb->isActive())
                    rb->setLinearVelocity(rb->getLinearVelocity() + halfKick * rb->getLinearFactor());
                const btTransform& w = rb->getWorldTransform();
                t->SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
                rec->lastPos = t->Position();
                rec->lastRot = t->Rotation();
            }
            // A request holds for one step; game code has to ask again for the next.
            b->hasMovePosition_ = b->hasMoveRotation_ = false;
        }
        // Pairs are collected once all the poses are written, and the hooks run last, after the
        // loop over the bodies has ended, as they may add or remove some.
        CollectPairs();
        RaiseEvents();
    }

    // --- contacts ---

    ColliderRecord* SolidAt(BodyRecord* b, int index) const {
        if (!b) return nullptr;
        // For a compound Bullet reports the child's index, which is the index into solids.
        if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index];
        // A shape used without a compound comes with no child index, so a body with a single solid
        // is still resolved. With several solids and no usable index the answer is null.
        return b->solids.size() == 1 ? b->solids[0] : nullptr;
    }

    void CollectPairs() {
        current.clear();
        // Set again below for solid contacts only. The next Sync reads it to choose between the
        // halved and the whole gravity kick.
        for (auto& b : bodies) b->touching = false;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int np = m->getNumContacts();
            if (np == 0) continue;
            Proxy* p0 = ProxyOf(m->getBody0());
            Proxy* p1 = ProxyOf(m->getBody1());
            // A manifold can outlast the settings it was made under, so the rules are applied
            // again before its points count.
            if (!ShouldPair(p0, p1, layers)) continue;
            // Within this manifold a pair is searched for from here on. The same pair found in
            // another manifold is merged after the sort.
            size_t first = current.size();
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                ColliderRecord* c0 = p0->collider ? p0->collider : SolidAt(p0->body, pt.m_index0);
                ColliderRecord* c1 = p1->collider ? p1->collider : SolidAt(p1->body, pt.m_index1);
                if (!c0 || !c1 || c0 == c1 || !layers.Meet(c0, c1)) continue;
                bool trigger = c0->trigger || c1->trigger;
                bool swap = c1->id < c0->id;
                ColliderRecord* a = swap ? c1 : c0;
                ColliderRecord* b = swap ? c0 : c1;
                uint64_t key = (static_cast<uint64_t>(a->id) << 32) | b->id;
                // A pair already touching keeps touching a little further out, so a body sliding
                // or settling does not flicker between enter and exit.
                float reach = trigger ? 0.f : kSolidContactDistance;
                // A solid point at 0.005 counts, one at 0.015 counts only if the pair touched in
                // the last step, and one at 0.025 does not count.
                if (pt.getDistance() > reach && (pt.getDistance() > reach + kContactHysteresis || !WasTouching(key)))
                    continue;
                Pair* pair = nullptr;
                for (size_t s = first; s < current.size(); ++s)
                    if (current[s].key == key) pair = &current[s];
                if (!pair) {
                    current.emplace_back();
                    pair = &current.back();
                    pair->key = key;
                    pair->idA = a->id;
                    pair->idB = b->id;
                    pair->slotA = a->slot;
                    pair->slotB = b->slot;
                    pair->trigger = trigger;
                    pair->count = 0;
                }
                // A trigger pair needs no points. It must not mark its bodies as touching either,
                // or a body falling through a trigger would take its gravity as if it were
                // resting.
                if (trigger) continue;
                if (c0->body) c0->body->touching = true;
                if (c1->body) c1->body->touching = true;
                // Further points are dropped, but only after both bodies have been marked as
                // touching.
                if (pair->count >= Collision::kMaxContacts) continue;
                // Bullet's normal points from body 1 towards body 0.
                Vec3 normal = FromBt(pt.m_normalWorldOnB);
                int at = pair->count++;
                pair->point[at] = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Stored normals point towards A. When the sides were swapped A is Bullet's body
                // 1, so the normal is turned round: (0, 1, 0) is kept as (0, -1, 0).
                pair->normal[at] = swap ? -normal : normal;
                pair->separation[at] = pt.getDistance();
            }
        }
        // The overlaps that Near found by itself join the list here, and those met by sweeping
        // come next. Either may repeat a pair that is already there, which the pass after the sort
        // folds into one.
        for (const TriggerHit& h : triggerHits) AddPair(h.a, h.b, true);
        SweepTriggers();
        std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        // The same two colliders can meet in more than one manifold; keep one pair.
        size_t out = 0;
        for (size_t i = 0; i < current.size(); ++i) {
            if (out > 0 && current[out - 1].key == current[i].key) {
                // The points of the repeated pair are added to the first one until kMaxContacts is
                // reached; the rest are left out.
                Pair& into = current[out - 1];
                for (int k = 0; k < current[i].count && into.count < Collision::kMaxContacts; ++k) {
                    into.point[into.count] = current[i].point[k];
                    into.normal[into.count] = current[i].normal[k];
                    into.separation[into.count] = current[i].separation[k];
                    ++into.count;
                }
                continue;
            }
            if (out != i) current[out] = current[i];
            ++out;
        }
        current.resize(out);
    }

    bool WasTouching(uint64_t key) const {
        // A binary search, which works because the last step's pairs are still sorted by key. It
        // has to be called before RaiseEvents swaps the lists.
        auto it = std::lower_bound(previous.begin(), previous.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        return it != previous.end() && it->key == key;
    }

    // Appends; the same pair seen twice is merged after the sort.
    void AddPair(ColliderRecord* c0, ColliderRecord* c1, bool trigger) {
        ColliderRecord* a = c1->id < c0->id ? c1 : c0;
        ColliderRecord* b = a == c0 ? c1 : c0;
        current.emplace_back();
        Pair& p = current.back();
        p.key = (static_cast<uint64_t>(a->id) << 32) | b->id;
        p.idA = a->id;
        p.idB = b->id;
        p.slotA = a->slot;
        p.slotB = b->slot;
        p.trigger = trigger;
        p.count = 0;
    }

    // What a fast body's shape crossed between two steps' poses.
    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        Impl& impl;
        // A stand-alone proxy for the one collider being swept, so that ShouldPair judges it like
        // an object in the world even when it is just a piece of a compound.
        Proxy self;
        SweepCallback(Impl& i, Proxy p) : impl(i), self(p) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Proxy* other = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return other && ShouldPair(&self, other, impl.layers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            Proxy* p = ProxyOf(r.m_hitCollisionObject);
            ColliderRecord* other = p->collider;
            // When the sweep meets a body's own object, the child index tells which of its solids
            // was hit.
            if (!other) other = impl.SolidAt(p->body, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
            // One side has to be a trigger; solid hits are left to Bullet's own motion. Layers are
            // tested per collider, since needsCollision took those of a body together. A trigger
            // that was crossed entirely is in the list for this step alone, so it gives an enter
            // now and an exit in the next step.
            if (other && other != self.collider && (other->trigger || self.collider->trigger) &&
                (!other->body || other->body->detect) && impl.layers.Meet(self.collider, other))
                impl.AddPair(self.collider, other, true);
            return 1;  // keep sweeping: everything on the way counts
        }
    };

    // A fast thrown weapon can cross a thin trigger (or a thin bone cross its trigger) between two
    // steps; Bullet's swept motion only stops at solids, so triggers are swept here.
    void SweepTriggers() {
        for (auto& rp : bodies) {
            BodyRecord* rec = rp.get();
            RigidBody* b = rec->owner;
            // Takes in dynamic bodies in the world whose collision mode is other than Discrete.
            if (rec->kinematic || !rec->detect || !rec->inWorld || b->ccdMode_ == CollisionDetectionMode::Discrete)
                continue;
            const btTransform& end = rec->rb->getWorldTransform();
            float moved = (end.getOrigin() - rec->preStepPose.getOrigin()).length();
            // Measured at the body's origin, so turning on the spot does not count. With a
            // minHalfExtent of 0.1, a body is swept once it moves 0.05 or more in a step.
            if (moved < rec->minHalfExtent * 0.5f) continue;
            btTransform startInv = rec->preStepPose.inverse();
            for (auto& c : colliders) {
                // Bullet sweeps convex shapes only, so a concave mesh on the body is left out.
                if (c->body != rec || !c->shape || !c->shape->isConvex()) continue;
                btTransform local;
                // The collider's place relative to the body. An object of its own still stands
                // where Sync put it before the step, so it is compared with the starting pose. A
                // piece has its place in the compound, and a lone shape sits on the body's origin.
                if (c->object) local = startInv * c->object->getWorldTransform();
                else if (rec->rb->getCollisionShape() == rec->compound.get()) local = rec->compound->getChildTransform(c->childIndex);
                else local = btTransform::getIdentity();
                SweepCallback cb(*this, Proxy{rec, c.get()});
                dyn.convexSweepTest(static_cast<btConvexShape*>(c->shape.get()), rec->preStepPose * local, end * local, cb);
            }
        }
    }

    void RaiseEvents() {
        exits.clear();
        enters.clear();
        // Walks both lists side by side, which works because both are sorted by key. If the last
        // step had keys 5 and 8 and this one has 8 and 9, then 5 is an exit, 9 an enter, and 8
        // stays and raises nothing.
        size_t i = 0, j = 0;
        while (i < previous.size() || j < current.size()) {
            if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
                exits.push_back({false, static_cast<uint32_t>(i++)});
            } else if (i == previous.size() || current[j].key < previous[i].key) {
                enters.push_back({true, static_cast<uint32_t>(j++)});
            } else {
                ++i;
                ++j;
            }
        }
        // After the swap `previous` holds this step's pairs and `current` the last step's.
        previous.swap(current);
        // The indices were taken before the swap, so exits are looked up in current and enters in
        // previous. Swapping first also means that a hook which removes a collider wakes the
        // bodies touching it by this step's pairs. Exits are raised before enters.
        for (const Event& e : exits) Raise(current[e.index], false);
        for (const Event& e : enters) Raise(previous[e.index], true);
    }

    // Goes by index and reads the size again each time, because a hook may add components while
    // the loop runs. Destroyed and disabled components are passed over.
    template <class F> static void ForEachTarget(GameObject* go, F&& f) {
        auto& comps = go->Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c->IsDestroyed() && c->isActiveAndEnabled()) f(c);
        }
    }

    Vec3 VelocityOf(const ColliderRecord* c, bool enter) const {
        if (!c->body) return Vec3(0);
        // By the time an enter is raised the solver has already changed a dynamic body's velocity,
        // so the one from before the step gives the speed of the impact. For a kinematic body
        // Bullet works out the velocity during the step, so the present one is used.
        if (enter && !c->body->kinematic) return c->body->preStepVelocity;
        return FromBt(c->body->rb->getLinearVelocity());
    }

    // Describes the contact as seen from one side. An exit reports no points, as those stored with
    // the pair belong to the step before.
    void FillCollision(Collision& col, const Pair& p, ColliderRecord* mine, ColliderRecord* other, bool enter) const {
        RigidBody* otherBody = other->body ? other->body->owner : nullptr;
        col.collider = other->owner;
        col.rigidbody = otherBody;
        col.gameObject = other->owner->gameObject();
        col.transform = otherBody ? otherBody->transform() : other->owner->transform();
        col.relativeVelocity = VelocityOf(other, enter) - VelocityOf(mine, enter);
        col.contactCount = enter ? p.count : 0;
        // The stored normals point towards A. For the other side they are reversed, so each side
        // gets normals that point towards itself.
        bool flip = mine->id != p.idA;
        for (int k = 0; k < col.contactCount; ++k) {
            col.contacts[k] = {p.point[k], flip ? -p.normal[k] : p.normal[k], mine->owner, other->owner, p.separation[k]};
        }
    }

    // Runs the game's hooks; they may enable, disable or destroy anything, so each side is
    // checked again before it hears.
    void Raise(const Pair& p, bool enter) {
        for (int side = 0; side < 2; ++side) {
            // If a hook on the first side removed either collider, the second side hears nothing.
            // A collider removed between two steps ends its pairs in the same way, without an
            // exit.
            if (!Alive(p.slotA, p.idA) || !Alive(p.slotB, p.idB)) return;
            ColliderRecord* mine = At(side == 0 ? p.slotA : p.slotB);
            ColliderRecord* other = At(side == 0 ? p.slotB : p.slotA);
            GameObject* own = mine->owner->gameObject();
            GameObject* bodyObject = mine->body ? mine->body->owner->gameObject() : nullptr;
            // The hooks go to the collider's object and to that of its body. When both are the
            // same object it is listed once, so that no component is called twice.
            GameObject* targets[2] = {own, bodyObject != own ? bodyObject : nullptr};
            if (p.trigger) {
                Collider* otherCollider = other->owner;
                for (GameObject* go : targets) {
                    if (!go || !Alive(p.slotA, p.idA) || !Alive(p.slotB, p.idB)) continue;
                    ForEachTarget(go, [&](Component* c) {
                        if (!Alive(p.slotA, p.idA) || !Alive(p.slotB, p.idB)) return;
                        if (enter) c->OnTriggerEnter(otherCollider);
                        else c->OnTriggerExit(otherCollider);
                    });
                }
            } else {
                // Filled once per side and handed to all the components of that side's objects.
                Collision col;
                FillCollision(col, p, mine, other, enter);
                for (GameObject* go : targets) {
                    if (!go || !Alive(p.slotA, p.idA) || !Alive(p.slotB, p.idB)) continue;
                    ForEachTarget(go, [&](Component* c) {
                        if (!Alive(p.slotA, p.idA) || !Alive(p.slotB, p.idB)) return;
                        if (enter) c->OnCollisionEnter(col);
                        else c->OnCollisionExit(col);
                    });
                }
            }
        }
    }

    // --- queries ---

    struct Filter {
        int mask;
        bool triggers;
        bool ray;
        bool Accept(const ColliderRecord* c) const {
            int layer = c->owner->gameObject()->layer;
            // Just rays pass over this layer, whatever their mask says. Sphere overlaps find it
            // when the mask allows.
            if (ray && layer == Physics::IgnoreRaycastLayer) return false;
            if (!InMask(layer, mask)) return false;
            if (c->trigger && !triggers) return false;
            // A static collider has no detection switch; one on a body follows the body's.
            return !c->body || c->body->detect;
        }
        bool Accept(const Proxy* p) const {
            if (!p) return false;
            if (p->collider) return Accept(p->collider);
            return p->body && p->body->detect;  // its pieces are checked one by one
        }
    };

    // Gathers hits in one of two ways: with a list set each accepted hit is appended, otherwise
    // the nearest one is kept in best. Its collider stays null when nothing was hit.
    struct RayCallback : btCollisionWorld::RayResultCallback {
        const Impl& impl;
        Filter filter;
        btVector3 from, to;
        float length;
        std::vector<RaycastHit>* all = nullptr;
        RaycastHit best;

        RayCallback(const Impl& i, Filter f, const btVector3& a, const btVector3& b, float len)
            : impl(i), filter(f), from(a), to(b), length(len) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accept(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Proxy* p = ProxyOf(r.m_collisionObject);
            ColliderRecord* c = p->collider;
            int triangle = -1;
            if (!c) {
                int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
                c = impl.SolidAt(p->body, child);
                // Handing back the present fraction makes Bullet go on as if this hit had not
                // happened.
                if (!c || !filter.Accept(c)) return m_closestHitFraction;
            } else if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart >= 0 && c->owner->IsConcave()) {
                // The shape part is the sub-mesh, and the index counts within it. With sub-meshes
                // of 10 and 4 triangles, triangle 2 of part 1 becomes 10 + 2 = 12.
                if (auto* mesh = dynamic_cast<MeshCollider*>(c->owner))
                    triangle = mesh->GlobalTriangleIndex(r.m_localShapeInfo->m_shapePart,
                                                         r.m_localShapeInfo->m_triangleIndex);
            }
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            hit.point = FromBt(from.lerp(to, r.m_hitFraction));
            hit.normal = math::Normalized(FromBt(n));
            // The fraction runs from 0 at the origin to 1 at the end of the ray: 0.25 of a ray 10
            // long is a distance of 2.5.
            hit.distance = r.m_hitFraction * length;
            hit.collider = c->owner;
            hit.rigidbody = c->body ? c->body->owner : nullptr;
            hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->owner->transform();
            hit.triangleIndex = triangle;
            m_collisionObject = r.m_collisionObject;
            if (all) {
                all->push_back(hit);
                // The closest fraction is left as it is, so Bullet does not shorten the ray and
                // goes on reporting what lies behind this hit.
                return m_closestHitFraction;
            }
            // Hits need not arrive in order of distance, so each is compared with the nearest one
            // so far. Returning the smaller fraction lets Bullet skip what lies beyond it.
            if (r.m_hitFraction <= m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                best = hit;
            }
            return m_closestHitFraction;
        }
    };

    bool Ray(const Vec3& origin, const Vec3& direction, float maxDistance, int mask, QueryTriggerInteraction q,
             RaycastHit* hit, std::vector<RaycastHit>* all) {
        if (all) all->clear();
        float len = glm::length(direction);
        // Written as a negated comparison so that NaN is refused too. A direction of zero, a
        // distance of zero or less and an origin that is not finite all count as no hit.
        if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len) || !FinitePose(origin, kIdentity)) return false;
        // Brings moved transforms into Bullet first, so the ray meets the scene as it stands now
        // and not as it was after the last step.
        Sync(0);
        float reach = std::min(maxDistance, kFarRay);
        // The direction is brought to length 1, so maxDistance counts in world units: a direction
        // of (0, 0, 2) with a maxDistance of 10 ends 10 units along z, not 20.
        btVector3 from = ToBt(origin), to = ToBt(origin + direction / len * reach);
        RayCallback cb(*this, {mask, Triggers(q), true}, from, to, reach);
        cb.all = all;
        dyn.rayTest(from, to, cb);
        if (all) {
            std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
            return !all->empty();
        }
        if (!cb.best.collider) return false;
        // After a miss the caller's hit is left as it was.
        if (hit) *hit = cb.best;
        return true;
    }

    // Collide and Ignore decide for themselves; UseGlobal takes the world's setting as it is at
    // the time of the query.
    bool Triggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && self.queriesHitTriggers);
    }

    // Fills the caller's buffer with distinct colliders. One collider can give several contact
    // points, so each is first looked for among the results already written.
    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        const Impl& impl;
        Filter filter;
        Collider** results;
        int capacity;
        int count = 0;

        OverlapCallback(const Impl& i, Filter f, Collider** r, int cap) : impl(i), filter(f), results(r), capacity(cap) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Once the buffer is full, no further object is tested.
            return count < capacity && filter.Accept(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
        }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports points where the shapes are slightly apart. Only those that
            // touch or overlap count here.
            if (cp.getDistance() > 0 || count >= capacity) return 0;
            // The probe may come as either of the two objects, so the other one and its index have
            // to be picked out.
            bool probeFirst = w0->getCollisionObject() == &impl.probe;
            const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            int index = probeFirst ? index1 : index0;
            Proxy* p = ProxyOf(o);
            if (!p) return 0;
            ColliderRecord* c = p->collider ? p->collider : impl.SolidAt(p->body, index);
            if (!c || !filter.Accept(c)) return 0;
            for (int i = 0; i < count; ++i)
                if (results[i] == c->owner) return 0;
            results[count++] = c->owner;
            return 0;
        }
    };

    int OverlapSphere(const Vec3& centre, float radius, Collider** results, int capacity, int mask,
                      QueryTriggerInteraction q) {
        // The negated comparison refuses a NaN radius as well. A radius of 0 is accepted and
        // raised to 1e-4 below.
        if (!results || capacity <= 0 || !(radius >= 0) || !std::isfinite(radius) || !FinitePose(centre, kIdentity)) return 0;
        Sync(0);
        probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
        OverlapCallback cb(*this, {mask, Triggers(q), false}, results, capacity);
        dyn.contactTest(&probe, cb);
        return cb.count;
    }
};

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world) {
    // Called before Impl is made, because constructing its Bullet members already allocates
    // through Bullet.
    UseBulletPool();
    impl_ = std::make_unique<Impl>(*this);
}
// Defined in this file because the unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float dt) {
    // A step of no length does nothing, so requested moves stay pending and no hooks are raised.
    if (dt > 0) impl_->Step(dt);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    // A sleeping body gets no gravity from Sync, so without being woken it would ignore the new
    // value until something else moved it.
    for (auto& b : impl_->bodies) b->rb->activate(true);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction q) {
    return impl_->Ray(origin, direction, maxDistance, layerMask, q, hit, nullptr);
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Ray empties the vector even when it refuses its arguments, so the size is the right count in
    // that case too.
    impl_->Ray(origin, direction, maxDistance, layerMask, q, nullptr, &out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, Collider** results, int capacity, int layerMask,
                                QueryTriggerInteraction q) {
    return impl_->OverlapSphere(centre, radius, results, capacity, layerMask, q);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(0); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("Layers are numbered 0 to 31: " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    uint32_t* meets = impl_->layers.meets;
    // Both rows are written so that the matrix stays symmetric. Ignoring layers 3 and 5 clears bit
    // 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        meets[a] &= ~(1u << b);
        meets[b] &= ~(1u << a);
    } else {
        meets[a] |= 1u << b;
        meets[b] |= 1u << a;
    }
    // Contacts already worked out for pairs that no longer meet go now, not at their next change.
    btCollisionObjectArray& objects = impl_->dyn.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (btBroadphaseProxy* h = objects[i]->getBroadphaseHandle())
            impl_->dyn.getPairCache()->cleanProxyFromPairs(h, &impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // A layer outside 0 to 31 is reported as not ignored, without the error that setting it logs.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layers.meets[a] & (1u << b)) == 0;
}
PhysicsWorld::Stats PhysicsWorld::BuildStats() const { return impl_->stats; }
// RaiseEvents has moved the latest step's pairs into previous, and this counts those, triggers
// included.
int PhysicsWorld::TouchingPairCount() const { return static_cast<int>(impl_->previous.size()); }

void PhysicsWorld::AddBody(RigidBody* b) {
    if (!b->record_) impl_->AddBody(b);
}
void PhysicsWorld::PrepareBody(RigidBody* b) { impl_->PrepareBody(b); }
void PhysicsWorld::PrepareCollider(Collider* c) { impl_->PrepareCollider(c); }
// Removing parks the record for a later AddBody, while forgetting frees it for good, including one
// that is already parked. The collider functions below follow the same split.
void PhysicsWorld::RemoveBody(RigidBody* b) { impl_->RemoveBody(b, true); }
void PhysicsWorld::ForgetBody(RigidBody* b) { impl_->RemoveBody(b, false); }
void PhysicsWorld::AddCollider(Collider* c) {
    if (!c->record_) impl_->AddCollider(c);
}
void PhysicsWorld::RemoveCollider(Collider* c) { impl_->RemoveCollider(c, true); }
void PhysicsWorld::ForgetCollider(Collider* c) { impl_->RemoveCollider(c, false); }
void PhysicsWorld::RefreshBody(RigidBody* b) { impl_->RefreshBody(b); }

void PhysicsWorld::RefreshMass(RigidBody* b) {
    BodyRecord* rec = b->record_;
    if (!rec) return;
    // The rebuild already applies the present mass and drag and notes them, so for a body that was
    // dirty the comparison below finds nothing left to do.
    if (rec->shapeDirty) impl_->FlushTopology();  // its mass spreads over shapes it does not have yet
    if (!rec->kinematic &&
        (b->mass != rec->builtMass || b->drag != rec->builtDrag || b->angularDrag != rec->builtAngularDrag))
        impl_->UpdateMass(rec);
}

void PhysicsWorld::AddJoint(Joint* j) {
    if (j->registered_) return;
    // The flag keeps a joint from being listed twice. Its constraint is not made here but by
    // BuildJoints in the next sync, when both bodies may be registered.
    j->registered_ = true;
    j->physics_ = this;
    impl_->joints.push_back(j);
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    if (!j->registered_) return;
    // The constraint is destroyed while the joint still belongs to this world, since it has to be
    // taken out of the Bullet world before it is deleted.
    impl_->DestroyConstraint(j);
    std::erase(impl_->joints, j);
    j->registered_ = false;
    j->physics_ = nullptr;
}

}  // namespace isle
