#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace engine
{

// __FILE__ is relative to the source root (see -ffile-prefix-map in the build); drop the extension.
static std::string sourcePathWithoutExtension(const char* file)
{
    std::string path(file);
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

void assertionFailed(const char* condition, const char* file)
{
    std::string message = std::string(condition) + " (" + sourcePathWithoutExtension(file) + ")";
    log("Assertion failed: %s", message.c_str());
    std::fprintf(stderr, "Assertion failed: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
