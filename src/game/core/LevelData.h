#pragma once
// The designer's level table records: one level, its section templates and the colour sets.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace isle {

class SetColor;

// One section template; its tag and name select the copy taken from the pool.
struct SectionEnviroment {
    PrefabRef sectionTemplate;
};

// One colour set a level can be tinted with. The wall colour is kept for the designers but unused.
struct SectionColors {
    Color fogColor = Color::White();
    Color WallColor = Color::White();
    Color GroundColor = Color::White();
};

struct LevelData {
    Ref<Transform> Enviroment;  // sections are placed under it
    Ref<Transform> Castle;      // may be absent
    int PointsToSolve = 0;
    bool randomCreation = false;
    int numOfSections = 0;
    std::vector<SectionEnviroment> sectionEnviroments;

    Ref<SetColor> WaterColor;  // may be absent
    Color GroundColor = Color::White();
    bool UseGroundColor = false;
};

}  // namespace isle
