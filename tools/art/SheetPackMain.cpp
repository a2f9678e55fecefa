// td_sheetpack SHEET.plist [--double DIR] IMAGE.png...: packs the images into SHEET.png and describes
// them in SHEET.plist; each frame is named after its image file ("button_normal.png"). With --double,
// DIR holds a double-size rendering of every image under the same name, and SHEET@2x.png is the same
// sheet at twice the pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/SpriteSheet.h"
#include "tools/art/TextFile.h"

namespace
{

constexpr int kPadding = 2;
constexpr int kMaxSide = 4096;

std::string baseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isPlainName(const std::string& name)
{
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-'))
            return false;
    return !name.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: td_sheetpack SHEET.plist [--double DIR] IMAGE.png...\n");
        return 2;
    }
    std::string plist = argv[1];
    if (plist.size() < 7 || plist.substr(plist.size() - 6) != ".plist")
    {
        std::fprintf(stderr, "td_sheetpack: the sheet '%s' must end in .plist\n", plist.c_str());
        return 2;
    }
    const std::string stem = plist.substr(0, plist.size() - 6);
    std::string texturePath = stem + ".png";
    int first = 2;
    std::string doubles;
    if (argc > 3 && std::string(argv[2]) == "--double")
    {
        doubles = argv[3];
        first = 4;
    }
    art::SpriteSheet sheet;
    for (int i = first; i < argc; ++i)
    {
        std::string name = baseName(argv[i]);
        if (!isPlainName(name))
        {
            std::fprintf(stderr, "td_sheetpack: frame name '%s' is not lower-case letters, digits, _ . -\n",
                         name.c_str());
            return 1;
        }
        art::RgbaImage image, doubled;
        std::string error;
        if (!image.load(argv[i], error) || (!doubles.empty() && !doubled.load(doubles + "/" + name, error)))
        {
            std::fprintf(stderr, "td_sheetpack: %s\n", error.c_str());
            return 1;
        }
        if (doubles.empty())
            sheet.add(name, image);
        else if (!sheet.add(name, image, doubled, error))
        {
            std::fprintf(stderr, "td_sheetpack: %s\n", error.c_str());
            return 1;
        }
    }
    std::string error;
    if (!sheet.pack(kPadding, kMaxSide, error))
    {
        std::fprintf(stderr, "td_sheetpack: %s: %s\n", plist.c_str(), error.c_str());
        return 1;
    }
    if (!sheet.texture().savePng(texturePath) ||
        (!doubles.empty() && !sheet.doubleTexture().savePng(stem + "@2x.png")) ||
        !art::writeTextFile(plist, sheet.plistText(baseName(texturePath))))
    {
        std::fprintf(stderr, "td_sheetpack: cannot write %s\n", plist.c_str());
        return 1;
    }
    std::printf("%s: %zu frames on %dx%d\n", plist.c_str(), sheet.frames().size(), sheet.texture().width(),
                sheet.texture().height());
    return 0;
}
