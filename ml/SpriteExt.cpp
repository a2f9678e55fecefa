#include "ml/SpriteExt.h"

#include "engine/render/GLProgram.h"
#include "engine/texture/Texture2D.h"

// Out of line: the sprite's members need their complete types here.
SpriteExt::SpriteExt() = default;

SpriteExt::~SpriteExt() = default;

bool SpriteExt::init()
{
    return engine::Sprite::init() && NodeExt::init();
}
