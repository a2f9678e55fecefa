#pragma once
// A hidden child that keeps its parent's layout given relative to the screen, as the XML loader read
// it: a position such as "frame:0.5x0.5" or "righttop:-40x-40", a stretch such as "frame:1x1:max". With
// it the parent can be laid out again for another design size (a resized window, see ScreenLayout).
#include <string>

#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"

class ScreenAnchor : public engine::Node
{
public:
    TD_DECLARE_CREATE(ScreenAnchor)
    ScreenAnchor() = default;

    bool init() override;

    // Keeps the node's position or stretch text when it is relative to the screen (the anchor is made on
    // first use); any other text forgets the one kept, the node no longer following the screen.
    static void keepPosition(engine::Node& node, const std::string& text);
    static void keepStrech(engine::Node& node, const std::string& text);
    // The node's anchor, or null.
    static ScreenAnchor* of(const engine::Node& node);

    // Sets the parent's position and stretch again from the kept texts, for the design size of now.
    void apply();

private:
    static ScreenAnchor* make(engine::Node& node);

    std::string _position;
    std::string _strech;
};
