/*
 * Searches for a small sheet by packing the same boxes at a series of widths and comparing the
 * resulting areas. pack() chooses the widths and keeps the best; heightAtWidth() does one packing
 * with stb_rect_pack and reports the height used. Only a final run at the winning width stores the
 * positions.
 */
#include "tools/art/RectPacker.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_rect_pack.h>

namespace art
{

namespace
{
// Sheet widths are tried in steps of this many pixels.
constexpr int kWidthStep = 8;
}  // namespace

int RectPacker::heightAtWidth(const std::vector<Box>& boxes, int padding, int width, int maxSide,
                              std::vector<Place>* places)
{
    // Each box grows by the padding on its right and bottom; the sheet loses it on its left and top.
    int inner = width - padding;
    // stb_rect_pack wants at least as many nodes as the target is wide; the minimum of 1 covers a
    // width no larger than the padding.
    std::vector<stbrp_node> nodes(size_t(std::max(inner, 1)));
    stbrp_context context;
    stbrp_init_target(&context, inner, maxSide - padding, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        // The id ties each rectangle to its box, so places can be filled in the caller's order.
        rects[i].id = int(i);
        rects[i].w = boxes[i].width + padding;
        rects[i].h = boxes[i].height + padding;
    }
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size())))
        return 0;
    int used = 0;
    for (const stbrp_rect& r : rects)
        used = std::max(used, r.y + r.h);
    if (places)
    {
        places->resize(boxes.size());
        for (const stbrp_rect& r : rects)
            (*places)[size_t(r.id)] = Place{r.x + padding, r.y + padding};
    }
    // `used` already holds the padding below the lowest box; this adds the top one. A single box
    // 10 high with padding 2 needs 12 + 2 = 14.
    return used + padding;
}

bool RectPacker::pack(const std::vector<Box>& boxes, int padding, int maxSide)
{
    _width = _height = 0;
    _places.clear();
    double area = 0;
    int widest = 1;
    for (const Box& b : boxes)
    {
        area += double(b.width + padding) * (b.height + padding);
        widest = std::max(widest, b.width + 2 * padding);
    }
    int side = int(std::ceil(std::sqrt(area)));
    // Tries widths from about 0.7 to 2 times the side of a square of the same padded area, but
    // none too narrow for the widest box. An empty list leaves no width to try, so pack() returns
    // false.
    int first = std::max(widest, side * 7 / 10);
    int last = std::min(maxSide, side * 2 + widest);
    first = (first + kWidthStep - 1) / kWidthStep * kWidthStep;
    int bestWidth = 0, bestHeight = 0;
    for (int width = first; width <= last; width += kWidthStep)
    {
        int height = heightAtWidth(boxes, padding, width, maxSide, nullptr);
        if (height == 0)
            continue;
        // The product is taken in long long so that it cannot overflow int. Between equal areas
        // the sheet with the shorter long side wins.
        long long cost = (long long)width * height, best = (long long)bestWidth * bestHeight;
        if (bestWidth == 0 || cost < best ||
            (cost == best && std::max(width, height) < std::max(bestWidth, bestHeight)))
        {
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestWidth == 0)
        return false;
    _width = bestWidth;
    _height = heightAtWidth(boxes, padding, bestWidth, maxSide, &_places);
    return true;
}

}  // namespace art
