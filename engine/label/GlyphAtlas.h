#pragma once
// Texture pages that rasterised glyphs are packed into, in rows (shelves). The pages are textures of raw
// RGBA pixels: white, with the glyph coverage as alpha (not premultiplied), so a renderer tints them with
// the label's colour. Pixels are written into a copy first and reach the textures on commit(), once per
// layout rather than once per glyph. The textures are the atlas's own, not entered in the TextureCache.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

class GlyphAtlas
{
public:
    static constexpr int kDefaultPageSize = 512;
    // Free pixels kept around every glyph, so filtering never reaches a neighbour.
    static constexpr int kPadding = 1;

    // `name` keys the page textures (name + "#" + page index).
    explicit GlyphAtlas(std::string name, int pageSize = kDefaultPageSize);

    // Places a width x height coverage bitmap; a glyph larger than a page gets a page of its own.
    // Sets the page index and the rectangle in texture pixels.
    void add(const std::vector<uint8_t>& coverage, int width, int height, int& page, Rect& rect);
    void commit();
    Texture2D* getTexture(int page) const;
    size_t getPageCount() const { return _pages.size(); }

private:
    struct Page
    {
        int size = 0;
        std::vector<uint8_t> rgba;
        RefPtr<Texture2D> texture;
        int shelfX = kPadding;
        int shelfY = kPadding;
        int shelfHeight = 0;
        bool dirty = false;
    };
    // Finds room on the last page or opens a new one; returns the page index.
    int place(int width, int height, int& x, int& y);
    void addPage(int size);

    std::string _name;
    int _pageSize;
    std::vector<Page> _pages;
};

}  // namespace engine
