#pragma once
// A fresh folder under the test temporary folder for the files a test writes; FileUtils can be pointed at
// it. Gone with its contents at the end, and a FileUtils pointed at it is reset then.
#include <cstdint>
#include <string>
#include <vector>

namespace td::test
{

class ScratchResources
{
public:
    // A new folder named `prefix` plus a unique suffix.
    explicit ScratchResources(const std::string& prefix = "td");
    ~ScratchResources();
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    // Full path, ending with "/".
    const std::string& path() const { return _path; }
    std::string path(const std::string& relative) const { return _path + relative; }

    // A fresh FileUtils whose resource root is the folder, with these search paths ("" is the folder).
    void makeResourceRoot(const std::vector<std::string>& searchPaths = {""});
    // A fresh FileUtils whose only search path is the folder.
    void makeOnlySearchPath();

    // Creates the file (and its folders) below the folder; returns its full path.
    std::string write(const std::string& relative, const std::string& content = "x") const;
    std::string write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    // A w x h PNG of one colour (0xRRGGBBAA), opaque white by default.
    void writePng(const std::string& relative, int w, int h, uint32_t rgba = 0xFFFFFFFF) const;
    // A w x h image of RGBA pixels: PNG (RGB without `keepAlpha`), or JPEG by the extension.
    void writeImage(const std::string& relative, int w, int h, const std::vector<uint8_t>& rgba,
                    bool keepAlpha = true) const;
    // The whole file at a full path, "" when missing.
    static std::string read(const std::string& fullPath);

private:
    std::string _path;
    bool _pointedAt = false;
};

}  // namespace td::test
