// The command line: arguments are the input split at NUL bytes. Whatever they are, parsing ends with
// options the game can use or a message, never both, and the help text can always be made.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

using namespace isle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (size_t begin = 0; begin <= text.size();) {
        size_t nul = text.find('\0', begin);
        if (nul == std::string_view::npos) nul = text.size();
        args.push_back(text.substr(begin, nul - begin));
        begin = nul + 1;
    }
    ParsedCommandLine p = ParseCommandLine(args);
    if (p.error) {
        if (p.error->empty()) std::abort();
        return 0;
    }
    const AppOptions& o = p.options;
    if (o.frames < 0 || o.levels < 0) std::abort();
    if (o.windowWidth < 64 || o.windowHeight < 64 || o.windowWidth > 16384 || o.windowHeight > 16384) std::abort();
    for (const ScreenshotAt& shot : o.screenshotsAt)
        if ((shot.frame > 0) == !shot.moment.empty() || shot.file.empty()) std::abort();
    (void)UsageText("isle-rush");
    return 0;
}
