/*
 * Stores log entries in memory and passes each stored one to echo, if set. The Debug functions
 * find the current world's console and stamp its frame count, and without a world the line is
 * dropped.
 */
#include "engine/Console.h"

#include <algorithm>

#include "engine/World.h"

namespace isle {

void Console::Write(LogLevel level, std::string_view text, int64_t frame) {
    if (level == LogLevel::Debug && !keepDebug) return;
    // Dropping the older half at once, 5000 of 10000, spares shifting the whole list on every
    // write. A capacity of 0 means no limit.
    if (entries_.size() >= capacity && capacity > 0) entries_.erase(entries_.begin(), entries_.begin() + capacity / 2);
    entries_.push_back({level, std::string(text), frame});
    if (echo) echo(entries_.back());
}

bool Console::Contains(std::string_view text) const { return Count(text) > 0; }

int Console::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.text == text; }));
}

namespace {
void Write(LogLevel level, std::string_view text) {
    if (World* w = World::Current()) w->console().Write(level, text, w->time().frameCount);
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Message, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::LogDebug(std::string_view text) { Write(LogLevel::Debug, text); }
bool Debug::DebugWanted() {
    World* w = World::Current();
    return w && w->console().keepDebug;
}

}  // namespace isle
