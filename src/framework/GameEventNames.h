#pragma once
// Every game event name, in one place. Code raises and tests names through GameEventId, whose
// constructor from a literal runs while compiling and accepts only a name of this list, so a
// misspelt name stops the build instead of going unheard. Code under src/ uses the constants
// below; a new event is one line in the list and one constant.

#include <optional>
#include <string_view>

namespace isle {

namespace events {
inline constexpr std::string_view kVocabulary[] = {
    "SectionPrepare", "SectionStart", "SectionCompleted", "GameOver",     "LASTHOLE",   "SECTIONDONE",
    "CHECKPOS",       "RAGDOLLDOWN",  "PointUser",        "3PointUser",   "PointEnemy", "FEVERUPDATE",
    "CASTLECAM",      "BOSSFIGHT",    "BossScore",        "RESETCAM",     "SectionCreated", "CROWN",
    "TRIGGERTIMER",   "ELEMINATE",    "ADDTUBE",          "LostTube",     "BOOST",      "CROSSEDLINE",
    "TargetPos",      "PREPAREBOMB",  "RELEASEBOMB",
};
}  // namespace events

// The name of a game event, one of the vocabulary above.
class GameEventId {
public:
    // From a literal, checked while compiling: an unknown name is a build error here.
    consteval GameEventId(const char* name) : name_(Lookup(name)) {}

    // From a text known only at run time (a designer's setting); none when the text names no event.
    static constexpr std::optional<GameEventId> FromText(std::string_view text) {
        for (std::string_view known : events::kVocabulary)
            if (known == text) return GameEventId(known, 0);
        return std::nullopt;
    }

    constexpr std::string_view view() const { return name_; }
    constexpr operator std::string_view() const { return name_; }
    friend constexpr bool operator==(GameEventId a, GameEventId b) { return a.name_ == b.name_; }

private:
    constexpr GameEventId(std::string_view known, int) : name_(known) {}
    static consteval std::string_view Lookup(std::string_view name) {
        for (std::string_view known : events::kVocabulary)
            if (known == name) return known;
        throw "not a game event name: add it to the vocabulary in framework/GameEventNames.h";
    }
    std::string_view name_;
};

namespace events {
inline constexpr GameEventId SectionPrepare = "SectionPrepare";
inline constexpr GameEventId SectionStart = "SectionStart";
inline constexpr GameEventId SectionCompleted = "SectionCompleted";
inline constexpr GameEventId GameOver = "GameOver";
inline constexpr GameEventId LASTHOLE = "LASTHOLE";
inline constexpr GameEventId SECTIONDONE = "SECTIONDONE";
inline constexpr GameEventId CHECKPOS = "CHECKPOS";
inline constexpr GameEventId RAGDOLLDOWN = "RAGDOLLDOWN";
inline constexpr GameEventId PointUser = "PointUser";
inline constexpr GameEventId ThreePointUser = "3PointUser";
inline constexpr GameEventId PointEnemy = "PointEnemy";
inline constexpr GameEventId FEVERUPDATE = "FEVERUPDATE";
inline constexpr GameEventId CASTLECAM = "CASTLECAM";
inline constexpr GameEventId BOSSFIGHT = "BOSSFIGHT";
inline constexpr GameEventId BossScore = "BossScore";
inline constexpr GameEventId RESETCAM = "RESETCAM";
inline constexpr GameEventId SectionCreated = "SectionCreated";
inline constexpr GameEventId CROWN = "CROWN";
inline constexpr GameEventId TRIGGERTIMER = "TRIGGERTIMER";
inline constexpr GameEventId ELEMINATE = "ELEMINATE";
inline constexpr GameEventId ADDTUBE = "ADDTUBE";
inline constexpr GameEventId LostTube = "LostTube";
inline constexpr GameEventId BOOST = "BOOST";
inline constexpr GameEventId CROSSEDLINE = "CROSSEDLINE";
inline constexpr GameEventId TargetPos = "TargetPos";
inline constexpr GameEventId PREPAREBOMB = "PREPAREBOMB";
inline constexpr GameEventId RELEASEBOMB = "RELEASEBOMB";
}  // namespace events

}  // namespace isle
