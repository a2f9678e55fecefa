#pragma once
// A machine whose transitions and start state are read from XML. The derived machine creates its
// states and events (with their string names) in code, then calls load:
//   <machine start_state="idle">
//     <transitions>
//       <idle go="walk"/>          element = source state, attribute = event, value = target state
//       <idle hit="death"/>        one transition per element; repeat the element for more
//     </transitions>
//     <params .../>                handed to load_params
//   </machine>
// Every other child element is handed to load_other.
#include <pugixml.hpp>

#include "ml/FiniteState/Machine.h"

class MachineExt : public FiniteState::Machine
{
public:
    ~MachineExt() override = default;
    virtual void load_params(const pugi::xml_node& element) {}
    virtual void load_other(const pugi::xml_node& element) {}

    // The child elements in document order, then the start state named by "start_state" (if not empty).
    void load(const pugi::xml_node& element);
    void load_transitions(const pugi::xml_node& element);
};
