#include "engine/desktop/GLDriverResidency.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace engine
{

namespace
{

// The drivers live in a "dri" folder (swrast_dri.so, iris_dri.so, libgallium-*.so on newer systems);
// the EGL vendor library that loads them is libEGL_<vendor> (libEGL_mesa.so.0).
bool isGLDriver(const char* path)
{
    return path && (std::strstr(path, "/dri/") != nullptr || std::strstr(path, "/libEGL_") != nullptr);
}

int pinIfDriver(struct dl_phdr_info* info, size_t, void*)
{
    if (isGLDriver(info->dlpi_name))
        // A reference that is never dropped; RTLD_NOLOAD: only what is loaded already.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void keepGLDriverLoaded()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    dl_iterate_phdr(pinIfDriver, nullptr);
}

}  // namespace engine
