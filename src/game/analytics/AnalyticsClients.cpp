/*
 * Writes analytics reports as JSON lines to a local outbox file, and offers clients that write
 * there or list their calls in memory. AnalyticsOutbox opens the file and mends a torn last line
 * when constructed; Append then builds one line, switches to a replaced file, compacts when the
 * bound would be passed, and writes. ReadOutbox and CompactOutbox work on text alone. Losses
 * counted in unwritten_ move into a dropped-count record at the next successful compaction.
 */
#include "game/analytics/AnalyticsClients.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/Settings.h"
#include "engine/World.h"

namespace isle {

namespace fs = std::filesystem;

std::string_view ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

namespace {
// The time as the records keep it ("2026-12-23T19:14:38.123Z"), into `buf` (at least kTimeRoom).
constexpr size_t kTimeRoom = 96;
// The returned view points into buf, so it lasts only as long as the caller's buffer.
std::string_view UtcNow(char* buf) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // Taken from the same reading of the clock as the seconds, so the two parts agree.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    int n = std::snprintf(buf, kTimeRoom, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    // snprintf returns the length it wanted to write, which is capped here to what fits before the
    // terminator.
    return std::string_view(buf, n > 0 ? std::min(static_cast<size_t>(n), kTimeRoom - 1) : 0);
}
// Printable ASCII that JSON keeps as it is: such a text is written between quotes unchanged.
bool Plain(std::string_view text) {
    // Bytes from 0x80 up fail either way: as a signed char they are negative and under 0x20, as an
    // unsigned one they are over 0x7e.
    for (char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}
void Warn(const std::string& text) {
    // Without a current world the warning is discarded.
    if (World::Current()) Debug::LogWarning(text);
}

constexpr std::string_view kDroppedKind = "outbox_dropped";
}  // namespace

// ---------------------------------------------------------------- reading and compacting

OutboxContents ReadOutbox(std::string_view text) {
    OutboxContents out;
    size_t begin = 0;
    for (size_t nl; (nl = text.find('\n', begin)) != std::string_view::npos; begin = nl + 1) {
        std::string_view line = text.substr(begin, nl - begin);
        // Parsing is told not to throw; a bad line comes back as a discarded value, which is not
        // an object and so counts as unreadable.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object()) {
            ++out.unreadable;
            continue;
        }
        auto kind = record.find("kind");
        // A count left by an earlier compaction is added up rather than kept as a record, so the
        // next compaction writes a single new count line.
        if (kind != record.end() && *kind == kDroppedKind) {
            auto n = record.find("dropped");
            if (n == record.end() || !n->is_number_unsigned()) {
                ++out.unreadable;
                continue;
            }
            uint64_t add = n->get<uint64_t>();
            // The sum stops at the maximum instead of wrapping round to a small number.
            out.dropped = add > UINT64_MAX - out.dropped ? UINT64_MAX : out.dropped + add;
            continue;
        }
        out.records.push_back(line);
    }
    // Whatever follows the last newline is not parsed, only measured: "{}\n{" gives one record and
    // one torn byte.
    out.tornBytes = text.size() - begin;
    return out;
}

// Walks from the newest record back and stops at the first that does not fit, so what is kept is
// an unbroken run of the latest. With a budget of 200, 64 is set aside for the count, and of five
// 49-byte records (50 with the newline) two fit, reaching 164; the older three are added to the
// dropped count.
std::string CompactOutbox(const OutboxContents& contents, size_t budget, uint64_t alsoDropped) {
    constexpr size_t kHeaderRoom = 64;  // the count's line, whatever its number
    size_t kept = 0, bytes = kHeaderRoom;
    for (auto it = contents.records.rbegin(); it != contents.records.rend(); ++it) {
        if (bytes + it->size() + 1 > budget) break;
        bytes += it->size() + 1;
        ++kept;
    }
    auto add = [](uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; };
    uint64_t dropped = add(contents.dropped, alsoDropped);
    // Unreadable lines are not carried over, so each counts as one lost report, and a torn end
    // counts as one more.
    dropped = add(dropped, contents.unreadable + (contents.tornBytes ? 1 : 0));
    dropped = add(dropped, contents.records.size() - kept);
    std::string out;
    if (dropped > 0) out = nlohmann::json{{"kind", kDroppedKind}, {"dropped", dropped}}.dump() + "\n";
    // The records go out oldest first again, in the order they had in the file.
    for (size_t i = contents.records.size() - kept; i < contents.records.size(); ++i)
        out.append(contents.records[i]).append(1, '\n');
    return out;
}

