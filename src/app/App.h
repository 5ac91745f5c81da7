#pragma once
// The game program: reads the command line, picks the scene, runs its frames in a window or
// headless, echoes the console and saves the settings at exit.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace isle {

class SceneRegistry;
class World;

// Scenes a test or a benchmark adds to the built-in ones (a stand-in loading screen, say).
using ExtraScenes = std::function<void(SceneRegistry&)>;

// One run of the game, stepped a frame at a time by whoever owns the loop: the desktop's own
// `while`, or the browser's animation-frame callback.
class GameSession {
public:
    // Reads the command line and starts the scene. Returns null when the game does not run
    // (a bad command line, --help, no window); `status` then holds the exit status.
    static std::unique_ptr<GameSession> Start(std::span<const std::string_view> args, std::ostream& out,
                                              std::ostream& err, int& status, const ExtraScenes& extraScenes = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame: input, the world's step, pictures, presenting. False once the run is over
    // (call no more frames then).
    bool Frame();
    // Ends the run: the closing line, the settings saved. Returns the exit status; safe to call twice.
    int Finish();

    // The running scene. A scene load asked for by the running world is served after each frame:
    // the next world is prepared over several frames while this one goes on, then takes its place.
    World& CurrentWorld();
    const std::string& CurrentScene() const;
    bool LoadingScene() const;  // a load is being prepared or waits to be let in
    bool FreeingOldScenes() const;  // a replaced scene's memory is still being given back
    int64_t Switches() const;   // scenes that have taken another's place

    struct State;

private:
    explicit GameSession(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

// `args` excludes the program name. Returns the exit status (kExitStatuses): 0 done; 1 could not start
// (no window), could not save the settings or stalled; 2 a bad command line or an unknown scene.
int RunGame(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace isle
