#pragma once
// The game's command line: a table of options, parsed into AppOptions with a clear message for
// anything it cannot use.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

// A picture to take during the run: at a frame number, or at a named moment of the scene.
struct ScreenshotAt {
    int64_t frame = 0;   // 0: at the moment instead
    std::string moment;  // empty: at the frame
    std::filesystem::path file;
};

struct AppOptions {
    std::string scene;  // empty: the default scene
    bool headless = false;
    int64_t frames = 0;  // 0: until the window closes or the game quits
    uint64_t seed = 1;
    std::filesystem::path dataDir;  // empty: DefaultDataDir()
    int windowWidth = 540;
    int windowHeight = 1170;
    std::filesystem::path screenshot;  // empty: none
    std::vector<ScreenshotAt> screenshotsAt;
    bool autoplay = false;  // the game plays itself through the pointer
    std::string autoplaySkill = "expert";  // how well it plays itself
    bool autoplaySkillAsked = false;        // --autoplay-skill given (it needs --autoplay)
    int startLevel = 0;     // 0: the level reached; otherwise start at this level (1-based)
    int levels = 0;         // 0: no limit; otherwise stop once that many levels have ended
    // The modes a run through the front door plays, in order ({"all"}: every one); empty: none given.
    std::vector<std::string> modes;
    bool logEvents = false;
    bool mute = false;  // no sound device is opened
    bool help = false;
};

struct ParsedCommandLine {
    AppOptions options;
    // Set when the arguments cannot be used; the program prints it and exits with status 2.
    std::optional<std::string> error;
};

// `args` excludes the program name. Both "--flag value" and "--flag=value" are read.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The exit statuses, as --help and the README state them.
inline constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 could not start, could not save the settings, stalled, or did not write a picture asked for; 2 a bad command line.";

// The option list printed by --help, and the exit statuses.
std::string UsageText(std::string_view program);

// $XDG_DATA_HOME/isle-rush, else $HOME/.local/share/isle-rush, else ./isle-rush-data.
std::filesystem::path DefaultDataDir(const char* xdgDataHome, const char* home);

}  // namespace isle
