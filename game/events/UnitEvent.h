#pragma once
// The base of the battle's events that act around the unit whose list runs them (the holder).
#include <string>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "ml/events/EventBase.h"

class GameBoard;
class Unit;

class UnitEvent : public EventBase
{
public:
    // The battle's events read no parameter back.
    std::string getParam(const std::string& name) override { return std::string(); }

protected:
    // The unit whose list runs the event; a context that is not a unit is a content error.
    static Unit* holder(NodeExt* context);
    // The living units within the radius of the holder, in board order.
    static std::vector<IntrusivePtr<Unit>> unitsAround(Unit* holder, float radius);
    // A comma-separated list of names.
    static std::vector<std::string> names(const std::string& value);
};
