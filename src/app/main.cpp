#include <iostream>
#include <string_view>
#include <vector>

#include "app/App.h"

#if defined(__SANITIZE_ADDRESS__)
// The display libraries keep a few allocations until the process ends; our own leaks still count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libopenal.so\n";
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return isle::RunGame(args, std::cout, std::cerr);
}
