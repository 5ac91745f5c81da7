// The settings loader: the input is the settings file found at launch. Whatever it holds, the store
// loads without a crash or a hang, and what it saves reads back as exactly the same values, with
// nothing damaged, in a file of at most the size the game reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Settings.h"
#include "engine/SettingsFile.h"
#include "engine/World.h"
#include "RunFolder.h"

using namespace isle;
namespace fs = std::filesystem;

namespace {

fs::path Folder() { return isle::fuzz::RunFolder("settings"); }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The file's format on its own: a decoded file encodes to a text that decodes to the same values.
    settings_file::Decoded first = settings_file::Decode(text);
    if (!first.error) {
        std::optional<std::string> encoded = settings_file::Encode(first.values);
        if (encoded) {
            settings_file::Decoded again = settings_file::Decode(*encoded);
            if (again.error || !again.damaged.empty() || again.values != first.values) std::abort();
            if (encoded->size() > settings_file::kMaxBytes) std::abort();
        }
    }

    // The store on a data folder: load, save, load again. Warnings go to a world's console, which is
    // emptied each time so a long run does not keep them.
    static World* world = new World(WorldOptions{});
    world->console().Clear();
    fs::path dir = Folder();
    {
        std::ofstream(dir / "settings.json", std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    settings_file::Values loaded;
    {
        SettingsStore store(dir);
        store.SetInt("RELOADLEVEL", 0);  // every launch writes one value, so every launch saves
        bool saved = store.Save();
        // A store that saves refuses only values it could not write back (none fit that in a short input).
        if (!saved && store.NotSavingBecause().empty() && size < 65536) std::abort();
        if (!saved) return 0;
    }
    std::string written = ReadAll(dir / "settings.json");
    settings_file::Decoded file = settings_file::Decode(written);
    if (file.error || !file.damaged.empty() || written.size() > settings_file::kMaxBytes) std::abort();
    {
        SettingsStore reopened(dir);
        if (!reopened.SetAsidePath().empty() || !reopened.NotSavingBecause().empty()) std::abort();
        for (auto& [key, value] : file.values) {
            if (!reopened.HasKey(key)) std::abort();
            if (auto* i = std::get_if<int>(&value); i && reopened.GetInt(key, *i ^ 1) != *i) std::abort();
            if (auto* s = std::get_if<std::string>(&value); s && reopened.GetString(key, "?") != *s) std::abort();
        }
        if (reopened.GetInt("RELOADLEVEL", 1) != 0) std::abort();
    }
    // What was good in the input is still there after the save.
    if (!first.error && first.version <= settings_file::kVersion)
        for (auto& [key, value] : first.values)
            if (key != "RELOADLEVEL" && (!file.values.count(key) || file.values.at(key) != value)) std::abort();
    return 0;
}
