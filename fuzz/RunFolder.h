#pragma once
// A folder for a whole fuzz run, removed at its end. Memory-backed where there is one: the stores
// sync every save, which a disk makes slow.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace isle::fuzz {

// `name` tells the runs' folders apart ("isle-fuzz-<name>-XXXXXX"). The path is kept alive past the
// other statics, so the removal at exit can still read it.
inline std::filesystem::path RunFolder(const char* name) {
    namespace fs = std::filesystem;
    static const fs::path* dir = nullptr;
    if (!dir) {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / (std::string("isle-fuzz-") + name + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = new fs::path(tmpl);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*dir, ec);
        });
    }
    return *dir;
}

}  // namespace isle::fuzz
