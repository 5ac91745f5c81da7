#pragma once
// Ready-made, inactive copies of the objects that come and go during play. A copy is free while it
// is not active in the hierarchy; the caller activates and places it, and hands it back when done.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "game/core/ObjectPoolItem.h"
#include "game/core/SearchPoolTag.h"

namespace isle {

class ObjectPooler : public Component {
public:
    // The pool of the current scene, set at creation.
    static Ref<ObjectPooler> SharedInstance;

    Ref<Transform> parentPooledObj;
    std::vector<ObjectPoolItem> itemsToPool;
    std::vector<Ref<GameObject>> pooledObjects;  // every copy made, in creation order, in use or free
    std::vector<Ref<GameObject>> pooledEnemies;  // destroyed at the next DisableAll

    void Awake() override;

    GameObject* GetPooledObjectByTag(std::string_view tag);
    GameObject* GetPooledObjectByName(std::string_view tag);
    void ReturnToPool(GameObject* go);
    void DisableAll();
    void AddEnemy(GameObject* enem);
    bool AnyActiveWithTag(std::string_view tag) const;

    // Name comparison of the pool: every "(Clone)" is ignored; two absent names match.
    static bool StringsMatch(std::optional<std::string_view> string1, std::optional<std::string_view> string2);

private:
    GameObject* MakeCopy(const ObjectPoolItem& item);
    bool FillStep();  // one more copy of the rows; true once every row has its amount

    size_t fillRow_ = 0;
    int fillCopy_ = 0;
};

}  // namespace isle
