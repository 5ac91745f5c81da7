#pragma once
// The game program: reads the command line, picks the scene, runs its frames in a window or
// headless, echoes the console and saves the settings at exit.

#include <ostream>
#include <span>
#include <string_view>

namespace isle {

// `args` excludes the program name. Returns the exit status: 0 done, 1 could not start (no window),
// 2 a bad command line or an unknown scene.
int RunGame(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace isle