// ---------------------------------------------------------------- outbox

AnalyticsOutbox::AnalyticsOutbox(fs::path dataDir, size_t maxBytes) : maxBytes_(maxBytes) {
    if (dataDir.empty()) return;  // an in-memory store: nowhere to keep reports
    path_ = dataDir / FileName;
    // On a first launch the folder may not exist until the settings are first saved.
    std::error_code ec;
    // The error is ignored here because Open reports a folder that cannot be used.
    fs::create_directories(dataDir, ec);
    if (Open()) MendTornEnd();
    // Append reuses this buffer, so a report of ordinary size does not allocate for its line.
    line_.reserve(512);
}

AnalyticsOutbox::~AnalyticsOutbox() {
    if (fd_ >= 0) ::close(fd_);
}

void AnalyticsOutbox::WarnOnce(const std::string& text) {
    // A failure that repeats with the same text is logged once; a successful Append clears the
    // memory, so a later failure is logged again.
    if (text != lastWarning_) Warn(text);
    lastWarning_ = text;
}

// Also used to reopen after the file was replaced, which is why an open descriptor is closed
// first. On failure fd_ is negative, and Append then returns false at once.
bool AnalyticsOutbox::Open() {
    if (fd_ >= 0) ::close(fd_);
    // Not waiting on a FIFO planted where the file should be.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        WarnOnce("The analytics outbox " + path_.string() + " cannot be opened (" + std::strerror(errno) +
                 "); reports are dropped");
        return false;
    }
    struct stat st {};
    // Opening succeeds on a FIFO or device that already has this name, so the type is checked on
    // the descriptor itself.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        WarnOnce("The analytics outbox " + path_.string() + " is not a regular file; reports are dropped");
        return false;
    }
    return true;
}

// A record cut short (the machine lost power mid-write) is removed, so the next one starts a line.
void AnalyticsOutbox::MendTornEnd() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size == 0) return;
    off_t end = st.st_size;
    char buf[4096];
    // Searches backwards for the last newline in blocks of up to 4096 bytes. In a 10000-byte file
    // the first block starts at 5904; a last newline at offset 9899 makes the file 9900 bytes
    // long, and the 100 bytes cut off count as one lost report.
    while (end > 0) {
        off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        ssize_t n = ::pread(fd_, buf, static_cast<size_t>(end - from), from);
        if (n <= 0) return;
        for (ssize_t i = n - 1; i >= 0; --i) {
            if (buf[i] != '\n') continue;
            off_t whole = from + i + 1;
            if (whole == st.st_size) return;  // it ends on a whole line
            if (::ftruncate(fd_, whole) == 0) ++unwritten_;
            return;
        }
        end = from;
    }
    if (::ftruncate(fd_, 0) == 0) ++unwritten_;  // not one whole line
}

