#include "ml/Resources.h"

// The sound constants call this while the program starts; kPathSound and kSoundsEXT are defined
// before them in the header, so they are made first.
std::string soundPath(const std::string& baseName)
{
    return kPathSound + baseName + kSoundsEXT;
}
