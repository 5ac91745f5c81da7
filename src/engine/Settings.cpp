#include "engine/Settings.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/World.h"

namespace isle {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::vector<SettingsStore*>& Stores() {
    static std::vector<SettingsStore*> v;
    return v;
}
// Messages about the store go to the console when a world exists, else to stderr.
bool IsUtf8(const std::string& s) {
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}
std::string ToHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
std::string FromHex(const std::string& h) {
    if (h.size() % 2) throw std::runtime_error("odd hex string");
    std::string out;
    for (size_t i = 0; i < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}
void Warn(const std::string& text) {
    if (World::Current()) Debug::LogWarning(text);
    else std::fprintf(stderr, "isle: %s\n", text.c_str());
}
}  // namespace

SettingsStore::SettingsStore() { Stores().push_back(this); }

SettingsStore::SettingsStore(fs::path dataDir) : dataDir_(std::move(dataDir)) {
    Stores().push_back(this);
    Load();
}

SettingsStore::~SettingsStore() {
    if (dirty_) Save();
    std::erase(Stores(), this);
}

SettingsStore& SettingsStore::Current() {
    static SettingsStore* memoryOnly = nullptr;
    auto& v = Stores();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (*it != memoryOnly) return **it;
    if (!memoryOnly) {
        memoryOnly = new SettingsStore();  // lives for the program
    }
    return *memoryOnly;
}

fs::path SettingsStore::FilePath() const { return dataDir_.empty() ? fs::path() : dataDir_ / "settings.json"; }

void SettingsStore::Load() {
    fs::path file = FilePath();
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return;
    try {
        std::ifstream in(file, std::ios::binary);
        json doc = json::parse(in);
        const json& values = doc.at("values");
        for (auto it = values.begin(); it != values.end(); ++it) {
            const json& v = it.value();
            if (v.contains("int")) values_[it.key()] = v.at("int").get<int>();
            else if (v.contains("float")) values_[it.key()] = v.at("float").get<float>();
            else if (v.contains("string")) values_[it.key()] = v.at("string").get<std::string>();
            else if (v.contains("bytes")) values_[it.key()] = FromHex(v.at("bytes").get<std::string>());
            else throw std::runtime_error("value of unknown type under \"" + it.key() + "\"");
        }
    } catch (const std::exception& e) {
        values_.clear();
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        setAside_ = file;
        setAside_ += ".damaged-" + std::to_string(stamp);
        fs::rename(file, setAside_, ec);
        Warn("The settings file " + file.string() + " could not be read (" + e.what() + "); it was moved to " +
             setAside_.string() + " and the game starts from its defaults");
    }
}

bool SettingsStore::Save() {
    dirty_ = false;
    fs::path file = FilePath();
    if (file.empty()) return true;
    json values = json::object();
    for (auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) values[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) values[key] = {{"float", *f}};
        else if (IsUtf8(std::get<std::string>(v))) values[key] = {{"string", std::get<std::string>(v)}};
        else values[key] = {{"bytes", ToHex(std::get<std::string>(v))}};
    }
    json doc = {{"version", 1}, {"values", values}};
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    fs::path tmp = file;
    tmp += ".tmp";
    std::string text = doc.dump(2) + "\n";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) {
        Warn("The settings could not be written to " + tmp.string());
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        Warn("The settings could not be saved to " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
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

void SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}
bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void SettingsStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

}  // namespace isle
