#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/NodeVisitor.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine
{

static unsigned g_globalOrderOfArrival = 1;
static constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

Node::Node() = default;

Node::~Node()
{
    for (Node* child : _children)
    {
        if (!child)
            continue;
        child->setParent(nullptr);
        child->release();
    }
    _children.clear();
    // A node that dies while owned by nobody can still have timers or listeners keyed on it.
    if (Director* director = Director::getInstance())
    {
        director->getScheduler()->unscheduleAllForTarget(this);
        if (!_listeners.empty())
            director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

Node* Node::create()
{
    Node* node = new Node();
    return autoreleasedOrNull(node, node->init());
}

bool Node::init()
{
    return true;
}

Scheduler& Node::scheduler() const
{
    return *Director::getInstance()->getScheduler();
}

ActionManager& Node::actionManager() const
{
    return *Director::getInstance()->getActionManager();
}

EventDispatcher& Node::eventDispatcher() const
{
    return *Director::getInstance()->getEventDispatcher();
}

// --- transform ---------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float sx, float sy)
{
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx)
{
    _scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy)
{
    _scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    _rotationX = _rotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees)
{
    _rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees)
{
    _rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees)
{
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    _skewY = degrees;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
    markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const
{
    if (!_transformDirty)
        return _transform;
    // Rotation is clockwise-positive, so the y axis turns by -angle in the y-up frame.
    float rx = -_rotationX * kRadiansPerDegree;
    float ry = -_rotationY * kRadiansPerDegree;
    float cx = std::cos(rx), sx = std::sin(rx);
    float cy = std::cos(ry), sy = std::sin(ry);
    AffineTransform t;
    t.a = cy * _scaleX;
    t.b = sy * _scaleX;
    t.c = -sx * _scaleY;
    t.d = cx * _scaleY;
    if (_skewX != 0.f || _skewY != 0.f)
    {
        AffineTransform skew;
        skew.b = std::tan(_skewY * kRadiansPerDegree);
        skew.c = std::tan(_skewX * kRadiansPerDegree);
        t = t.concat(skew);
    }
    Vec2 anchor = _ignoreAnchorPointForPosition ? Vec2() : getAnchorPointInPoints();
    // position = where the anchor lands in the parent
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p != nullptr; p = p->_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::freshWorldToNodeTransform() const
{
    _worldToNode = getNodeToWorldTransform().inverted();
    _worldToNodeVersion = s_transformVersion;
    return _worldToNode;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), _contentSize));
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- z order and colour -------------------------------------------------------------------------------

void Node::setLocalZOrder(int z)
{
    if (_localZOrder == z)
        return;
    _localZOrder = z;
    if (_parent)
    {
        _parent->_reorderChildDirty = true;
        treeChanged();
    }
}

void Node::setGlobalZOrder(float z)
{
    if (std::isnan(z))
        z = 0.f;
    if (_globalZOrder == z)
        return;
    _globalZOrder = z;
    treeChanged();
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled())
        parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity)
{
    _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled())
        parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    Color3B passOn = _cascadeColorEnabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children)
        if (child)
            child->updateDisplayedColor(passOn);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    uint8_t passOn = _cascadeOpacityEnabled ? _displayedOpacity : 255;
    for (Node* child : _children)
        if (child)
            child->updateDisplayedOpacity(passOn);
}

void Node::setCascadeColorEnabled(bool on)
{
    _cascadeColorEnabled = on;
    setColor(_realColor);
}

void Node::setCascadeOpacityEnabled(bool on)
{
    _cascadeOpacityEnabled = on;
    setOpacity(_realOpacity);
}

// --- tree ------------------------------------------------------------------------------------------------

// A parent of more children than this indexes them by name on its first lookup.
static constexpr size_t kNameIndexFrom = 16;

void Node::setName(const std::string& name)
{
    if (_name == name)
        return;
    leaveNameIndex();
    _name = name;
    joinNameIndex();
}

void Node::leaveNameIndex()
{
    if (!_parent || !_parent->_nameIndex)
        return;
    auto [first, last] = _parent->_nameIndex->equal_range(_name);
    for (auto it = first; it != last; ++it)
    {
        if (it->second == this)
        {
            _parent->_nameIndex->erase(it);
            return;
        }
    }
}

void Node::joinNameIndex()
{
    if (_parent && _parent->_nameIndex)
        _parent->_nameIndex->emplace(_name, this);
}

