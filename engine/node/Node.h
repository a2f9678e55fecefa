#pragma once
// The scene-graph node: transform, z order, colour and opacity, names and tags, children, lifecycle.
// Drawing is not here: a backend walks the tree and draws each node by its kind (NodeVisitor).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"
#include "engine/base/Types.h"
#include "engine/scheduler/SchedulerTarget.h"

namespace engine
{

class Action;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class EventListener;
class NodeVisitor;

class Node : public Ref, public SchedulerTarget
{
public:
    static constexpr int INVALID_TAG = -1;

    // From the pool of small objects: a screen builds and drops its nodes in bulk, and the pool hands
    // them back without the general allocator's sorting of freed chunks.
    static void* operator new(size_t size) { return SmallObjectPool::allocate(size); }
    static void operator delete(void* object, size_t size) { SmallObjectPool::free(object, size); }

    // An autoreleased plain node.
    static Node* create();
    ~Node() override;

    // Called by create(); a subclass that can fail returns false.
    virtual bool init();

    // --- transform -----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // Anchor as a fraction of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set (layers and scenes), the anchor does not move the node: its origin stands on its position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; the two scales are expected to be equal when this is used for both.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise-positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationX; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    // The node's rectangle (0, 0, content size) in its parent's coordinates.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    // Inline: hit tests ask for it on every touch, and it is usually still valid.
    AffineTransform getWorldToNodeTransform() const
    {
        return _worldToNodeVersion == s_transformVersion ? _worldToNode : freshWorldToNodeTransform();
    }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- z order, visibility, colour --------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Draw order across the whole scene; 0 keeps scene-graph order.
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    // Arrival order among siblings of equal z; set by addChild and reorderChild.
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    // With cascading on, a node's displayed colour/opacity is its own times its parent's displayed one.
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- names, tags, tree --------------------------------------------------------------------------
    void setName(const std::string& name);
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    // Free slot for the owner of the node; not retained.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Children sorted by local z order, then order of arrival. Do not hold the list across a removal.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size() - _childHoles; }
    Node* getParent() const { return _parent; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // `cleanup` stops the removed subtree's actions and timers.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children if a z order changed since the last sort.
    void sortAllChildren() const;
    // Changes whenever a node anywhere is added, removed or reordered, or starts or stops running:
    // what depends on the shape of the tree (the hearing order of listeners) is cached against it.
    static uint64_t getTreeVersion() { return s_treeVersion; }

    // --- lifecycle ------------------------------------------------------------------------------------
    // Entering a running scene: the node, then its children, start running; paused work resumes.
    // Also callable on a node that stays attached, to resume what onExit paused.
    virtual void onEnter();
    // After the enter of the whole subtree.
    virtual void onEnterTransitionDidFinish();
    // Leaving: children first, then the node; its actions, timers and listeners are paused.
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops all actions and timers of the node and its subtree.
    virtual void cleanup();

    // --- actions -----------------------------------------------------------------------------------
    // Starts the action on this node; returns it. Runs only while the node is running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduler ---------------------------------------------------------------------------------
    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // A keyed timer on this node: every `interval` seconds (0: every frame), `repeat` more times
    // after the first (kRepeatForever: endless), first call after `delay`.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses / resumes this node's actions, timers and event listeners (not its children's).
    void pause();
    void resume();

    // --- drawing ------------------------------------------------------------------------------------
    // Double dispatch for backends: a subclass with its own look calls its own visitor method.
    virtual void accept(NodeVisitor& visitor);
    // True while accept() draws the whole subtree itself (a covered layer shown as a blurred
    // snapshot): the backend then does not walk the children.
    virtual bool drawsOwnSubtree() { return false; }

protected:
    Node();
    void setParent(Node* parent)
    {
        _parent = parent;
        ++s_transformVersion;
    }
    void detachChild(Node* child, size_t index, bool cleanup);
    void insertChild(Node* child, int z);
    static void treeChanged() { ++s_treeVersion; }
    void markTransformDirty()
    {
        _transformDirty = true;
        ++s_transformVersion;
    }
    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    EventDispatcher& eventDispatcher() const;

    // Laid out for the frame loop: what actions move sits in the node's first cache line, what a
    // colour or opacity change walks (parent, children, colours) in the second, the rest after.
    Vec2 _position;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotationX = 0.f;
    float _rotationY = 0.f;
    mutable bool _transformDirty = true;
    bool _visible = true;
    bool _running = false;
    bool _ignoreAnchorPointForPosition = false;
    Node* _parent = nullptr;
    // May hold null where a child was removed, until the next getChildren(); never at the end.
    mutable std::vector<Node*> _children;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    Color3B _realColor;
    Color3B _displayedColor;
    mutable bool _reorderChildDirty = false;
    bool _updateScheduled = false;
    int _localZOrder = 0;
    float _globalZOrder = 0.f;
    unsigned _orderOfArrival = 0;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _skewX = 0.f;
    float _skewY = 0.f;
    mutable AffineTransform _transform;
    int _tag = INVALID_TAG;
    int _updatePriority = 0;
    void* _userData = nullptr;
    std::string _name;

private:
    friend class ActionManager;
    friend class EventDispatcher;
    using NameIndex = std::unordered_multimap<std::string, Node*>;

    void compactChildren() const;
    AffineTransform freshWorldToNodeTransform() const;
    void leaveNameIndex();
    void joinNameIndex();
    Node* firstChildNamed(const std::string& name) const;

    static inline uint64_t s_treeVersion = 0;
    // Changes whenever any node's own transform or parent changes: a world transform cached against
    // it holds as long as it stays the same.
    static inline uint64_t s_transformVersion = 1;
    // This node's entry in the action manager, checked before use.
    uint32_t _actionSlot = UINT32_MAX;
    // Place in the parent's child list.
    mutable uint32_t _childIndex = 0;
    mutable uint32_t _childHoles = 0;
    // Children by name, made for a parent of many children on its first lookup.
    mutable std::unique_ptr<NameIndex> _nameIndex;
    // The scene-graph listeners bound to this node, in registration order (kept by the dispatcher).
    std::vector<EventListener*> _listeners;
    // Hit tests convert every touch into their node's space: the inverse is kept while valid.
    mutable AffineTransform _worldToNode;
    mutable uint64_t _worldToNodeVersion = 0;
};

}  // namespace engine
