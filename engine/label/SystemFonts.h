#pragma once
// Which TrueType file stands for a system font name. A name is looked for as "fonts/" + name + ".ttf"
// along the resource search paths first (a game may ship its own); then the table of known names gives a
// file, looked for under "fonts/" and then in the system font folder. Names the table does not know get
// the default face, DejaVu Sans.
#include <string>

namespace engine
{

class SystemFonts
{
public:
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu/";
    static constexpr const char* kDefaultFile = "DejaVuSans.ttf";

    // The file name (without folder) the table gives for a name; the default file for unknown names.
    static std::string fileNameFor(const std::string& name);
    // The full path of the file to use for a name; "" when none exists.
    static std::string fullPathFor(const std::string& name);
};

}  // namespace engine
