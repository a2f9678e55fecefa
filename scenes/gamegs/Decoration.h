#pragma once
// An ornament of the map (a flag, a windmill, chimney smoke, the heroes' base point): a sprite built from
// its animation file "ini/maps/animations/" + kind + ".xml", placed where the level file says, running
// the level's own action when it gives one.
#include <string>

#include <pugixml.hpp>

#include "engine/action/Action.h"
#include "ml/IntrusivePtr.h"
#include "ml/SpriteExt.h"

class Decoration : public SpriteExt
{
public:
    TD_DECLARE_CREATE(Decoration)
    Decoration();
    ~Decoration() override;
    bool init() override;

    // The decoration that a child of the level's "decorations" element describes: its element name is
    // the kind, "x", "y", "z" and "action" its place, depth and action. A missing animation file gives
    // an empty decoration, still placed and named.
    static IntrusivePtr<Decoration> createFromXmlNode(const pugi::xml_node& element);

    const std::string& getActionDescription() const { return _actionDescription; }
    void setActionDescription(const std::string& text) { _actionDescription = text; }
    const engine::Point& getStartPosition() const { return _startPosition; }
    void setStartPosition(const engine::Point& position) { _startPosition = position; }
    // Keeps the action and runs a copy of it.
    void setAction(engine::Action* action);
    engine::Action* getAction() const { return _action.ptr(); }

private:
    IntrusivePtr<engine::Action> _action;
    std::string _actionDescription;
    engine::Point _startPosition;
};
