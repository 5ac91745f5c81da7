#pragma once
// The browser page's query string, read as the command line: "?scene=race&autoplay&levels=2" is
// "--scene race --autoplay --levels 2". Only the options that make sense in a page are taken.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace isle {

struct PageArgs {
    std::vector<std::string> args;      // command-line words, program name excluded
    std::optional<std::string> error;   // set when the query names something the page cannot use
};

// `query` may start with '?'. Values are percent-decoded; '+' reads as a space.
PageArgs ArgsFromQuery(std::string_view query);

}  // namespace isle
