/*
 * Keeps settings by key in memory and in one file of a data folder. Loading takes the folder's
 * lock, decodes the file and sets a damaged one aside. Setters change values_ and mark the key in
 * changed_; a save replays those marks over whatever the file holds by then and replaces it
 * through a temporary file and a rename. Once notSaving_ holds a reason, saves stop writing and
 * changed values are reported as not saved. Live stores register in a list shared by the process,
 * from which Current picks.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Console.h"
#include "engine/World.h"

namespace isle {

namespace fs = std::filesystem;
namespace sf = settings_file;

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kLockName = "settings.lock";
constexpr std::string_view kTempTag = ".tmp";
constexpr std::string_view kDamagedTag = ".damaged-";

// Built on first use, so a store constructed during static initialisation already finds the list.
std::vector<SettingsStore*>& Stores() {
    static std::vector<SettingsStore*> v;
    return v;
}
std::function<void()>& AfterWrite() {
    static std::function<void()> hook;
    return hook;
}
// Runs the hook, if one is set, after a finished save and after a damaged file was set aside.
void Wrote() {
    if (AfterWrite()) AfterWrite()();
}

// Messages about the store go to the console when a world exists, else to stderr.
void Warn(const std::string& text) {
    if (World::Current()) Debug::LogWarning(text);
    else std::fprintf(stderr, "isle: %s\n", text.c_str());
}

std::string ErrorText(int err) { return std::strerror(err); }

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Ok also covers a file over the size limit, which is told apart by tooLarge and not by the
// result. Refused comes with a reason in `why`.
enum class Read { Missing, Refused, Ok };

// Reads the file when it is a regular one of at most the settings' size; never waits on a FIFO or a
// device, and opens nothing that a look at it shows is not a plain file.
Read ReadSettingsFile(const fs::path& file, std::string& text, std::string& why, bool& tooLarge) {
    tooLarge = false;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // ENOTDIR means that part of the path is not a folder, so the file cannot exist there
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
        why = ErrorText(errno);
        return Read::Refused;
    }
    auto regular = [&](const struct stat& s) {
        if (S_ISREG(s.st_mode)) return true;
        why = "it is " + KindOf(s.st_mode) + ", not a regular file";
        return false;
    };
    if (!regular(st)) return Read::Refused;
    // Checked before opening, so an oversized file costs no read and `text` stays as it was.
    if (static_cast<uint64_t>(st.st_size) > sf::kMaxBytes) {
        tooLarge = true;
        why = "it is " + std::to_string(st.st_size) + " bytes, larger than the " + std::to_string(sf::kMaxBytes) +
              " a settings file can be";
        return Read::Ok;
    }
    // The path may name something else by now: O_NONBLOCK keeps a FIFO from waiting for a writer,
    // and O_NOCTTY keeps a terminal from becoming the process's controlling one.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = ErrorText(errno);
        return errno == ENOENT ? Read::Missing : Read::Refused;
    }
    if (::fstat(fd, &st) != 0 || !regular(st)) {  // swapped for something else since the look
        // A failed type check has already filled `why`; it is empty only when fstat itself failed.
        if (why.empty()) why = ErrorText(errno);
        ::close(fd);
        return Read::Refused;
    }
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = ErrorText(errno);
            ::close(fd);
            return Read::Refused;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The file can grow after its size was looked at, so the limit is checked again after each
        // chunk. At most one buffer more than the limit is held.
        if (text.size() > sf::kMaxBytes) {
            tooLarge = true;
            why = "it is larger than the " + std::to_string(sf::kMaxBytes) + " bytes a settings file can be";
            break;
        }
    }
    ::close(fd);
    return Read::Ok;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

// Without a folder nothing is loaded, and Save has nowhere to write.
SettingsStore::SettingsStore() { Stores().push_back(this); }

SettingsStore::SettingsStore(fs::path dataDir) : dataDir_(std::move(dataDir)) {
    Stores().push_back(this);
    Load();
}

SettingsStore::~SettingsStore() {
    // Saving comes first, while the folder's lock is still held; closing the descriptor gives the
    // lock up.
    if (dirty_) Save();
    if (lockFd_ >= 0) ::close(lockFd_);
    std::erase(Stores(), this);
}

void SettingsStore::SetAfterWrite(std::function<void()> hook) { AfterWrite() = std::move(hook); }

SettingsStore& SettingsStore::Current() {
    static SettingsStore* memoryOnly = nullptr;
    // The newest store wins. The fallback registers itself like the others and so has to be
    // skipped, or it would hide a store made before it. When the last other store goes, the same
    // fallback returns with the values it had.
    auto& v = Stores();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (*it != memoryOnly) return **it;
    if (!memoryOnly) {
        memoryOnly = new SettingsStore();  // lives for the program
    }
    return *memoryOnly;
}

fs::path SettingsStore::FilePath() const { return dataDir_.empty() ? fs::path() : dataDir_ / kFileName; }

void SettingsStore::StopSaving(std::string why) {
    // The first reason stays, as later ones are often only its consequences.
    if (notSaving_.empty()) notSaving_ = std::move(why);
}

// One game saves into a folder at a time. The lock goes with the process, so a killed game leaves
// none behind; a file system without locks leaves the folder open to all, as before.
void SettingsStore::LockFolder() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    fs::path lock = dataDir_ / kLockName;
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the lock on. With O_NOFOLLOW the open fails if the lock's name is a symbolic link.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;  // a folder that cannot be written: saving will say why
    // LOCK_NB makes the call return at once with EWOULDBLOCK when the lock is taken, instead of
    // waiting for the other game to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may change errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            heldElsewhere_ = true;
            StopSaving("another game is using the data folder " + dataDir_.string());
            Warn("Another game is using the data folder " + dataDir_.string() + "; this one plays without saving");
        }
        // With any other error the store goes on without a lock and can still save. It leaves
        // temporary files alone, because one of them may belong to a save in progress elsewhere.
        return;
    }
    lockFd_ = fd;
    // Temporary files of saves that were cut short; nobody else writes here now.
    for (const auto& entry : fs::directory_iterator(dataDir_, ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(kFileName) + std::string(kTempTag))) fs::remove(entry.path(), ec);
    }
}

void SettingsStore::Load() {
    if (dataDir_.empty()) return;
    // Has to come before reading: SetAside looks at heldElsewhere_ to know whether it may touch
    // the file.
    LockFolder();
    fs::path file = FilePath();
    std::string text, why;
    bool tooLarge = false;
    Read read = ReadSettingsFile(file, text, why, tooLarge);
    // Not a failure: the store starts empty and is free to create the file on its first save.
    if (read == Read::Missing) return;
    if (read == Read::Refused) {
        StopSaving("the settings file " + file.string() + " could not be read: " + why);
        Warn("The settings file " + file.string() + " could not be read (" + why +
             "); the game starts from its defaults and saves nothing over it");
        return;
    }
    if (tooLarge) {
        // Nothing was decoded, so the file is moved away whole and the store stays empty.
        SetAside(file, false, why);
        return;
    }
    sf::Decoded decoded = sf::Decode(text);
    if (decoded.error) {
        SetAside(file, false, *decoded.error);
        return;
    }
    values_ = std::move(decoded.values);
    for (auto& [key, v] : values_) changed_.Room(key);
    // The values decoded from a newer format are still used for this run; only writing is stopped,
    // so the newer file keeps what this version does not know.
    if (decoded.version > sf::kVersion) {
        std::string format = "format " + std::to_string(decoded.version) + ", this one knows " + std::to_string(sf::kVersion);
        StopSaving("the settings file " + file.string() + " was written by a newer version of the game (" + format + ")");
        Warn("The settings file " + file.string() + " was written by a newer version of the game (" + format +
             "); this one reads what it can and saves nothing over it");
    }
    if (!decoded.damaged.empty()) SetAside(file, true, Join(decoded.damaged));
}

// Keeps a damaged file for whoever wants to look at it: moved away when nothing in it was read, copied
// when the values that could be read were kept.
void SettingsStore::SetAside(const fs::path& file, bool keepOriginal, const std::string& why) {
    std::string what = keepOriginal ? "Some settings in " + file.string() + " could not be read (" + why + ")"
                                    : "The settings file " + file.string() + " could not be read (" + why + ")";
    std::string outcome = keepOriginal ? "they were dropped and the others kept" : "the game starts from its defaults";
    if (heldElsewhere_) {  // the other game's file: left as it is
        Warn(what + "; " + outcome);
        return;
    }
    // The clock's tick count makes the name. If a file with that number exists, the next number is
    // tried, so an earlier copy is not overwritten: after N comes N+1.
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    fs::path target;
    std::error_code ec;
    do {
        target = file;
        target += std::string(kDamagedTag) + std::to_string(stamp++);
    } while (fs::exists(target, ec));
    if (keepOriginal) fs::copy_file(file, target, ec);
    else fs::rename(file, target, ec);
    // A save would replace the only copy of the damaged file, so saving stops when the file could
    // neither be moved nor copied.
    if (ec) {
        StopSaving("the damaged settings file " + file.string() + " could not be set aside: " + ec.message());
        Warn(what + "; " + outcome + ", but the file could not be set aside (" + ec.message() +
             "), so the game saves nothing over it");
        return;
    }
    setAside_ = target;
    Warn(what + "; " + outcome + ", and the file was " + (keepOriginal ? "copied" : "moved") + " to " + target.string());

    std::vector<std::pair<long long, fs::path>> copies;
    std::string prefix = std::string(kFileName) + std::string(kDamagedTag);
    for (const auto& entry : fs::directory_iterator(dataDir_, ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        long long n = 0;
        auto digits = std::string_view(name).substr(prefix.size());
        // The whole rest of the name must be a number. "settings.json.damaged-123" counts as a
        // copy, while "settings.json.damaged-123x" is passed over and so not removed below.
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (err == std::errc() && end == digits.data() + digits.size()) copies.emplace_back(n, entry.path());
    }
    // Sorted by number, newest first, so the loop removes the oldest. If three were kept out of
    // five, indexes 3 and 4 would go.
    std::sort(copies.begin(), copies.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = kDamagedCopiesKept; i < copies.size(); ++i) fs::remove(copies[i].second, ec);
    Wrote();
}

bool SettingsStore::Failed(const std::string& why) {
    // Warns once for the same failure repeated on each save. A successful save clears
    // lastFailure_, so the same text is reported again if the trouble returns.
    if (why != lastFailure_) Warn(why);
    lastFailure_ = why;
    return false;
}

// What to write: the file as another copy of the game may have left it, with this store's own
// changes on top, and progress that only grows at the higher of the two.
sf::Values SettingsStore::MergeWithDisk(bool& refuse) {
    refuse = false;
    // After DeleteAll the file is not consulted, or its old keys would come back through the
    // merge.
    if (clearedAll_) return values_;
    std::string text, why;
    bool tooLarge = false;
    Read read = ReadSettingsFile(FilePath(), text, why, tooLarge);
    // With `refuse` set, Save gives up and ignores the returned values.
    if (read == Read::Refused) {
        refuse = true;
        StopSaving("the settings file " + FilePath().string() + " can no longer be read: " + why);
        return values_;
    }
    // There is nothing to merge with, so this store's values are written as they are.
    if (read == Read::Missing || tooLarge) return values_;
    sf::Decoded disk = sf::Decode(text);
    if (disk.error) return values_;  // damaged since: this store's values are the better copy
    if (disk.version > sf::kVersion) {
        refuse = true;
        StopSaving("a newer version of the game has written " + FilePath().string() + " since");
        return values_;
    }
    sf::Values out = disk.values;
    // A marked key that values_ no longer has was deleted here, so it goes from the result too.
    // With a=1, b=2 and c=3 on disk, a set to 5 and b deleted here, the result is a=5 and c=3; c
    // survives although this store never touched it.
    changed_.ForEach([&](const std::string& key) {
        if (auto it = values_.find(key); it != values_.end()) out[key] = it->second;
        else out.erase(key);
    });
    for (auto& [key, v] : values_) {
        // A key deleted here is left out, so a value set after the deletion stands even if it is
        // smaller: with 9 on disk, deleting the key and setting 1 writes 1.
        if (!sf::NeverLowered(key) || lowered_.contains(key)) continue;
        const int* mine = std::get_if<int>(&v);
        if (!mine) continue;
        auto it = disk.values.find(key);
        // A value of another type on disk counts as none. With 7 on disk and 5 here the result is
        // 7, even if this store set the 5 itself.
        const int* theirs = it == disk.values.end() ? nullptr : std::get_if<int>(&it->second);
        out[key] = theirs ? std::max(*theirs, *mine) : *mine;
    }
    return out;
}

bool SettingsStore::Save() {
    fs::path file = FilePath();
    // A store without a folder counts as saved, since memory is all it has.
    if (file.empty()) {
        dirty_ = false;
        return true;
    }
    if (!notSaving_.empty()) {
        if (!dirty_) return true;  // nothing of this run would be lost
        return Failed("The settings were not saved: " + notSaving_);
    }
    bool refuse = false;
    sf::Values merged = MergeWithDisk(refuse);
    if (refuse) return Failed("The settings were not saved: " + notSaving_);
    std::string why;
    // Encoded in full before anything on disk is touched, so a failure here leaves the old file
    // whole.
    std::optional<std::string> text = sf::Encode(merged, &why);
    if (!text) return Failed("The settings could not be saved to " + file.string() + ": " + why);

    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    // A name of its own: a second writer never truncates this one's file or follows a planted link.
    std::string tmp = file.string() + std::string(kTempTag) + "-XXXXXX";
    // Replaces the X's inside tmp itself, so the rename and the unlink below use the name really
    // created. It lies beside the final file because a rename works only within one file system.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return Failed("The settings could not be saved to " + file.string() + ": " + ErrorText(errno));
    int err = 0;
    // mkostemp creates the file readable by its owner only; this gives it ordinary file
    // permissions.
    if (::fchmod(fd, 0644) != 0) err = errno;
    for (size_t done = 0; !err && done < text->size();) {
        // A write may take only part of the data: if the first takes 60 of 100 bytes, the next
        // starts at 60 with 40 left. A result of zero is turned into EIO, so the loop cannot spin
        // forever.
        ssize_t n = ::write(fd, text->data() + done, text->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the rename, or a power cut could leave the final
    // name on an incomplete file.
    if (!err && ::fsync(fd) != 0) err = errno;
    // Closed whatever happened before, but an earlier error is the one reported.
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        return Failed("The settings could not be saved to " + file.string() + ": " + ErrorText(err));
    }
    // The rename itself reaches the disk with the folder.
    if (int dir = ::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Keys another writer had added become readable here as well. The marks are cleared only now
    // that the file is in place, so a failed save keeps them for the next try.
    values_ = std::move(merged);
    for (auto& [key, v] : values_) changed_.Room(key);
    changed_.clear();
    lowered_.clear();
    clearedAll_ = false;
    dirty_ = false;
    lastFailure_.clear();
    Wrote();
    return true;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Types are not converted: a key stored as a float gives the fallback here, not a rounded
    // number.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

// Each change has to be marked here, since the merge takes the file's value for an unmarked key,
// apart from those that only grow.
void SettingsStore::Changed(std::string_view key, bool lowered) {
    changed_.Mark(key);
    if (lowered) lowered_.Mark(key);
    dirty_ = true;
}

// A key already there takes its new value in place, without a copy of its name.
template <class V> void SettingsStore::Put(std::string_view key, V&& value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = std::forward<V>(value);
        return;
    }
    // A new key first looks for a node made ready by MakeRoomFor. Inserting that node moves it
    // into the map without allocating another or copying the name.
    for (size_t i = 0; i < room_.size(); ++i)
        if (room_[i].key() == key) {
            room_[i].mapped() = std::forward<V>(value);
            values_.insert(std::move(room_[i]));
            // The last node fills the gap, so nothing is shifted; the check avoids moving a node
            // onto itself.
            if (i + 1 < room_.size()) room_[i] = std::move(room_.back());
            room_.pop_back();
            return;
        }
    values_.emplace(std::string(key), std::forward<V>(value));
}

void SettingsStore::MakeRoomFor(std::string_view key) {
    changed_.Room(key);
    lowered_.Room(key);
    // A key with a value or a waiting node needs no second one, so repeated calls do not pile up
    // nodes.
    if (values_.find(key) != values_.end()) return;
    for (const auto& room : room_)
        if (room.key() == key) return;
    settings_file::Values made;
    // A node can only be taken out of a map, so a temporary one makes it. The 0 is a placeholder
    // that Put overwrites before the node goes into values_.
    made.emplace(std::string(key), 0);
    room_.push_back(made.extract(made.begin()));
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, value);
    Changed(key, false);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    // The old value stays and the key is not marked as changed.
    if (!sf::Storable(value)) {
        Warn("The setting \"" + std::string(key) + "\" was not changed: " + (std::isnan(value) ? "NaN" : "an infinity") +
             " cannot be kept in the settings file");
        return;
    }
    Put(key, value);
    Changed(key, false);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
    Changed(key, false);
}
bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        // Marked as lowered, so that a smaller value set later is not raised again to the one on
        // disk.
        Changed(key, true);
    }
}
void SettingsStore::DeleteAll() {
    values_.clear();
    // Earlier marks no longer matter: with clearedAll_ set, the next save writes values_ alone,
    // including keys set after this call.
    changed_.clear();
    lowered_.clear();
    clearedAll_ = true;
    dirty_ = true;
}

}  // namespace isle
