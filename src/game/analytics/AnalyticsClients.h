#pragma once
// The clients the game reports through: progression reports (level started, completed, failed) and
// app events. The real clients append one JSON record a line to an outbox in the data folder, written
// at once so a killed game loses nothing; the recording clients keep the calls for tests.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ToString(ProgressionStatus s);

using EventParams = std::map<std::string, std::string>;

// An append-only file of JSON lines.
class AnalyticsOutbox {
public:
    static constexpr const char* FileName = "analytics-outbox.jsonl";

    explicit AnalyticsOutbox(std::filesystem::path dataDir);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Adds the record's time and writes it as one line; false when it could not be written.
    bool Append(std::map<std::string, std::string> fields, const EventParams* params = nullptr);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool warned_ = false;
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
