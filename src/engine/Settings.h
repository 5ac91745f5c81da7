#pragma once
// The key-value settings store that outlives scenes: int, float and string values under string keys,
// kept in settings.json in the data folder. Saving writes a temporary file of its own and renames it
// over the old one, so a crash mid-save never leaves a half-written file, and merges with what is on
// disk, so progress saved by another copy of the game is not lowered. One game at a time saves into a
// data folder: a second one reads the settings and plays without saving, and says so. A damaged file
// is set aside (the last few copies are kept) and the game starts from defaults; a damaged value is
// dropped and the rest kept, with a copy of the file set aside.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingsFile.h"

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
    // A value that is not finite is refused with a warning; the stored one stays.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // For a key the game sets in play (the level reached, the coins): its room is made now, so that
    // setting it the first time allocates nothing. The key is not there until it is set: nothing of
    // it is read or saved before.
    void MakeRoomFor(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now; returns false when it could not or this store does not save, with a warning
    // on the console that says why (once for each cause).
    bool Save();

    const std::filesystem::path& DataDir() const { return dataDir_; }
    std::filesystem::path FilePath() const;
    // Set when the file found at load was damaged: the file (or a copy, when only some values were
    // damaged) is here.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }
    // Empty while saving works; otherwise why this store does not write the file.
    const std::string& NotSavingBecause() const { return notSaving_; }
    // Another game holds the data folder; nothing of this one is written there.
    bool FolderHeldElsewhere() const { return heldElsewhere_; }

    // Copies of damaged files kept beside the settings; older ones are removed.
    static constexpr int kDamagedCopiesKept = 3;

    // The store game code uses; the most recently made one that is still alive, or an in-memory one.
    static SettingsStore& Current();

    // Called after every change a store made to its data folder (a save that reached the disk, a
    // damaged file set aside): where the folder is only a copy (the browser's), the platform carries
    // it to its lasting storage from here.
    static void SetAfterWrite(std::function<void()> hook);

private:
    void Load();
    void LockFolder();
    void SetAside(const std::filesystem::path& file, bool keepOriginal, const std::string& why);
    void StopSaving(std::string why);
    void Changed(std::string_view key, bool lowered);
    settings_file::Values MergeWithDisk(bool& refuse);
    bool Failed(const std::string& why);

    settings_file::Values values_;
    std::filesystem::path dataDir_;
    std::filesystem::path setAside_;
    std::string notSaving_;
    std::string lastFailure_;  // the cause last warned about; a failure is told once while it lasts
    // Keys marked since a point. Clearing keeps every key's room, so the same settings changed
    // again (a level passed each level) allocate nothing.
    class MarkedKeys {
    public:
        void Mark(std::string_view key) {
            if (auto it = keys_.find(key); it != keys_.end()) it->second = true;
            else keys_.emplace(std::string(key), true);
        }
        void Room(std::string_view key) {
            if (keys_.find(key) == keys_.end()) keys_.emplace(std::string(key), false);
        }
        bool contains(std::string_view key) const {
            auto it = keys_.find(key);
            return it != keys_.end() && it->second;
        }
        void clear() {
            for (auto& [key, on] : keys_) on = false;
        }
        template <class F> void ForEach(F&& f) const {
            for (auto& [key, on] : keys_)
                if (on) f(key);
        }

    private:
        std::map<std::string, bool, std::less<>> keys_;
    };
    template <class V> void Put(std::string_view key, V&& value);
    // Rooms made ahead for keys not set yet, each taken by the key's first setting.
    std::vector<settings_file::Values::node_type> room_;
    // Keys this store set or deleted since it last read or wrote the file: its own say in a merge.
    MarkedKeys changed_;
    // Of those, the ones it lowered or deleted itself, which a merge does not raise back.
    MarkedKeys lowered_;
    bool clearedAll_ = false;
    bool dirty_ = false;
    bool heldElsewhere_ = false;
    int lockFd_ = -1;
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
    static void MakeRoomFor(std::string_view key) { SettingsStore::Current().MakeRoomFor(key); }
    static void DeleteKey(std::string_view key) { SettingsStore::Current().DeleteKey(key); }
    static bool Save() { return SettingsStore::Current().Save(); }
};

}  // namespace isle
