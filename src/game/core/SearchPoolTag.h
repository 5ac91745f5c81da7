#pragma once

namespace isle {

// How a caller names the template it wants from the pool.
enum class SearchPoolTag { Tag = 0, Name = 1 };

}  // namespace isle
