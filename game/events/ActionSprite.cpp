/*
 * Adds a sprite to the board's layer and runs a clone of the action on it, so one action can serve
 * many calls; without an action or a layer it does nothing.
 */
#include "game/events/ActionSprite.h"

#include "engine/action/Action.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardLayer.h"
#include "game/gameboard.h"

void showActionSprite(GameBoard& board, engine::Action* action, const engine::Point& at, int z)
{
    BoardLayer* layer = board.getGameLayer();
    if (!action || !layer)
        return;
    engine::Sprite* sprite = engine::Sprite::create();
    layer->addObject(sprite, z);
    sprite->runAction(action->clone());
    sprite->setPosition(at);
}
