/*
 * Keeps copies of the templates in itemsToPool, lends them out and takes them back. The filling
 * queued at creation adds one copy a step; after that the lookups scan pooledObjects in creation
 * order for a free copy and grow the list only from rows that may expand. Nothing marks a copy as
 * lent: until the caller activates it, the next matching lookup returns the same one.
 */
#include "game/core/ObjectPooler.h"

#include <algorithm>
#include <string>

#include "engine/World.h"

namespace isle {

Ref<ObjectPooler> ObjectPooler::SharedInstance;

namespace {
// Walks both names side by side, stepping over every "(Clone)", so a lookup allocates nothing.
bool EqualWithoutClone(std::string_view a, std::string_view b) {
    static constexpr std::string_view kClone = "(Clone)";
    size_t i = 0, j = 0;
    for (;;) {
        while (a.substr(i, kClone.size()) == kClone) i += kClone.size();
        while (b.substr(j, kClone.size()) == kClone) j += kClone.size();
        // Both names must end together once their trailing "(Clone)" parts are skipped:
        // "Axe(Clone)" and "Axe" match, "Axe" and "Axes" do not.
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}
bool IsFree(const Ref<GameObject>& o) { return o && !o->activeInHierarchy(); }
}  // namespace

bool ObjectPooler::StringsMatch(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    if (!a || !b) return !a && !b;
    return EqualWithoutClone(*a, *b);
}

void ObjectPooler::Awake() {
    SharedInstance = this;
    pooledObjects.clear();
    fillRow_ = 0;
    fillCopy_ = 0;
    // Negative amounts count as zero, in step with FillStep, which makes nothing for them.
    int copies = 0;
    for (const ObjectPoolItem& item : itemsToPool) copies += std::max(0, item.amountToPool);
    // Row by row, copy by copy: all of them now, or a few a frame while a loading screen shows.
    world().AddBuildWork(copies, [pool = Ref<ObjectPooler>(this)] { return !pool || pool->FillStep(); });
}

// The cursor lives in fillRow_ and fillCopy_, so each call resumes where the last stopped. Amounts
// 2, 0, 1 take three calls that return false, then one that returns true. A row without a template
// still uses up its steps.
bool ObjectPooler::FillStep() {
    for (; fillRow_ < itemsToPool.size(); ++fillRow_, fillCopy_ = 0) {
        const ObjectPoolItem& item = itemsToPool[fillRow_];
        if (fillCopy_ >= item.amountToPool) continue;
        ++fillCopy_;
        MakeCopy(item);
        return false;
    }
    return true;
}

GameObject* ObjectPooler::MakeCopy(const ObjectPoolItem& item) {
    if (!item.objectToPool) return nullptr;
    GameObject* copy = world().Instantiate(*item.objectToPool, parentPooledObj.Get());
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

GameObject* ObjectPooler::GetPooledObjectByTag(std::string_view tag) {
    for (const Ref<GameObject>& o : pooledObjects)
        if (IsFree(o) && o->tag == tag) return o.Get();
    // Growth by tag makes a single copy, whatever the row's amount.
    for (const ObjectPoolItem& item : itemsToPool)
        if (item.objectToPool && item.objectToPool->Tag() == tag && item.shouldExpand) return MakeCopy(item);
    return nullptr;
}

GameObject* ObjectPooler::GetPooledObjectByName(std::string_view tag) {
    for (const Ref<GameObject>& o : pooledObjects)
        if (IsFree(o) && StringsMatch(o->name, tag)) return o.Get();
    for (const ObjectPoolItem& item : itemsToPool) {
        if (!item.objectToPool || !StringsMatch(item.objectToPool->Name(), tag) || !item.shouldExpand) continue;
        // The first expandable row with this name settles the search, even when its amount yields
        // no copy.
        if (item.amountToPool < 1) return nullptr;
        // With an amount of 5, the fifth new copy is returned and the other four stay free for
        // later lookups.
        GameObject* last = nullptr;
        for (int i = 0; i < item.amountToPool; ++i) last = MakeCopy(item);
        return last;
    }
    return nullptr;
}

// The first row whose name matches decides between keeping and destroying; an object that matches
// no row is destroyed too.
void ObjectPooler::ReturnToPool(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    for (const ObjectPoolItem& item : itemsToPool) {
        if (!item.objectToPool || !StringsMatch(item.objectToPool->Name(), go->name)) continue;
        if (item.deactivateOnReturn) {
            go->transform()->SetParent(parentPooledObj.Get());
            go->SetActive(false);
            return;
        }
        break;
    }
    std::erase_if(pooledObjects, [go](const Ref<GameObject>& o) { return o.Get() == go; });
    world().Destroy(go);
}

// Walks a snapshot because ReturnToPool may erase from pooledObjects, which would invalidate a
// loop over the list itself.
void ObjectPooler::DisableAll() {
    // Only the entries present when the walk began; removals do not skip the next one.
    std::vector<Ref<GameObject>> visit = pooledObjects;
    for (const Ref<GameObject>& entry : visit) {
        if (!entry) {
            std::erase_if(pooledObjects, [](const Ref<GameObject>& o) { return !o; });
            continue;
        }
        ReturnToPool(entry.Get());
    }
    for (const Ref<GameObject>& e : pooledEnemies)
        if (e) world().Destroy(e.Get());
    pooledEnemies.clear();
}

void ObjectPooler::AddEnemy(GameObject* enem) { pooledEnemies.emplace_back(enem); }

bool ObjectPooler::AnyActiveWithTag(std::string_view tag) const {
    return std::any_of(pooledObjects.begin(), pooledObjects.end(),
                       [&](const Ref<GameObject>& o) { return o && o->activeInHierarchy() && o->tag == tag; });
}

}  // namespace isle