void Node::addChild(Node* child)
{
    TD_ASSERT(child != nullptr);
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder)
{
    TD_ASSERT(child != nullptr);
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    TD_ASSERT(child != nullptr);
    child->setTag(tag);
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    TD_ASSERT(child != nullptr);
    TD_ASSERT(child->_parent == nullptr);
    TD_ASSERT(child != this);
    // addChild(child) and addChild(child, z) give the child's own name.
    if (&name != &child->_name)
        child->setName(name);
    insertChild(child, localZOrder);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    if (_running)
    {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    child->retain();
    // Arrival numbers only grow: a child of z not below the last one's keeps the list sorted.
    if (!_children.empty() && _children.back()->_localZOrder > z)
        _reorderChildDirty = true;
    child->_childIndex = static_cast<uint32_t>(_children.size());
    _children.push_back(child);
    child->_localZOrder = z;
    child->_orderOfArrival = g_globalOrderOfArrival++;
    child->setParent(this);
    child->joinNameIndex();
    treeChanged();
}

void Node::compactChildren() const
{
    if (_childHoles > 0)
    {
        std::erase(_children, nullptr);
        _childHoles = 0;
    }
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->_childIndex = static_cast<uint32_t>(i);
}

void Node::sortAllChildren() const
{
    if (!_reorderChildDirty && _childHoles == 0)
        return;
    if (_childHoles > 0)
        std::erase(_children, nullptr);
    _childHoles = 0;
    if (_reorderChildDirty)
        std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
            if (a->_localZOrder != b->_localZOrder)
                return a->_localZOrder < b->_localZOrder;
            return a->_orderOfArrival < b->_orderOfArrival;
        });
    _reorderChildDirty = false;
    compactChildren();
}

const std::vector<Node*>& Node::getChildren() const
{
    sortAllChildren();
    return _children;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children)
        if (child && child->_tag == tag)
            return child;
    return nullptr;
}

// The first of the children so named in drawing order; no sorting needed.
Node* Node::getChildByName(const std::string& name) const
{
    if (!_nameIndex && _children.size() > kNameIndexFrom)
    {
        _nameIndex = std::make_unique<NameIndex>();
        for (Node* child : _children)
            if (child)
                _nameIndex->emplace(child->_name, child);
    }
    if (!_nameIndex)
        return firstChildNamed(name);
    Node* first = nullptr;
    auto [begin, end] = _nameIndex->equal_range(name);
    for (auto it = begin; it != end; ++it)
    {
        Node* child = it->second;
        if (!first || child->_localZOrder < first->_localZOrder ||
            (child->_localZOrder == first->_localZOrder && child->_orderOfArrival < first->_orderOfArrival))
            first = child;
    }
    return first;
}

Node* Node::firstChildNamed(const std::string& name) const
{
    Node* first = nullptr;
    for (Node* child : _children)
    {
        if (!child || child->_name != name)
            continue;
        if (!first || child->_localZOrder < first->_localZOrder ||
            (child->_localZOrder == first->_localZOrder && child->_orderOfArrival < first->_orderOfArrival))
            first = child;
    }
    return first;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::reorderChild(Node* child, int localZOrder)
{
    TD_ASSERT(child != nullptr && child->_parent == this);
    child->_orderOfArrival = g_globalOrderOfArrival++;
    child->_localZOrder = localZOrder;
    _reorderChildDirty = true;
    treeChanged();
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child && child->_parent == this)
        detachChild(child, child->_childIndex, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    while (!_children.empty())
        detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    // Keep the child alive through its exit callbacks even if they drop the last other owner.
    RefPtr<Node> keep(child);
    if (_running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // onExit may have changed the list (and the child's place in it).
    if (child->_parent != this)
        return;
    index = child->_childIndex;
    TD_ASSERT(index < _children.size() && _children[index] == child);
    child->leaveNameIndex();
    _children[index] = nullptr;
    ++_childHoles;
    while (!_children.empty() && _children.back() == nullptr)
    {
        _children.pop_back();
        --_childHoles;
    }
    // Holes are closed by the next getChildren(), or here once they are the most of the list.
    if (_childHoles > kNameIndexFrom && _childHoles * 2 > _children.size())
        compactChildren();
    child->setParent(nullptr);
    child->release();
    treeChanged();
}

// --- lifecycle --------------------------------------------------------------------------------------------

void Node::onEnter()
{
    _running = true;
    treeChanged();
    resume();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        if (child && child->_parent == this)
            child->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        if (child && child->_parent == this)
            child->onEnterTransitionDidFinish();
}

void Node::onExit()
{
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        if (child && child->_parent == this)
            child->onExit();
    pause();
    _running = false;
    treeChanged();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : std::vector<Node*>(_children))
        if (child && child->_parent == this)
            child->cleanup();
}

void Node::pause()
{
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    if (!_listeners.empty())
        eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume()
{
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    if (!_listeners.empty())
        eventDispatcher().resumeEventListenersForTarget(this);
}

// --- actions ---------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    TD_ASSERT(action != nullptr);
    // An explicitly paused node (pause() with no action running yet) keeps new actions paused too.
    actionManager().addAction(action, this, !_running || scheduler().isTargetPaused(this));
    return action;
}

void Node::stopAllActions()
{
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduler ---------------------------------------------------------------------------------------------

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    _updatePriority = priority;
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate()
{
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    scheduler().schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, kRepeatForever, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    schedule(callback, 0.f, kRepeatForever, 0.f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler().isScheduled(key, this);
}

void Node::accept(NodeVisitor& visitor)
{
    visitor.visitNode(*this);
}

}  // namespace engine
