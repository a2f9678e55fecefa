// td_tojpeg IMAGE.png IMAGE.jpg [QUALITY]: writes an opaque picture as JPEG (quality 90 by default).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/art/RgbaImage.h"

// Checks the arguments before touching a file, then decodes and encodes through one RgbaImage;
// status 2 means bad usage, 1 a failed load or save.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: td_tojpeg IMAGE.png IMAGE.jpg [QUALITY]\n");
        return 2;
    }
    // atoi gives 0 for text that is no number, which the range check turns away; "85x" passes as
    // 85.
    int quality = argc == 4 ? std::atoi(argv[3]) : 90;
    if (quality < 1 || quality > 100)
    {
        std::fprintf(stderr, "td_tojpeg: quality must be 1 to 100\n");
        return 2;
    }
    art::RgbaImage image;
    std::string error;
    if (!image.load(argv[1], error))
    {
        std::fprintf(stderr, "td_tojpeg: %s\n", error.c_str());
        return 1;
    }
    if (!image.saveJpeg(argv[2], quality))
    {
        std::fprintf(stderr, "td_tojpeg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
