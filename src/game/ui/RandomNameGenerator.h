#pragma once
// Names for the computer-controlled competitors, built from syllables.

#include <array>
#include <string>

namespace isle {

class RandomNameGenerator {
public:
    RandomNameGenerator() = delete;

    // "an" and "lin" stand twice, so they come up twice as often.
    static constexpr std::array<const char*, 20> firstNameSyllables{
        "mel", "fay", "che", "bra", "car", "rash", "izen", "co", "an", "dil",
        "lin", "bry", "an",  "lin", "jin", "es",   "jay",  "huso", "dad", "bad"};
    static constexpr std::array<const char*, 14> lastNameSyllables{
        "malo", "zak", "abo", "wonk", "web", "ber", "jor", "dan", "poz", "zon", "Evil", "Boss", "Wink", "Zuck"};

    // Two first-name syllables, capitalised: "jay" + "co" gives "Jayco".
    static std::string CreateFirstName();
    // Two or three first-name syllables, a space, one or two last-name syllables; logs both parts.
    static std::string CreateNewName();
};

}  // namespace isle
