#pragma once
// A layer whose children are clipped to a rectangle, while some children may stay outside the clipping.
//
// The clipped children live in an inner container: a clipping node that stands at the layer's origin
// (so its coordinates are the layer's) and is drawn after the layer's own children. addChild puts a child
// into the container; addChildNotScissor makes it a child of the layer itself. Colour and opacity reach
// the clipped children through the container, which cascades both.
//
// The engine's child getters are not virtual. Called on the Scissor, getChildren() and
// getChildrenCount() answer for the clipped children; through an engine::Node pointer they answer for
// the layer's own children, the container among them.
//
// Nested clipping shows the intersection of the rectangles; where they do not overlap nothing shows.
#include <climits>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Types.h"
#include "engine/render/ClippingRectangleNode.h"
#include "ml/IntrusivePtr.h"

template <class LayerType>
class Scissor : public LayerType
{
public:
    Scissor() : _conteiner(engine::ClippingRectangleNode::create())
    {
        _conteiner->setClippingEnabled(false);
        _conteiner->setCascadeColorEnabled(true);
        _conteiner->setCascadeOpacityEnabled(true);
        LayerType::addChild(_conteiner, kContainerZOrder, std::string());
    }

    // Width and height below 0 are turned round, so the rectangle covers the same area.
    void setScissorRect(const engine::Rect& rect)
    {
        _frame = rect;
        if (_frame.size.width < 0)
        {
            _frame.origin.x += _frame.size.width;
            _frame.size.width = -_frame.size.width;
        }
        if (_frame.size.height < 0)
        {
            _frame.origin.y += _frame.size.height;
            _frame.size.height = -_frame.size.height;
        }
        _conteiner->setClippingRegion(_frame);
    }
    // Also makes `size` the content size of the container.
    void setScissorRect(const engine::Vec2& origin, const engine::Size& size)
    {
        setScissorRect(engine::Rect(origin, size));
        _conteiner->setContentSize(_frame.size);
    }
    const engine::Rect& getScissorRect() const { return _frame; }
    void setScissorEnabled(bool on) { _conteiner->setClippingEnabled(on); }
    bool isScissorEnabled() const { return _conteiner->isClippingEnabled(); }

    // `point` in the layer's coordinates: strictly inside the rectangle, with the layer and its ancestors
    // visible.
    bool checkTouchInScissorArea(const engine::Vec2& point) const
    {
        engine::Vec2 p = point - _frame.origin;
        if (p.x <= 0 || p.y <= 0 || p.x >= _frame.size.width || p.y >= _frame.size.height)
            return false;
        for (const engine::Node* node = this; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }

    void addChildNotScissor(engine::Node* child)
    {
        addOutside([&] { this->addChild(child); });
    }
    void addChildNotScissor(engine::Node* child, int z)
    {
        addOutside([&] { this->addChild(child, z); });
    }
    void addChildNotScissor(engine::Node* child, int z, int tag)
    {
        addOutside([&] { this->addChild(child, z, tag); });
    }
    void addChildNotScissor(engine::Node* child, int z, const std::string& name)
    {
        addOutside([&] { this->addChild(child, z, name); });
    }

    void addChild(engine::Node* child) override
    {
        _addToContainer ? _conteiner->addChild(child) : LayerType::addChild(child);
    }
    void addChild(engine::Node* child, int z) override
    {
        _addToContainer ? _conteiner->addChild(child, z) : LayerType::addChild(child, z);
    }
    void addChild(engine::Node* child, int z, int tag) override
    {
        _addToContainer ? _conteiner->addChild(child, z, tag) : LayerType::addChild(child, z, tag);
    }
    void addChild(engine::Node* child, int z, const std::string& name) override
    {
        _addToContainer ? _conteiner->addChild(child, z, name) : LayerType::addChild(child, z, name);
    }

    // A clipped child is removed from the container; the container itself stays.
    void removeChild(engine::Node* child, bool cleanup = true) override
    {
        if (!child || child == _conteiner.ptr())
            return;
        if (child->getParent() == _conteiner.ptr())
            _conteiner->removeChild(child, cleanup);
        else
            LayerType::removeChild(child, cleanup);
    }
    // The layer's own children; the clipped ones stay.
    void removeAllChildrenWithCleanup(bool cleanup) override
    {
        std::vector<engine::Node*> own = LayerType::getChildren();
        for (engine::Node* child : own)
            removeChild(child, cleanup);
    }

    // The clipped children.
    const std::vector<engine::Node*>& getChildren() const { return _conteiner->getChildren(); }
    size_t getChildrenCount() const { return _conteiner->getChildrenCount(); }
    engine::Node* getContainer() const { return _conteiner.ptr(); }

    // Clipping works on axis-aligned rectangles only.
    void accept(engine::NodeVisitor& visitor) override
    {
        if (isScissorEnabled())
            TD_ASSERT(isUnrotatedInTree());
        LayerType::accept(visitor);
    }

protected:
    static constexpr int kContainerZOrder = INT_MAX;

    IntrusivePtr<engine::ClippingRectangleNode> _conteiner;
    engine::Rect _frame;
    bool _addToContainer = true;

private:
    template <class Add>
    void addOutside(Add add)
    {
        _addToContainer = false;
        add();
        _addToContainer = true;
    }

    bool isUnrotatedInTree() const
    {
        for (const engine::Node* node = this; node; node = node->getParent())
            if (node->getRotationSkewX() != 0.f || node->getRotationSkewY() != 0.f)
                return false;
        return true;
    }
};
