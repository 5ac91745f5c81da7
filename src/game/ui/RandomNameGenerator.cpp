/*
 * Joins syllables drawn at random and independently, so one can come up twice in a name, and
 * capitalises the start of each part.
 */
#include "game/ui/RandomNameGenerator.h"

#include <cctype>

#include "engine/Console.h"
#include "engine/Random.h"

namespace isle {
namespace {

template <size_t N>
std::string Draw(const std::array<const char*, N>& syllables, int count) {
    std::string out;
    // Range leaves out its upper bound, so N itself is never an index.
    for (int i = 0; i < count; ++i) out += syllables[static_cast<size_t>(Random::Range(0, static_cast<int>(N)))];
    // Only the first letter changes: "zak" and "Boss" give "ZakBoss".
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

std::string RandomNameGenerator::CreateFirstName() { return Draw(firstNameSyllables, 2); }

std::string RandomNameGenerator::CreateNewName() {
    const int firstCount = Random::Range(2, 4);
    std::string first = Draw(firstNameSyllables, firstCount);
    const int lastCount = Random::Range(1, 3);
    std::string last = Draw(lastNameSyllables, lastCount);
    if (Debug::DebugWanted()) Debug::LogDebug("First: " + first);
    if (Debug::DebugWanted()) Debug::LogDebug("Last: " + last);
    return first + " " + last;
}

}  // namespace isle
