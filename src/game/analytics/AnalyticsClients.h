#pragma once
// The clients the game reports through: progression reports (level started, completed, failed) and
// app events. The real clients append one JSON record a line to an outbox in the data folder, written
// at once so a killed game loses nothing; the recording clients keep the calls for tests. A game that
// plays without saving (another one holds the data folder) keeps no reports.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ToString(ProgressionStatus s);

using EventParams = std::map<std::string, std::string>;

// One field of an outbox record: its name and its text.
struct OutboxField {
    std::string_view key;
    std::string_view value;
};

// What an outbox file holds: its whole records, oldest first, and what it lost on the way.
struct OutboxContents {
    std::vector<std::string_view> records;  // each a JSON object of one line, without its newline
    uint64_t dropped = 0;                   // records dropped to keep the outbox small, as counted in it
    size_t unreadable = 0;                  // whole lines that are not a record
    size_t tornBytes = 0;                   // bytes after the last whole line
};
OutboxContents ReadOutbox(std::string_view text);
// The outbox again with only the newest records that fit in `budget` bytes; its first line counts
// every record dropped so far, these and `alsoDropped` included.
std::string CompactOutbox(const OutboxContents& contents, size_t budget, uint64_t alsoDropped = 0);

// An append-only file of JSON lines, kept to a bounded size: when a record would take it past the
// bound, the oldest records go, and a first line {"kind": "outbox_dropped", "dropped": N} counts them.
// It never holds a record cut short: a write that fails (a full disk) is cut back to the last whole line.
class AnalyticsOutbox {
public:
    static constexpr const char* FileName = "analytics-outbox.jsonl";
    static constexpr size_t kDefaultMaxBytes = 256 * 1024;

    explicit AnalyticsOutbox(std::filesystem::path dataDir, size_t maxBytes = kDefaultMaxBytes);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Adds the record's time and writes it as one line, its fields by name (a name given twice keeps
    // its last text); false when it could not be written. A record of plain texts is put together in
    // room the outbox keeps, so the level's reports allocate nothing.
    bool Append(std::span<const OutboxField> fields, const EventParams* params = nullptr);
    bool Append(std::initializer_list<OutboxField> fields, const EventParams* params = nullptr) {
        return Append(std::span<const OutboxField>(fields.begin(), fields.size()), params);
    }

private:
    bool Open();
    void MendTornEnd();
    bool Compact();
    void WarnOnce(const std::string& text);

    std::filesystem::path path_;
    size_t maxBytes_;
    int fd_ = -1;
    uint64_t unwritten_ = 0;  // records lost since the last compaction, counted in the next one
    std::string lastWarning_;
    std::string line_;  // the record being written, its room kept from one to the next
};

class ProgressClient {
public:
    virtual ~ProgressClient() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;

    // The client of the data folder of the current settings store.
    static std::shared_ptr<ProgressClient> Default();
};

class AppEventsClient {
public:
    virtual ~AppEventsClient() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onVisibilityChange) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) = 0;
    // The platform tells the client the game was hidden or shown again.
    virtual void NotifyVisibility(bool shown) = 0;

    // One client a data folder for the whole program: the service is set up once, not once a scene.
    static std::shared_ptr<AppEventsClient> Default();
};

class OutboxProgressClient final : public ProgressClient {
public:
    explicit OutboxProgressClient(std::filesystem::path dataDir) : outbox_(std::move(dataDir)) {}
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    const AnalyticsOutbox& outbox() const { return outbox_; }

private:
    AnalyticsOutbox outbox_;
};

// Initialising succeeds when the outbox can be written.
class OutboxAppEvents final : public AppEventsClient {
public:
    explicit OutboxAppEvents(std::filesystem::path dataDir) : outbox_(std::move(dataDir)) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChange) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) override;
    void NotifyVisibility(bool shown) override;
    const AnalyticsOutbox& outbox() const { return outbox_; }

private:
    AnalyticsOutbox outbox_;
    bool initialized_ = false;
    std::function<void(bool)> onHide_;
};

// Keeps every call, in order, as text: "init", "progression start Level 0", "activate", ...
class RecordingProgressClient final : public ProgressClient {
public:
    void Initialize() override { calls.push_back("init"); }
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    std::vector<std::string> calls;
};

class RecordingAppEvents final : public AppEventsClient {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChange) override;
    void ActivateApp() override { calls.push_back("activate"); }
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) override;
    void NotifyVisibility(bool shown) override {
        if (onHide) onHide(shown);
    }

    bool initialized = false;
    bool initSucceeds = true;  // what Init leaves in `initialized`
    std::vector<std::string> calls;
    std::function<void(bool)> onHide;
};

}  // namespace isle
