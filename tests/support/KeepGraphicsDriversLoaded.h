#pragma once
// For test programs that open windows. Every test opens and closes one; closing the last unloads the GL
// driver, and the leak checker of the sanitizer build then reports what the driver still held as leaks of
// unknown code. Kept loaded, the driver's memory stays reachable and real leaks stand out.
#include <dlfcn.h>

namespace td::test
{

struct KeepGraphicsDriversLoaded
{
    KeepGraphicsDriversLoaded()
    {
        for (const char* library : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "libdbus-1.so.3"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
};

// One per test program that includes this header, made before its tests run.
inline const KeepGraphicsDriversLoaded keepGraphicsDriversLoaded;

}  // namespace td::test
