#pragma once

namespace engine
{

// Keeps the loaded GL driver modules (and their EGL vendor library) mapped until the process ends. The software and hardware
// drivers keep some state in their globals for the life of the process; when the EGL display is
// terminated at exit they are unloaded, and the leak checker then takes that state for our leak.
// Called once a context exists (the driver is loaded by then).
void keepGLDriverLoaded();

}  // namespace engine