// Keeps the newest records in half the bound, so compacting is rare; written beside and renamed over.
bool AnalyticsOutbox::Compact() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    std::string text(static_cast<size_t>(st.st_size), '\0');
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::pread(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            text.resize(done);
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Shrinking to half leaves room for many appends before the next compaction. unwritten_ is
    // passed in here but cleared only after the rename has succeeded, so a failed attempt keeps
    // the count.
    std::string compacted = CompactOutbox(ReadOutbox(text), maxBytes_ / 2, unwritten_);
    // The temporary file sits in the same folder because rename cannot cross file systems;
    // mkostemp fills in the X's in place.
    std::string tmp = path_.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    // mkostemp creates the file for its owner alone; this gives it the mode Open asks for.
    if (!err && ::fchmod(fd, 0644) != 0) err = errno;
    for (size_t done = 0; !err && done < compacted.size();) {
        ssize_t n = ::write(fd, compacted.data() + done, compacted.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the rename, or a power cut could leave the outbox's
    // name on an incomplete file.
    if (fd >= 0 && !err && ::fsync(fd) != 0) err = errno;
    if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmp.c_str(), path_.c_str()) != 0) err = errno;
    if (err) {
        if (fd >= 0) ::unlink(tmp.c_str());
        WarnOnce("The analytics outbox " + path_.string() + " could not be made smaller (" + std::strerror(err) +
                 "); reports are dropped");
        return false;
    }
    unwritten_ = 0;
    // fd_ still refers to the file that was just replaced, so the new one has to be opened.
    return Open();
}

// Returns true only when the whole line has been written. Short, plain reports are put together by
// hand; the rest go through the JSON library, and both ways give the same key order.
bool AnalyticsOutbox::Append(std::span<const OutboxField> fields, const EventParams* params) {
    if (fd_ < 0) return false;
    char timeText[kTimeRoom];
    const OutboxField time{"time", UtcNow(timeText)};
    // The fields in name order, as a JSON object writes them; a name given again keeps its last text.
    constexpr size_t kPlainFields = 8;
    // One slot more than the caller's plain fields, for the time.
    std::array<const OutboxField*, kPlainFields + 1> sorted{};
    size_t count = 0;
    bool plain = !params && fields.size() <= kPlainFields && Plain(time.value);
    // An insertion sort by key whose last round takes the time field: kind, status and progression
    // come out as kind, progression, status, time. Any text that needs escaping ends the loop and
    // sends the report to the JSON branch.
    for (size_t i = 0; plain && i <= fields.size(); ++i) {
        const OutboxField* f = i < fields.size() ? &fields[i] : &time;
        if (!Plain(f->key) || !Plain(f->value)) plain = false;
        size_t at = 0;
        while (at < count && sorted[at]->key < f->key) ++at;
        if (at < count && sorted[at]->key == f->key) {
            // A "time" given by the caller wins over the clock, as it does in the JSON branch,
            // where the caller's fields are set after it.
            if (f != &time) sorted[at] = f;
            continue;
        }
        for (size_t j = count; j > at; --j) sorted[j] = sorted[j - 1];
        sorted[at] = f;
        ++count;
    }
    std::string& line = line_;
    line.clear();
    if (plain) {
        line.push_back('{');
        for (size_t i = 0; i < count; ++i) {
            if (i) line.push_back(',');
            line.append(1, '"').append(sorted[i]->key).append("\":\"").append(sorted[i]->value).append(1, '"');
        }
        line.append("}\n");
    } else {
        nlohmann::json record = nlohmann::json::object();
        record["time"] = std::string(time.value);
        for (const OutboxField& f : fields) record[std::string(f.key)] = std::string(f.value);
        if (params) record["params"] = *params;
        // Invalid UTF-8 in a name is written escaped rather than losing the record.
        line.append(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        line.push_back('\n');
    }
    // Compaction aims at half the bound, so a line of at most a quarter still fits afterwards.
    if (line.size() > maxBytes_ / 4) {
        ++unwritten_;
        WarnOnce("An analytics report of " + std::to_string(line.size()) + " bytes is too large for the outbox; it was dropped");
        return false;
    }
    // Another outbox of this game may have compacted the file: write to the file that is there now.
    struct stat mine {}, there {};
    if (::fstat(fd_, &mine) != 0) return false;
    // After another outbox's rename this descriptor refers to a file that no longer has the name,
    // and lines added there would be lost. A differing inode or device shows it.
    if (::stat(path_.c_str(), &there) == 0 && (there.st_ino != mine.st_ino || there.st_dev != mine.st_dev)) {
        if (!Open()) return false;
        ::fstat(fd_, &mine);
    }
    if (static_cast<size_t>(mine.st_size) + line.size() > maxBytes_) {
        if (!Compact()) {
            ++unwritten_;
            return false;
        }
        ::fstat(fd_, &mine);
    }
    // One write a record: an appended line is never interleaved with another and is in the file
    // as soon as the call returns, whatever happens to the game afterwards.
    const off_t before = mine.st_size;
    // A write may take only part of the line, so p and left track what remains.
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            // Cutting back to the earlier size removes a half-written line, which would otherwise
            // run into the next report.
            bool cut = ::ftruncate(fd_, before) == 0;
            ++unwritten_;
            WarnOnce("An analytics report could not be written to " + path_.string() + " (" + std::strerror(err) + "); " +
                     (cut ? "the outbox was cut back to its last whole record" : "the outbox may end in a part of it"));
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    lastWarning_.clear();
    return true;
}

// ---------------------------------------------------------------- defaults

namespace {
// The folder this game keeps its reports in: none while another game holds the data folder.
fs::path ReportsDir() {
    const SettingsStore& store = SettingsStore::Current();
    // An empty path makes the outbox's constructor return before opening anything.
    return store.FolderHeldElsewhere() ? fs::path() : store.DataDir();
}
}  // namespace

std::shared_ptr<ProgressClient> ProgressClient::Default() { return std::make_shared<OutboxProgressClient>(ReportsDir()); }

std::shared_ptr<AppEventsClient> AppEventsClient::Default() {
    // Callers with the same folder share one client while somebody holds it. The weak pointers
    // keep none alive, so a later call makes a new one.
    static std::map<fs::path, std::weak_ptr<AppEventsClient>> clients;
    fs::path dir = ReportsDir();
    if (auto existing = clients[dir].lock()) return existing;
    auto made = std::make_shared<OutboxAppEvents>(dir);
    clients[dir] = made;
    return made;
}

// ---------------------------------------------------------------- outbox clients

void OutboxProgressClient::Initialize() { outbox_.Append({{"kind", "analytics_init"}}); }

void OutboxProgressClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    outbox_.Append({{"kind", "progression"}, {"status", ToString(status)}, {"progression", progression}});
}

void OutboxAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChange) {
    onHide_ = std::move(onVisibilityChange);
    // initialized_ records whether the report was written; the completion callback runs either
    // way.
    initialized_ = outbox_.Append({{"kind", "app_init"}});
    if (onInitComplete) onInitComplete();
}

void OutboxAppEvents::ActivateApp() { outbox_.Append({{"kind", "app_activate"}}); }

void OutboxAppEvents::LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) {
    const std::string value = valueToSum ? std::to_string(*valueToSum) : std::string();
    const OutboxField fields[] = {{"kind", "app_event"}, {"event", name}, {"value", value}};
    // The value is placed last so that it can be left out by passing only the first two fields.
    outbox_.Append(std::span<const OutboxField>(fields, valueToSum ? 3 : 2), &params);
}

void OutboxAppEvents::NotifyVisibility(bool shown) {
    // Nothing happens until Init has supplied a callback.
    if (onHide_) onHide_(shown);
}

// ---------------------------------------------------------------- recording clients

void RecordingProgressClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    calls.push_back("progression " + std::string(ToString(status)) + " " + std::string(progression));
}

void RecordingAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChange) {
    calls.push_back("init");
    onHide = std::move(onVisibilityChange);
    // The outcome is whatever initSucceeds was set to, and the callback runs in both cases, as
    // with the outbox client.
    initialized = initSucceeds;
    if (onInitComplete) onInitComplete();
}

void RecordingAppEvents::LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) {
    std::string call = "event " + std::string(name);
    if (valueToSum) call += " value=" + std::to_string(*valueToSum);
    for (auto& [k, v] : params) call += " " + k + "=" + v;
    calls.push_back(std::move(call));
}

}  // namespace isle
