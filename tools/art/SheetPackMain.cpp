// td_sheetpack SHEET.plist [--double DIR] [--max-side N] [--part PART.plist PREFIX[,PREFIX...]]... IMAGE.png...:
// packs the images into SHEET.png (at most N pixels a side, 4096 by default) and describes them in
// SHEET.plist; each frame is named after its image file ("button_normal.png"). With --double, DIR holds a
// double-size rendering of every image under the same name, and SHEET@2x.png is the same sheet at twice
// the pixels. Each part is one more property list beside SHEET.plist on the same texture, holding the
// frames whose names begin with one of its prefixes, so that it loads under a key of its own and still
// draws in the same batch.
#include <cstdio>
#include <cstdlib>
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

struct Part
{
    std::string plist;
    std::vector<std::string> prefixes;
};

std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(text.substr(start, comma - start));
    items.push_back(text.substr(start));
    return items;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr,
                     "usage: td_sheetpack SHEET.plist [--double DIR] [--max-side N] [--part PART.plist PREFIX,...]... "
                     "IMAGE.png...\n");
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
    std::vector<Part> parts;
    int maxSide = kMaxSide;
    for (;;)
    {
        std::string option = first < argc ? argv[first] : "";
        if (option == "--double" && first + 1 < argc)
        {
            doubles = argv[first + 1];
            first += 2;
        }
        else if (option == "--part" && first + 2 < argc)
        {
            parts.push_back({folderOf(plist) + baseName(argv[first + 1]), splitCommas(argv[first + 2])});
            first += 3;
        }
        else if (option == "--max-side" && first + 1 < argc && std::atoi(argv[first + 1]) > 0)
        {
            maxSide = std::atoi(argv[first + 1]);
            first += 2;
        }
        else
            break;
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
    if (!sheet.pack(kPadding, maxSide, error))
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
    for (const Part& part : parts)
        if (!art::writeTextFile(part.plist, sheet.plistText(baseName(texturePath), part.prefixes)))
        {
            std::fprintf(stderr, "td_sheetpack: cannot write %s\n", part.plist.c_str());
            return 1;
        }
    std::printf("%s: %zu frames on %dx%d\n", plist.c_str(), sheet.frames().size(), sheet.texture().width(),
                sheet.texture().height());
    return 0;
}
