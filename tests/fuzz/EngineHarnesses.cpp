// Harnesses of the engine's readers: property lists, image files, bitmap fonts and sprite sheets.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/files/PropertyList.h"
#include "engine/label/FontCache.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/Harnesses.h"

namespace td::fuzz
{

namespace
{

// A small PNG that the inputs' pages and sheets may name ("page.png", "fuzz.png").
const std::vector<uint8_t>& smallPng()
{
    // Made once per process: 16 x 16 pixels of four bytes, 1024 bytes in all, are encoded to a
    // file and read back. The result stays in memory, so it can be written out again after
    // endInput() has removed the res folder.
    static const std::vector<uint8_t> bytes = []
    {
        std::vector<uint8_t> rgba(16 * 16 * 4, 200);
        std::string path = FuzzWorld::get().scratch() + "small.png";
        engine::Image::writeImageFile(path, rgba.data(), 16, 16);
        return engine::Image::readFile(path);
    }();
    return bytes;
}

void writeSmallPng(const std::string& relative)
{
    FuzzWorld::get().write(relative, smallPng().data(), smallPng().size());
}

}  // namespace

int propertyList(const uint8_t* data, size_t size)
{
    engine::Value root;
    // Refused input is a valid outcome. Input that parses must also parse again once written out;
    // the two values are not compared.
    if (engine::PropertyList::parse(data, size, "fuzz", root))
    {
        std::string text = engine::PropertyList::write(root);
        engine::Value again;
        if (!engine::PropertyList::parse(text.data(), text.size(), "fuzz (written again)", again))
            std::abort();
    }
    return 0;
}

int imageFile(const uint8_t* data, size_t size)
{
    engine::Image header;
    bool known = header.initWithHeader(data, size);
    engine::Image image;
    if (image.initWithImageData(data, size))
    {
        // A full decode requires that the header was readable too and gave the same size. The
        // reverse is not required: a good header may precede broken pixel data. The factors are
        // widened to size_t before multiplying, so that the product does not overflow an int.
        if (!known || image.getWidth() != header.getWidth() || image.getHeight() != header.getHeight() ||
            image.getPixels().size() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4)
            std::abort();
        image.premultiplyAlpha();
    }
    return 0;
}

int bitmapFont(const uint8_t* data, size_t size)
{
    FuzzWorld& world = FuzzWorld::get();
    engine::Scene* scene = world.scene();
    world.write("res/fonts/fuzz.fnt", data, size);
    writeSmallPng("res/fonts/page.png");
    // Every input uses the same font name, so a font cached earlier must not answer for this one.
    engine::FontCache::resetInstance();
    engine::Label* label = engine::Label::createWithBMFont(
        "fonts/fuzz.fnt", "Fuzz 0123 \xc3\xa4\xe2\x82\xac\nline two", engine::TextHAlignment::CENTER, 120.f);
    if (label)
    {
        scene->addChild(label);
        world.step(1);
    }
    world.endInput();
    engine::FontCache::resetInstance();
    return 0;
}

int spriteSheet(const uint8_t* data, size_t size)
{
    FuzzWorld& world = FuzzWorld::get();
    engine::Scene* scene = world.scene();
    world.write("res/sheets/fuzz.plist", data, size);
    writeSmallPng("res/sheets/fuzz.png");
    {
        // Local to the block, so the cache and its hold on the frames end before the textures are
        // cleaned up below.
        engine::SpriteFrameCache frames;
        if (frames.addSpriteFramesWithFile("sheets/fuzz.plist"))
            for (const auto& [name, frame] : frames.getSpriteFrames())
                if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame.get()))
                    scene->addChild(sprite);
        // Runs whether or not the engine's own cache accepted the sheet, so the game's loader
        // meets refused sheets too.
        ImageManager::shared().load_plist("sheets/fuzz.plist", "fuzz");
        scene->addChild(ImageManager::sprite("fuzz::a.png"));
        world.step(1);
    }
    world.endInput();
    // The order matters: the nodes went in endInput(), the manager goes here, and only then can
    // textures they held count as unused.
    Singlton<ImageManager>::reset();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}

}  // namespace td::fuzz
