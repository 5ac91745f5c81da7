// The outbox reader: the input is an outbox file. Reading it finds whole records only; compacting it
// keeps the newest of them in order within the budget and counts every one it dropped; an outbox
// opened on it mends a torn end, and appending leaves only whole records.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/analytics/AnalyticsClients.h"
#include "RunFolder.h"

using namespace isle;
namespace fs = std::filesystem;

namespace {

fs::path Folder() { return isle::fuzz::RunFolder("outbox"); }

uint64_t Lost(const OutboxContents& c) { return c.dropped + c.unreadable + (c.tornBytes ? 1 : 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    OutboxContents c = ReadOutbox(text);
    for (std::string_view r : c.records) {
        if (r.find('\n') != std::string_view::npos) std::abort();
        if (!nlohmann::json::parse(r, nullptr, false).is_object()) std::abort();
    }
    size_t lastNewline = text.rfind('\n');
    if (c.tornBytes != (lastNewline == std::string_view::npos ? text.size() : text.size() - lastNewline - 1)) std::abort();

    const size_t budget = 64 + size % 2048;
    std::string compacted = CompactOutbox(c, budget, 1);
    OutboxContents k = ReadOutbox(compacted);
    if (k.unreadable || k.tornBytes) std::abort();
    if (k.records.size() > c.records.size()) std::abort();
    // The kept ones are the newest, in order, as they were.
    size_t offset = c.records.size() - k.records.size();
    for (size_t i = 0; i < k.records.size(); ++i)
        if (k.records[i] != c.records[offset + i]) std::abort();
    // Nothing goes uncounted (short of the count's own ceiling).
    if (Lost(c) < UINT64_MAX - c.records.size() - 1 && k.dropped != Lost(c) + 1 + offset) std::abort();
    if (!k.records.empty() && compacted.size() > budget) std::abort();

    // The file itself: opened (which mends a torn end), appended to, read back.
    fs::path dir = Folder();
    std::ofstream(dir / AnalyticsOutbox::FileName, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    {
        AnalyticsOutbox outbox(dir, 4096);
        if (!outbox.Append({{"kind", "progression"}, {"progression", std::string(text.substr(0, 40))}})) std::abort();
    }
    std::ifstream in(dir / AnalyticsOutbox::FileName, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), {});
    OutboxContents a = ReadOutbox(after);
    if (a.tornBytes || after.size() > 4096 || a.records.empty()) std::abort();
    if (!nlohmann::json::parse(a.records.back(), nullptr, false).contains("progression")) std::abort();
    return 0;
}
