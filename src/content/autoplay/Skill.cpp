#include "content/autoplay/Skill.h"

#include <cmath>

namespace isle::autoplay {

namespace {

// A casual player's finger lands within about a thumb's width of what they mean, looks for about
// a second and picks the wrong enemy one throw in eight; a novice is twice as far off and slower.
constexpr SkillProfile kSkills[] = {
    {"expert", 0.f, 0.f, 0.f, 0.f, 1.f},
    {"casual", 0.022f, 0.9f, 0.3f, 0.12f, 1.5f},
    {"novice", 0.045f, 1.5f, 0.5f, 0.25f, 2.f},
    {"idle", 0.f, 0.f, 0.f, 0.f, 1.f, false},
};

}  // namespace

const SkillProfile* FindSkillProfile(std::string_view name) {
    for (const SkillProfile& s : kSkills)
        if (s.name == name) return &s;
    return nullptr;
}

std::string SkillNames() {
    std::string out;
    for (const SkillProfile& s : kSkills) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

AutoplaySkill::AutoplaySkill(World& world) : WorldSystem(world), profile_(kSkills[0]) {}

void AutoplaySkill::Use(std::string_view name, uint64_t runSeed) {
    if (const SkillProfile* p = FindSkillProfile(name)) profile_ = *p;
    // Its own sequence, so that how the autoplay plays never changes what the level deals.
    random_.Seed(runSeed ^ 0x5ca1ab1e5eedULL);
}

Vec2 AutoplaySkill::AimScatter(float screenHeight) {
    if (profile_.aimSpread <= 0) return {0, 0};
    // Box-Muller: a round scatter, denser near the aim, as a finger's is.
    float u1 = std::fmax(random_.Value(), 1e-6f), u2 = random_.Value();
    float r = std::sqrt(-2.f * std::log(u1)) * profile_.aimSpread * screenHeight;
    return {r * std::cos(6.2831853f * u2), r * std::sin(6.2831853f * u2)};
}

float AutoplaySkill::ReactionTime() {
    if (profile_.reaction <= 0) return 0;
    return std::fmax(0.f, profile_.reaction + random_.Range(-profile_.reactionJitter, profile_.reactionJitter));
}

bool AutoplaySkill::ChoosesWrong() { return profile_.wrongChoice > 0 && random_.Value() < profile_.wrongChoice; }

int AutoplaySkill::Pick(int count) { return random_.Range(0, count); }

float Slowness(const World& world) {
    const AutoplaySkill* skill = world.FindSystem<AutoplaySkill>();
    return skill ? skill->profile().slowness : 1.f;
}

}  // namespace isle::autoplay
