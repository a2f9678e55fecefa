/*
 * Packs glyph bitmaps left to right into shelves on square pages, keeping a pixel copy of each
 * page beside its texture. A glyph passes through place(), which picks the spot, and add(), which
 * writes its alpha and marks the page dirty; commit() then uploads the dirty pages whole. Until
 * that call the textures lack the new glyphs.
 */
#include "engine/label/GlyphAtlas.h"

#include <algorithm>

#include "engine/texture/Image.h"

namespace engine
{

GlyphAtlas::GlyphAtlas(std::string name, int pageSize) : _name(std::move(name)), _pageSize(pageSize) {}

void GlyphAtlas::addPage(int size)
{
    Page page;
    page.size = size;
    page.rgba.resize(size_t(size) * size_t(size) * 4);
    // Blank pixels are white with zero alpha, so filtering at a glyph's edge does not mix in
    // black.
    for (size_t i = 0; i < page.rgba.size(); i += 4)
        page.rgba[i] = page.rgba[i + 1] = page.rgba[i + 2] = 255;
    Image image;
    image.initWithRawData(page.rgba.data(), size, size, false);
    page.texture = Texture2D::createWithImage(image, _name + "#" + std::to_string(_pages.size()));
    _pages.push_back(std::move(page));
}

int GlyphAtlas::place(int width, int height, int& x, int& y)
{
    // Padding counts on both sides: a glyph 600 wide needs 602, so with 512 pages it gets one of
    // 1024.
    int needed = std::max(width, height) + 2 * kPadding;
    if (needed > _pageSize)
    {
        int size = 1;
        while (size < needed)
            size *= 2;
        addPage(size);
    }
    else if (_pages.empty() || _pages.back().size != _pageSize)
    {
        addPage(_pageSize);
    }
    Page* page = &_pages.back();
    // With shelfX at 480 on a 512 page, a glyph 40 wide would end at 521, so a new shelf starts
    // below the tallest glyph of this one.
    if (page->shelfX + width + kPadding > page->size)
    {
        page->shelfY += page->shelfHeight + kPadding;
        page->shelfX = kPadding;
        page->shelfHeight = 0;
    }
    if (page->shelfY + height + kPadding > page->size)
    {
        addPage(_pageSize);
        // Adding a page can move the vector's storage, so the old pointer must not be used.
        page = &_pages.back();
    }
    x = page->shelfX;
    y = page->shelfY;
    page->shelfX += width + kPadding;
    page->shelfHeight = std::max(page->shelfHeight, height);
    return int(_pages.size()) - 1;
}

void GlyphAtlas::add(const std::vector<uint8_t>& coverage, int width, int height, int& page, Rect& rect)
{
    int x = 0, y = 0;
    page = place(width, height, x, y);
    Page& target = _pages[size_t(page)];
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            size_t to = (size_t(y + row) * size_t(target.size) + size_t(x + column)) * 4;
            target.rgba[to + 3] = coverage[size_t(row) * size_t(width) + size_t(column)];
        }
    target.dirty = true;
    rect = Rect(float(x), float(y), float(width), float(height));
}

void GlyphAtlas::commit()
{
    for (Page& page : _pages)
        if (page.dirty)
        {
            page.texture->updateWithData(page.rgba.data(), page.size, page.size);
            page.dirty = false;
        }
}

Texture2D* GlyphAtlas::getTexture(int page) const
{
    return page >= 0 && size_t(page) < _pages.size() ? _pages[size_t(page)].texture.get() : nullptr;
}

}  // namespace engine
