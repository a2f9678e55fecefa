/*
 * Keeps a hero name and, when the "useHero" setting is on, writes it to the log; with the setting
 * off execute() does nothing.
 */
#include "game/events/EventHeroTestDrive.h"

#include "engine/base/Log.h"
#include "ml/Config.h"

void EventHeroTestDrive::setParam(const std::string& name, const std::string& value)
{
    if (name == "hero")
        _hero = value;
    else
        UnitEvent::setParam(name, value);
}

void EventHeroTestDrive::execute(NodeExt* context)
{
    if (!Config::shared().get<bool>("useHero"))
        return;
    engine::log("EventHeroTestDrive: the test drive of hero [%s] is offered (no test-drive layer yet)",
                _hero.c_str());
}
