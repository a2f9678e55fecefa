/*
 * Stores layout texts in a hidden child of the node they describe and later turns them into a
 * position and a stretch again. The keep functions take the node and write to its anchor. apply()
 * runs on the anchor and changes its parent.
 */
#include "ml/ScreenAnchor.h"

#include "ml/Conversions.h"
#include "ml/Strech.h"
#include "ml/Text.h"

bool ScreenAnchor::init()
{
    if (!engine::Node::init())
        return false;
    setVisible(false);
    return true;
}

ScreenAnchor* ScreenAnchor::of(const engine::Node& node)
{
    // Asked for every position a description sets, mostly of nodes without children yet.
    if (node.getChildrenCount() == 0)
        return nullptr;
    for (engine::Node* child : node.getChildren())
        if (auto* anchor = dynamic_cast<ScreenAnchor*>(child))
            return anchor;
    return nullptr;
}

ScreenAnchor* ScreenAnchor::make(engine::Node& node)
{
    // Looking first holds a node to one anchor, which matters because of() returns the first it
    // finds.
    if (ScreenAnchor* anchor = of(node))
        return anchor;
    IntrusivePtr<ScreenAnchor> anchor = create();
    node.addChild(anchor.ptr());
    // The parent's reference keeps the anchor alive once the local pointer is gone.
    return anchor.ptr();
}

void ScreenAnchor::keepPosition(engine::Node& node, const std::string& text)
{
    if (::isScreenRelative(text))
        make(node)->_position = text;
    else if (ScreenAnchor* anchor = of(node))
        anchor->_position.clear();
}

void ScreenAnchor::keepStrech(engine::Node& node, const std::string& text)
{
    if (::isScreenRelative(text))
        make(node)->_strech = text;
    else if (ScreenAnchor* anchor = of(node))
        anchor->_strech.clear();
}

void ScreenAnchor::apply()
{
    engine::Node* node = getParent();
    if (!node)
        return;
    // An empty text means nothing is kept, so the node's own position stays as it is.
    if (!_position.empty())
        node->setPosition(strToPoint(_position));
    if (_strech.empty())
        return;
    if (auto* text = dynamic_cast<Text*>(node))
        text->setStretch(strToStrech(_strech));
    else
        strechNode(node, strToStrech(_strech));
}
