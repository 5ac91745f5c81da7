#pragma once
// The key-value settings store that outlives scenes: int, float and string values under string keys,
// kept in settings.json in the data folder. Saving writes a temporary file and renames it over the old
// one, so a crash mid-save never leaves a half-written file. A damaged file is set aside and the game
// starts from defaults.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace isle {

class SettingsStore {
public:
    // In memory only; nothing is written.
    SettingsStore();
    // Loads <dataDir>/settings.json if it exists.
    explicit SettingsStore(std::filesystem::path dataDir);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now; returns false (with a warning on the console) when it could not.
    bool Save();

    const std::filesystem::path& DataDir() const { return dataDir_; }
    std::filesystem::path FilePath() const;
    // Set when the file found at load could not be read; the damaged file was moved here.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }

    // The store game code uses; the most recently made one that is still alive, or an in-memory one.
    static SettingsStore& Current();

private:
    void Load();
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path dataDir_;
    std::filesystem::path setAside_;
    bool dirty_ = false;
    SettingsStore* previous_ = nullptr;
};

// The current store, the way game code reads it.
struct Settings {
    static int GetInt(std::string_view key, int fallback = 0) { return SettingsStore::Current().GetInt(key, fallback); }
    static float GetFloat(std::string_view key, float fallback = 0) {
        return SettingsStore::Current().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = "") {
        return SettingsStore::Current().GetString(key, fallback);
    }
    static void SetInt(std::string_view key, int v) { SettingsStore::Current().SetInt(key, v); }
    static void SetFloat(std::string_view key, float v) { SettingsStore::Current().SetFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { SettingsStore::Current().SetString(key, v); }
    static bool HasKey(std::string_view key) { return SettingsStore::Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { SettingsStore::Current().DeleteKey(key); }
    static bool Save() { return SettingsStore::Current().Save(); }
};

}  // namespace isle
