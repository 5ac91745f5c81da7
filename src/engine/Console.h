#pragma once
// The world's console: messages, warnings and errors, kept for tests and echoed by the app.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

// Debug lines are what a developer follows while working on the game (counts, the moments a routine
// passes): a console keeps them only when asked; the game's own console does not.
enum class LogLevel { Message, Warning, Error, Debug };

struct LogEntry {
    LogLevel level;
    std::string text;
    int64_t frame;
};

class Console {
public:
    void Write(LogLevel level, std::string_view text, int64_t frame);
    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;  // some entry is exactly this text
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }
    // Called for every entry; the app prints them.
    std::function<void(const LogEntry&)> echo;
    // Kept entries beyond this are dropped from the front, so a long run does not grow forever.
    size_t capacity = 10000;
    // Whether debug lines are kept (and echoed); otherwise they cost nothing.
    bool keepDebug = false;

private:
    std::vector<LogEntry> entries_;
};

// Writes to the current world's console.
struct Debug {
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogDebug(std::string_view text);
    // Whether the current console keeps debug lines: a line put together for one is made only then.
    static bool DebugWanted();
};

}  // namespace isle
