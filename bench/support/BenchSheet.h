#pragma once
// Generated art for the benchmarks: sprite sheets of a creep, its health bar and a hit effect, written
// as PNG and property list into a scratch folder, and a scratch folder that goes at the end.
#include <string>
#include <vector>

namespace td::bench
{

class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Ends with "/".
    const std::string& path() const { return _path; }
    // Writes the file (folders made as needed); its full path.
    std::string write(const std::string& relative, const std::string& text) const;

private:
    std::string _path;
};

struct SheetFrame
{
    std::string name;
    int width;
    int height;
    unsigned rgba;  // one colour, 0xRRGGBBAA
};

// A sheet of the frames side by side (two free pixels between them) as `name`.png and `name`.plist in
// the folder; the plist's path relative to it.
std::string writeSheet(const ScratchFolder& folder, const std::string& name, const std::vector<SheetFrame>& frames);

}  // namespace td::bench
