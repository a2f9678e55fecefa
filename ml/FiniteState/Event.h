#pragma once
// An event of a machine. Its tag indexes the transition tables of the states, so it is a small
// non-negative integer.
#include <string>

#include "ml/FiniteState/Types.h"

namespace FiniteState
{
class Machine;

class Event
{
public:
    explicit Event(Machine& machine);
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The tag must not be used by another event of the machine.
    void set_name(Tag tag);
    // The name must not be used by another event of the machine.
    void set_string_name(const std::string& name);
    Tag get_name() const { return _name; }
    const std::string& get_string_name() const { return _stringName; }
    Machine& machine() const { return _machine; }

private:
    Machine& _machine;
    std::string _stringName;
    Tag _name = -1;
};

}  // namespace FiniteState
