/*
 * Builds a slot and runs its node initialisation before handing it out.
 */
#include "scenes/gamegs/TowerMenu.h"

IntrusivePtr<TowerMenuSlot> TowerMenuSlot::create(Kind kind)
{
    IntrusivePtr<TowerMenuSlot> slot = make_intrusive<TowerMenuSlot>(kind);
    slot->init();
    return slot;
}
