/*
 * Turns the command line's words into an AppOptions, writes the help text and works out the
 * default folder for the saved settings. One table of rows drives both parsing and help, so an
 * option added there is recognised and listed together. ParseCommandLine finds the row for each
 * argument, settles where its value comes from and hands it to the row's handler, which checks it
 * and stores it in the options. The first error message ends the parse and is returned beside the
 * options gathered so far.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "content/autoplay/Skill.h"

namespace isle {

namespace {

// A handler returns an error message, or nothing when the value was taken.
using Apply = std::function<std::optional<std::string>(AppOptions&, std::string_view value)>;

// One option: how it is spelled, how the help shows it and what it does. The parser decides from
// `valueName` alone whether to look for a value, so a row that takes one must name it.
struct OptionRow {
    std::string_view name;
    std::string_view valueName;  // empty: a switch without a value
    std::string_view help;
    // For a switch this is called with an empty value, which the switch handlers ignore.
    Apply apply;
};

// Reads the whole text as a decimal number of type T, or gives nothing. T sets the upper limit:
// 3000000000 is refused as an int but taken as an int64_t.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    // std::from_chars would accept a leading minus for signed types, so signs are refused up front
    // and every T follows the same rule. An accepted number is therefore never negative, though it
    // may be 0, which callers needing at least 1 test for themselves.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `ec` catches text without leading digits and values too large for T; the end check catches
    // leftovers, so "12x" fails instead of passing as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '\'').append(s).append(1, '\'');
    return out;
}

// Both bounds are inclusive and apply to width and height separately; the error message of
// --window prints them from here.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// The table is built on the first call and never changes afterwards, so pointers to its rows stay
// valid for the rest of the program. Row order is the order of the help text. A repeated option
// simply runs its handler again: the later value replaces the earlier one, except for
// --screenshot-at, which collects.
const std::vector<OptionRow>& Options() {
    static const std::vector<OptionRow> options = {
        {"--scene", "NAME", "the scene to play (default: the game)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return "--scene needs a scene name";
             o.scene = v;
             return std::nullopt;
         }},
        {"--headless", "", "run the frames without a window",
         [](AppOptions& o, std::string_view) -> std::optional<std::string> {
             o.headless = true;
             return std::nullopt;
         }},
        {"--frames", "N", "stop after N frames (N >= 1)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             auto n = ParseNumber<int64_t>(v);
             if (!n || *n < 1) return "--frames needs a whole number of at least 1, not " + Quote(v);
             o.frames = *n;
             return std::nullopt;
         }},
        {"--seed", "N", "seed of the random numbers (default 1)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             auto n = ParseNumber<uint64_t>(v);
             if (!n) return "--seed needs a whole number of 0 or more, not " + Quote(v);
             o.seed = *n;
             return std::nullopt;
         }},
        {"--data-dir", "DIR", "folder of the saved settings (default: $XDG_DATA_HOME/isle-rush)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return "--data-dir needs a folder";
             o.dataDir = std::filesystem::path(v);
             return std::nullopt;
         }},
        {"--window", "WxH", "window size in pixels (default 540x1170)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             // Splits at the first lowercase x: "540x1170" gives 540 and 1170. With no x both
             // numbers stay unset, and "540x1170x2" fails because "1170x2" is not a number.
             auto x = v.find('x');
             std::optional<int> w, h;
             if (x != std::string_view::npos) {
                 w = ParseNumber<int>(v.substr(0, x));
                 h = ParseNumber<int>(v.substr(x + 1));
             }
             if (!w || !h) return "--window needs a size like 540x1170, not " + Quote(v);
             if (*w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide || *h > kMaxWindowSide)
                 return "--window sides must be between " + std::to_string(kMinWindowSide) + " and " +
                        std::to_string(kMaxWindowSide) + " pixels, not " + Quote(v);
             o.windowWidth = *w;
             o.windowHeight = *h;
             return std::nullopt;
         }},
        {"--screenshot", "FILE", "write a PNG of the last frame (needs a window)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return "--screenshot needs a file name";
             o.screenshot = std::filesystem::path(v);
             return std::nullopt;
         }},
        {"--screenshot-at", "WHEN:FILE", "write a PNG at frame WHEN, or at a moment of the scene (the race's: start, aim, boss, won, lost, pause, sky, card; the bomb drive's: start, drive, bomb, split, won, lost, pause, sky, card, split coming from its second level (--levels 2 or more); the tube race's: start, stack, won, lost, pause, sky, card; the crowd run's: start, crowds, won, lost, pause, sky, card; a card is the level card before the next level or a retry (--levels 2 or more); the menu's: menu, loading, settings, looks); repeatable",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             // The first colon separates the two parts, so the file name may itself contain
             // colons. Both parts must be non-empty.
             auto colon = v.find(':');
             if (colon == std::string_view::npos || colon == 0 || colon + 1 == v.size())
                 return "--screenshot-at needs WHEN:FILE, like 120:start.png or won:won.png, not " + Quote(v);
             ScreenshotAt shot;
             std::string_view when = v.substr(0, colon);
             // A number is tried first. "0" fails the test for at least 1 and then the
             // letters-and-hyphens test too, so it ends in the error below rather than being taken
             // for a moment's name.
             if (auto n = ParseNumber<int64_t>(when); n && *n >= 1) {
                 shot.frame = *n;
             } else if (!when.empty() && when.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string_view::npos) {
                 shot.moment = when;  // checked against the scene's moments once the scene is known
             } else {
                 return "--screenshot-at needs a frame of at least 1 or a moment's name, not " + Quote(when);
             }
             shot.file = std::filesystem::path(v.substr(colon + 1));
             o.screenshotsAt.push_back(std::move(shot));
             return std::nullopt;
         }},
        {"--autoplay", "", "the game plays itself, through the pointer as a person would",
         [](AppOptions& o, std::string_view) -> std::optional<std::string> {
             o.autoplay = true;
             return std::nullopt;
         }},
        {"--autoplay-skill", "NAME", "how well --autoplay plays: expert (default), casual, novice, or idle (taps buttons only)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             if (!autoplay::FindSkillProfile(v))
                 return "--autoplay-skill needs one of " + autoplay::SkillNames() + ", not " + Quote(v);
             o.autoplaySkill = v;
             // Records that a skill was named, which the skill alone can't show when the name
             // given is the default one.
             o.autoplaySkillAsked = true;
             return std::nullopt;
         }},
        {"--level", "N", "start at level N (N >= 1) instead of the level reached",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             auto n = ParseNumber<int>(v);
             if (!n || *n < 1) return "--level needs a whole number of at least 1, not " + Quote(v);
             o.startLevel = *n;
             return std::nullopt;
         }},
        {"--levels", "N", "stop once N levels have ended (N >= 1)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             auto n = ParseNumber<int>(v);
             if (!n || *n < 1) return "--levels needs a whole number of at least 1, not " + Quote(v);
             o.levels = *n;
             return std::nullopt;
         }},
        {"--modes", "LIST", "with --autoplay from the menu: play these modes one after another, back to the menu between them (all, or names separated by commas: ThrowRace,TubeRun,BombDrive,CrowdRun); each plays --levels levels (default 1)",
         [](AppOptions& o, std::string_view v) -> std::optional<std::string> {
             // Names are gathered in a local list and moved into the options only after every
             // check, so a refused list leaves the options untouched. The names themselves are not
             // compared with the known modes here.
             std::vector<std::string> modes;
             size_t from = 0;
             for (;;) {
                 size_t comma = v.find(',', from);
                 std::string_view name = v.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
                 // Catches an empty value, a doubled comma and a trailing one: after "TubeRun,"
                 // `from` equals the length, where substr still validly returns an empty piece.
                 if (name.empty()) return "--modes needs all or mode names separated by commas, not " + Quote(v);
                 modes.emplace_back(name);
                 if (comma == std::string_view::npos) break;
                 from = comma + 1;
             }
             // "all" passes through as an ordinary single entry; only mixing it with other
             // entries, or repeating it, is refused.
             if (modes.size() > 1 && std::find(modes.begin(), modes.end(), "all") != modes.end())
                 return "--modes takes all on its own, not " + Quote(v);
             o.modes = std::move(modes);
             return std::nullopt;
         }},
        {"--log-events", "", "print every game event, every ended level and every scene switch, one line each",
         [](AppOptions& o, std::string_view) -> std::optional<std::string> {
             o.logEvents = true;
             return std::nullopt;
         }},
        {"--mute", "", "no sound (headless runs are always silent)",
         [](AppOptions& o, std::string_view) -> std::optional<std::string> {
             o.mute = true;
             return std::nullopt;
         }},
        {"--help", "", "show this help",
         [](AppOptions& o, std::string_view) -> std::optional<std::string> {
             o.help = true;
             return std::nullopt;
         }},
    };
    return options;
}

// Matches the full name only, so --level and --levels can't be confused and abbreviations are
// unknown options. Returns null when no row fits.
const OptionRow* FindOption(std::string_view name) {
    for (auto& o : Options())
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

// Reads the arguments from left to right. --help only sets its flag, so the arguments after it are
// still parsed and can still produce an error.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine out;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with two dashes are split, and at the first equals sign:
        // "--scene=a=b" gives the name --scene and the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (name == "-h") name = "--help";
        const OptionRow* row = FindOption(name);
        if (!row) {
            out.error = arg.starts_with("-") ? "unknown option " + Quote(name) + " (try --help)"
                                             : "unexpected argument " + Quote(arg) + " (try --help)";
            return out;
        }
        std::string_view value;
        if (row->valueName.empty()) {
            // Tests whether an equals sign was present, not whether text followed it, so "--mute="
            // is refused as well.
            if (inlineValue) {
                out.error = std::string(row->name) + " takes no value";
                return out;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Advancing `i` consumes the next argument as the value, so the loop doesn't read it
            // again as an option. It is taken even if it begins with a dash.
            value = args[++i];
        } else {
            out.error = std::string(row->name) + " needs a value (" + std::string(row->valueName) + ")";
            return out;
        }
        if (auto error = row->apply(out.options, value)) {
            out.error = std::move(error);
            return out;
        }
    }
    return out;
}

std::string UsageText(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [options]\n\nOptions:\n";
    for (auto& o : Options()) {
        std::string left(2, ' ');
        left.append(o.name);
        if (!o.valueName.empty()) left.append(1, ' ').append(o.valueName);
        // Help starts at column 22. "  --scene NAME" has 14 characters and is padded with 8
        // spaces; "  --autoplay-skill NAME" has 23, so it gets two spaces and its help starts
        // further right.
        if (left.size() < 22) left.resize(22, ' ');
        else left += "  ";
        text += left + std::string(o.help) + "\n";
    }
    text += "\n" + std::string(kExitStatuses) + "\n";
    return text;
}

// The caller passes in the two environment values; null and empty both count as unset. With a home
// of /home/me the result is /home/me/.local/share/isle-rush.
std::filesystem::path DefaultDataDir(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) return std::filesystem::path(xdgDataHome) / "isle-rush";
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "isle-rush";
    // With neither value usable, the folder is relative and so depends on the directory the
    // program is started from.
    return std::filesystem::path("isle-rush-data");
}

}  // namespace isle
