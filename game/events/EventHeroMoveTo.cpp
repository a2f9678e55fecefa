/*
 * Looks up a hero by name on the board the context belongs to and hands it to moveHero(). The
 * board comes from EventContexts, so the event can run from a level's list as well as from a
 * unit's.
 */
#include "game/events/EventHeroMoveTo.h"

#include "game/events/EventContexts.h"
#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"

void EventHeroMoveTo::setParam(const std::string& name, const std::string& value)
{
    if (name == "hero" || name == "target")
        _hero = value;
    else if (name == "to")
        _to = strTo<engine::Point>(value);
    else
        UnitEvent::setParam(name, value);
}

void EventHeroMoveTo::execute(NodeExt* context)
{
    GameBoard* board = EventContexts::boardOf(context);
    TD_ASSERT(board);
    for (const IntrusivePtr<Unit>& hero : board->getHeroes())
        if (hero->getName() == _hero)
        {
            board->moveHero(hero.ptr(), _to);
            return;
        }
}
