#pragma once
// Which way a level clock runs.

namespace isle {

enum class TimerOption { TO = 0, FROM = 1 };

}  // namespace isle
