/*
 * Produces temporary sprite sheets of solid rectangles. ScratchFolder creates a uniquely named
 * directory and deletes it with its contents on destruction, so it must outlive every use of the
 * files. writeSheet first measures the frames, then paints them into one RGBA buffer while
 * collecting their plist entries, and finally writes both files into that folder.
 */
#include "bench/support/BenchSheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/texture/Image.h"

namespace td::bench
{

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "td_bench_XXXXXX").string();
    // mkdtemp replaces the X characters in place, hence the writable string. On failure _path
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()))
        _path = pattern + "/";
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    if (!_path.empty())
        std::filesystem::remove_all(_path, ignored);
}

std::string ScratchFolder::write(const std::string& relative, const std::string& text) const
{
    const std::string full = _path + relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    // The temporary stream closes at the end of the statement, so the text is flushed before the
    // path is returned.
    std::ofstream(full, std::ios::binary) << text;
    return full;
}

std::string writeSheet(const ScratchFolder& folder, const std::string& name, const std::vector<SheetFrame>& frames)
{
    int width = 0, height = 0;
    for (const SheetFrame& frame : frames)
    {
        // Each frame brings its own gap, the last one included: frames of 10x4 and 6x8 give a
        // sheet of 20x8, with the second frame at x = 12.
        width += frame.width + 2;
        height = std::max(height, frame.height);
    }
    // Zero bytes leave the gaps, and the space below shorter frames, fully transparent.
    std::vector<uint8_t> pixels(size_t(width * height) * 4, 0);
    std::string entries;
    int x = 0;
    for (const SheetFrame& frame : frames)
    {
        for (int row = 0; row < frame.height; ++row)
            for (int column = 0; column < frame.width; ++column)
            {
                uint8_t* p = &pixels[size_t((row * width + x + column) * 4)];
                // The highest byte is red: 0xFF8000FF becomes 255, 128, 0, 255.
                p[0] = uint8_t(frame.rgba >> 24);
                p[1] = uint8_t(frame.rgba >> 16);
                p[2] = uint8_t(frame.rgba >> 8);
                p[3] = uint8_t(frame.rgba);
            }
        const std::string size = std::to_string(frame.width) + "," + std::to_string(frame.height);
        // The source size equals the frame size and the offset is zero, so the frame counts as
        // untrimmed. The second frame of the example above gets {{12,0},{6,8}}.
        entries += "<key>" + frame.name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                   ",0},{" + size + "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key>"
                   "<false/><key>sourceSize</key><string>{" + size + "}</string></dict>";
        x += frame.width + 2;
    }
    engine::Image::writeImageFile(folder.path() + name + ".png", pixels.data(), width, height, true);
    folder.write(name + ".plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
                     entries + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                     "<key>textureFileName</key><string>" + name + ".png</string></dict></dict></plist>\n");
    return name + ".plist";
}

}  // namespace td::bench
