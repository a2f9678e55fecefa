#pragma once
// Sprite sheets loaded under a key, and sprites and textures by name. A frame f of a sheet loaded with
// key k is named k + "::" + f; any other name is an image file.
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "ml/IntrusivePtr.h"
#include "ml/Singlton.h"

class ImageManager : public Singlton<ImageManager>
{
public:
    // Registers every frame of the sheet under key + "::" + frame (the key defaults to the sheet); a
    // sheet already loaded is not loaded again, a frame name already taken keeps its first frame (logged).
    // The frames never reach the engine's shared frame cache.
    void load_plist(const std::string& sheet, const std::string& key = "");
    // Forgets the frames of the key and the record of their sheet's texture.
    void unload_plist(const std::string& key);
    // Reserves a sheet loaded under its own name for unloadReservedPlists().
    void addUnloadPlist(const std::string& name);
    // Unloads every reserved sheet, then lets the engine drop the textures nobody uses any more.
    void unloadReservedPlists();
    // The texture of the sheet's frames, or null (logged).
    engine::Texture2D* textureForPLIST(const std::string& sheet) const;
    // The registered frame, or null.
    engine::SpriteFrame* spriteFrame(const std::string& name) const;
    // Changes whenever a frame is registered or forgotten, or the instance is made or destroyed: a frame
    // looked up before (or found missing) is still the answer while it stays the same.
    static uint64_t version();

    // A new sprite of a registered frame, else of the image file; else (logged) of the placeholder
    // checkerboard, so that a damaged or missing image shows as a gap and the game goes on.
    static IntrusivePtr<engine::Sprite> sprite(const std::string& name);
    // A registered frame or an image file of that name exists.
    static bool exists(const std::string& name);
    // The engine's texture of an image file (not a frame name); null when it cannot be loaded.
    static engine::Texture2D* texture(const std::string& name);

private:
    ImageManager();
    ~ImageManager() override;
    friend class Singlton<ImageManager>;
    static void changed();

    // Looked up for every sprite a description names.
    std::unordered_map<std::string, IntrusivePtr<engine::SpriteFrame>> _frames;
    std::map<std::string, IntrusivePtr<engine::Texture2D>> _sheetTextures;
    std::set<std::string> _reserved;
};
