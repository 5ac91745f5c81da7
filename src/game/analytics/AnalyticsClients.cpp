#include "game/analytics/AnalyticsClients.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include <fcntl.h>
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
std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
void Warn(const std::string& text) {
    if (World::Current()) Debug::LogWarning(text);
}
}  // namespace

// ---------------------------------------------------------------- outbox

AnalyticsOutbox::AnalyticsOutbox(fs::path dataDir) {
    if (dataDir.empty()) return;  // an in-memory store: nowhere to keep reports
    path_ = dataDir / FileName;
    // On a first launch the folder may not exist until the settings are first saved.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) Warn("The analytics outbox " + path_.string() + " cannot be opened; reports are dropped");
}

AnalyticsOutbox::~AnalyticsOutbox() {
    if (fd_ >= 0) ::close(fd_);
}

bool AnalyticsOutbox::Append(std::map<std::string, std::string> fields, const EventParams* params) {
    if (fd_ < 0) return false;
    nlohmann::json record = nlohmann::json::object();
    record["time"] = UtcNow();
    for (auto& [k, v] : fields) record[k] = v;
    if (params) record["params"] = *params;
    // Invalid UTF-8 in a name is written escaped rather than losing the record.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // One write a record: an appended line is never interleaved with another and is in the file
    // as soon as the call returns, whatever happens to the game afterwards.
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!warned_) Warn("An analytics report could not be written to " + path_.string());
            warned_ = true;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// ---------------------------------------------------------------- defaults

std::shared_ptr<ProgressClient> ProgressClient::Default() {
    return std::make_shared<OutboxProgressClient>(SettingsStore::Current().DataDir());
}

std::shared_ptr<AppEventsClient> AppEventsClient::Default() {
    static std::map<fs::path, std::weak_ptr<AppEventsClient>> clients;
    fs::path dir = SettingsStore::Current().DataDir();
    if (auto existing = clients[dir].lock()) return existing;
    auto made = std::make_shared<OutboxAppEvents>(dir);
    clients[dir] = made;
    return made;
}

// ---------------------------------------------------------------- outbox clients

void OutboxProgressClient::Initialize() { outbox_.Append({{"kind", "analytics_init"}}); }

void OutboxProgressClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    outbox_.Append({{"kind", "progression"}, {"status", std::string(ToString(status))},
                    {"progression", std::string(progression)}});
}

void OutboxAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChange) {
    onHide_ = std::move(onVisibilityChange);
    initialized_ = outbox_.Append({{"kind", "app_init"}});
    if (onInitComplete) onInitComplete();
}

void OutboxAppEvents::ActivateApp() { outbox_.Append({{"kind", "app_activate"}}); }

void OutboxAppEvents::LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) {
    std::map<std::string, std::string> fields{{"kind", "app_event"}, {"event", std::string(name)}};
    if (valueToSum) fields["value"] = std::to_string(*valueToSum);
    outbox_.Append(std::move(fields), &params);
}

void OutboxAppEvents::NotifyVisibility(bool shown) {
    if (onHide_) onHide_(shown);
}

// ---------------------------------------------------------------- recording clients

void RecordingProgressClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    calls.push_back("progression " + std::string(ToString(status)) + " " + std::string(progression));
}

void RecordingAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChange) {
    calls.push_back("init");
    onHide = std::move(onVisibilityChange);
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
