#pragma once
// Every game event name, in one place. Code raises and tests names through GameEventId, whose
// constructor from a literal runs while compiling and accepts only a name of this list, so a
// misspelt name stops the build instead of going unheard. Code under src/ uses the constants
// below; a new event is one line in the list and one constant.

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The name of a game event, one of the vocabulary above, held as its place in the list: two
// names compare as two small numbers.
class GameEventId {
public:
    // From a literal, checked while compiling: an unknown name is a build error here.
    consteval GameEventId(const char* name) : index_(Lookup(name)) {}

    // From a text known only at run time (a designer's setting); none when the text names no event.
    static constexpr std::optional<GameEventId> FromText(std::string_view text) {
        for (size_t i = 0; i < std::size(events::kVocabulary); ++i)
            if (events::kVocabulary[i] == text) return GameEventId(static_cast<uint8_t>(i), 0);
        return std::nullopt;
    }

    constexpr std::string_view view() const { return events::kVocabulary[index_]; }
    constexpr operator std::string_view() const { return view(); }
    constexpr uint8_t index() const { return index_; }
    friend constexpr bool operator==(GameEventId a, GameEventId b) { return a.index_ == b.index_; }

private:
    constexpr GameEventId(uint8_t index, int) : index_(index) {}
    static consteval uint8_t Lookup(std::string_view name) {
        for (size_t i = 0; i < std::size(events::kVocabulary); ++i)
            if (events::kVocabulary[i] == name) return static_cast<uint8_t>(i);
        throw "not a game event name: add it to the vocabulary in framework/GameEventNames.h";
    }
    uint8_t index_;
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
