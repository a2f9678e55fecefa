#pragma once
// Places boxes on a sheet as small as it finds: every box keeps `padding` free pixels to its neighbours
// and to the sheet's edges. The same boxes in the same order always give the same places.
#include <vector>

namespace art
{

class RectPacker
{
public:
    struct Box
    {
        int width = 0;
        int height = 0;
    };
    struct Place
    {
        int x = 0;
        int y = 0;
    };

    // False when the boxes do not fit a square of `maxSide` pixels; nothing is kept then.
    bool pack(const std::vector<Box>& boxes, int padding, int maxSide);

    int sheetWidth() const { return _width; }
    int sheetHeight() const { return _height; }
    // The top-left corner of each box, in the order given.
    const std::vector<Place>& places() const { return _places; }

private:
    // The sheet height the boxes need at this width, 0 when they do not fit maxSide.
    static int heightAtWidth(const std::vector<Box>& boxes, int padding, int width, int maxSide,
                             std::vector<Place>* places);

    int _width = 0;
    int _height = 0;
    std::vector<Place> _places;
};

}  // namespace art
