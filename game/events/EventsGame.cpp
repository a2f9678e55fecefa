/*
 * Ties event names to their classes in the shared object factory. GameBoard::init() calls book()
 * whenever a board is set up, so names booked before are passed over.
 */
#include "game/events/EventsGame.h"

#include "game/events/EventAreaDamage.h"
#include "game/events/EventCreateEffect.h"
#include "game/events/EventCreateUnit.h"
#include "game/events/EventCreateUnitReverseRoute.h"
#include "game/events/EventDestroyTarget.h"
#include "game/events/EventHeroMoveTo.h"
#include "game/events/EventHeroTestDrive.h"
#include "game/events/EventRateTowers.h"
#include "ml/ObjectFactory.h"

namespace
{
template <class Kind>
void bookOnce(const char* key)
{
    // This also leaves in place a kind that other code has booked under the same key.
    if (!Factory::shared().isBooked(key))
        Factory::shared().book<Kind>(key);
}
}  // namespace

namespace EventsGame
{

void book()
{
    // The keys are lookup names: data that uses one stops finding its event if the key changes
    // here.
    bookOnce<EventCreateUnit>("createunit");
    bookOnce<EventCreateUnitReverseRoute>("createunit_reverseroute");
    bookOnce<EventAreaDamage>("areadamage");
    bookOnce<EventCreateEffect>("createeffect");
    bookOnce<EventDestroyTarget>("destroytarget");
    bookOnce<EventRateTowers>("ratetowers");
    bookOnce<EventHeroMoveTo>("heromove");
    bookOnce<EventHeroTestDrive>("herotestsrive");
}

}  // namespace EventsGame
