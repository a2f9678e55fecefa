// The touch-mode machine of GameInterface and what its five listeners do with the touches.
#include "scenes/gamegs/GameInterface.h"

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "game/gameboard.h"
#include "ml/Conversions.h"
#include "scenes/gamegs/BattleTutorial.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/MenuItemCooldown.h"
#include "scenes/gamegs/TowerPlace.h"

namespace
{
// Numbers start at 1, so a recorded touch differs from the default 0 in TouchInfo.
unsigned nextTouchSerial()
{
    static unsigned serial = 0;
    return ++serial;
}

engine::EventDispatcher& dispatcher()
{
    return *engine::Director::getInstance()->getEventDispatcher();
}
}  // namespace

// Builds all five listeners but registers none; attachListener does that when a mode is entered.
// The callbacks capture a plain this, so they are valid only while the interface lives.
void GameInterface::createListeners()
{
    _normalListener = engine::EventListenerTouchAllAtOnce::create();
    _normalListener->onTouchesBegan = [this](const auto& t, engine::Event* e) { onTouchesBegan(t, e); };
    _normalListener->onTouchesMoved = [this](const auto& t, engine::Event* e) { onTouchesMoved(t, e); };
    _normalListener->onTouchesEnded = [this](const auto& t, engine::Event* e) { onTouchesEnded(t, e); };
    _normalListener->onTouchesCancelled = [this](const auto& t, engine::Event* e) { onTouchesCancelled(t, e); };
    // The order fixes the slots of _skillListeners: 0 paratroopers, 1 air strike, 2 hero skill.
    // attachListener and detachListener rely on the same indices.
    const SkillKind kinds[] = {skill_desant, skill_bomb, skill_hero};
    for (int i = 0; i < 3; ++i)
    {
        IntrusivePtr<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
        // onTouchSkillBegan accepts each touch, so with swallowing on, an aiming touch goes no
        // further to the listeners behind.
        listener->setSwallowTouches(true);
        const SkillKind kind = kinds[i];
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchSkillBegan(t, e); };
        listener->onTouchEnded = [this, kind](engine::Touch* t, engine::Event* e) { onTouchSkillEnded(t, e, kind); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchSkillCanceled(t, e); };
        _skillListeners[i] = listener;
    }
    _heroListener = engine::EventListenerTouchOneByOne::create();
    _heroListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchHeroBegan(t, e); };
    _heroListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchHeroMoved(t, e); };
    _heroListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchHeroEnded(t, e); };
    _heroListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchHeroCanceled(t, e); };
}

// --- the machine ---------------------------------------------------------------------------------------

void GameInterface::updateTouchListeners()
{
    TD_ASSERT(_requestedMode >= touch_normal && _requestedMode <= touch_disabled);
    // Asking again for the running mode does nothing, so enterMode runs once per change.
    if (_requestedMode == _currentMode)
        return;
    // The listener about to be detached will not hear the end of a drag in progress, so the
    // scroller is told here to drop it.
    if (_scrolling)
    {
        if (Scroller* scroller = _layer->getMainLayer())
            scroller->touchesCancelled();
        _scrolling = false;
    }
    detachListener(_currentMode);
    attachListener(_requestedMode);
    enterMode(_requestedMode);
    // Set last, so during enterMode getTouchMode still reports the mode being left.
    _currentMode = _requestedMode;
}

void GameInterface::attachListener(TouchMode mode)
{
    engine::EventListener* listener = nullptr;
    switch (mode)
    {
        case touch_normal:
            listener = _normalListener.ptr();
            break;
        case touch_desant:
            listener = _skillListeners[0].ptr();
            break;
        case touch_bomb:
            listener = _skillListeners[1].ptr();
            break;
        case touch_hero:
            listener = _heroListener.ptr();
            break;
        case touch_heroskill:
            listener = _skillListeners[2].ptr();
            break;
        case touch_disabled:
            break;
    }
    if (listener)
        dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void GameInterface::detachListener(TouchMode mode)
{
    // Indexed by TouchMode, so the entries must follow the enum's order: mode 4, touch_heroskill,
    // picks _skillListeners[2], while touch_disabled picks the null at 5. A new mode needs an
    // entry here and a case in attachListener.
    engine::EventListener* listeners[] = {_normalListener.ptr(), _skillListeners[0].ptr(),
                                          _skillListeners[1].ptr(), _heroListener.ptr(),
                                          _skillListeners[2].ptr(), nullptr};
    if (engine::EventListener* listener = listeners[mode])
        dispatcher().removeEventListener(listener);
}

void GameInterface::enterMode(TouchMode mode)
{
    switch (mode)
    {
        case touch_normal:
            _skillAiming = false;
            resetSkillButtons();
            if (_layer->getSelectedHero())
                _layer->selectHero(nullptr);
            break;
        case touch_hero:
            _skillAiming = false;
            resetSkillButtons();
            // Passes on the hero already selected; this mode does not choose one, so the selection
            // has to exist before it is entered.
            _layer->selectHero(_layer->getSelectedHero());
            break;
        case touch_desant:
        case touch_bomb:
        case touch_heroskill:
            // The buttons and the hero selection are left as they are, unlike in the two modes
            // above.
            _skillAiming = true;
            break;
        case touch_disabled:
            break;
    }
}

// --- normal touches ------------------------------------------------------------------------------------

bool GameInterface::scrollBegan(const std::vector<engine::Touch*>& touches)
{
    Scroller* scroller = _layer->getMainLayer();
    return scroller && scroller->touchesBegan(touches);
}

bool GameInterface::scrollMoved(const std::vector<engine::Touch*>& touches)
{
    Scroller* scroller = _layer->getMainLayer();
    const bool moved = scroller && scroller->touchesMoved(touches);
    // Stays set once the scroller has accepted a move, even if later moves return false, until
    // scrollEnded or a cancel clears it.
    _scrolling = _scrolling || moved;
    return moved;
}

bool GameInterface::scrollEnded(const std::vector<engine::Touch*>& touches)
{
    Scroller* scroller = _layer->getMainLayer();
    const bool moved = scroller && scroller->touchesEnded(touches);
    // While the scroller reports another state the flag remains, so a mode change can still cancel
    // the drag.
    if (scroller && scroller->getTouchState() == 0)
        _scrolling = false;
    return moved;
}

// Remembers what lay under the finger when it came down, for endTap to compare with what lies
// under it at release. An object wins over a tower place; empty ground leaves no record. The
// record holds a reference to the node, so its address cannot be reused by another object
// meanwhile.
void GameInterface::recordTouch(engine::Touch* touch)
{
    const engine::Point point = _layer->convertToGameSpase(touch->getLocation());
    engine::Node* node = _layer->getObjectInLocation(point);
    if (!node)
        node = _layer->getTowerPlaceInLocation(point) ? static_cast<engine::Node*>(
                                                            dynamic_cast<TowerPlace*>(_layer->getTowerPlaceInLocation(point)))
                                                      : nullptr;
    if (node)
        _touches[touch->getId()] = TouchInfo{node, touch, nextTouchSerial()};
}

void GameInterface::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    if (!_enabled)
        return;
    // Counts calls, not fingers: two touches arriving in one call add 1. A touch that began while
    // the interface was disabled is not counted.
    ++_touchCount;
    if (scrollBegan(touches) || _scrollOnly)
        return;
    for (engine::Touch* touch : touches)
        recordTouch(touch);
}

void GameInterface::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    if (!_enabled)
        return;
    scrollMoved(touches);
}

void GameInterface::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    if (!_enabled)
        return;
    // Cleared for each release; endTap sets it, and onTouchHeroEnded reads it right after this
    // call.
    _tapConsumed = false;
    // The order of the tests matters: scrollEnded must run in a scroll-only interface too, so
    // _scrollOnly comes after it. A release the scroller claims is not a tap.
    if (_touchCount > 0 && !scrollEnded(touches) && !_scrollOnly)
        for (engine::Touch* touch : touches)
            endTap(touch);
    // Also drops the records of touches that never reached endTap because they scrolled.
    for (engine::Touch* touch : touches)
        _touches.erase(touch->getId());
    _touchCount = std::max(0, _touchCount - 1);
}

void GameInterface::endTap(engine::Touch* touch)
{
    const engine::Point p = _layer->convertToGameSpase(touch->getLocation());
    const engine::Point s = _layer->convertToGameSpase(touch->getStartLocation());
    Unit* unit = _layer->getObjectInLocation(p);
    auto record = _touches.find(touch->getId());
    engine::Node* recorded = record != _touches.end() ? record->second.node.ptr() : nullptr;
    // Both points are converted with the map as it stands now, so this measures the finger's
    // travel in map units. 49 is a tap, 50 is not.
    if (p.distance(s) < kTapDistance)
    {
        auto* place = dynamic_cast<TowerPlace*>(_layer->getTowerPlaceInLocation(p));
        // Where a unit stands on a tower place, recordTouch stored the unit, so this test fails
        // and the unit gets the click.
        if (place && place == recorded)
        {
            _tapConsumed = true;
            _layer->onClickByTowerPlace(place);
        }
        else if (unit && unit == recorded)
        {
            _tapConsumed = true;
            _layer->onClickByObject(unit);
        }
        else
        {
            // Also reached when the finger came down on one object and lifted over another.
            // _tapConsumed stays false, so in hero mode the hero may still be sent there.
            _layer->closeMenuTower();
            onEmptyTouch(touch->getLocation());
        }
        _layer->closeMenuDig();
        _layer->markTowerPlaceOnLocation(p);
    }
    // Outside the distance test, so a longer drag that ends away from any unit clears the
    // selection as well.
    if (!unit)
        _layer->selectUnit(nullptr);
    _touches.erase(touch->getId());
}

void GameInterface::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    // No check of _enabled here: a cancel cleans up the touch state even while the interface is
    // disabled.
    if (Scroller* scroller = _layer->getMainLayer())
        scroller->touchesCancelled(touches);
    _scrolling = false;
    for (engine::Touch* touch : touches)
        _touches.erase(touch->getId());
    _touchCount = std::max(0, _touchCount - 1);
}

// --- a hero waiting for where to go --------------------------------------------------------------------

bool GameInterface::onTouchHeroBegan(engine::Touch* touch, engine::Event* event)
{
    // Reuses the normal path, so the map scrolls and towers or units can be tapped while a hero
    // waits for its target.
    onTouchesBegan({touch}, event);
    return true;
}

void GameInterface::onTouchHeroMoved(engine::Touch* touch, engine::Event* event)
{
    onTouchesMoved({touch}, event);
}

void GameInterface::onTouchHeroEnded(engine::Touch* touch, engine::Event* event)
{
    // Must come first, as it decides whether the tap belonged to a tower place or unit; such a tap
    // is not a move order.
    onTouchesEnded({touch}, event);
    if (!_enabled || _tapConsumed || _currentMode != touch_hero)
        return;
    // Measured on screen, not on the map as in endTap: a slip of 100 still sends the hero, 101
    // does not.
    if (touch->getLocation().distance(touch->getStartLocation()) > kHeroTapDistance)
        return;
    Unit* hero = _layer->getSelectedHero();
    TD_ASSERT(hero != nullptr);
    GameBoard* board = _layer->getGameBoard();
    board->moveHero(hero, _layer->convertToGameSpase(touch->getLocation()));
    // For level index 3 the event is "level3_movehero".
    tutorialEvent("level" + toStr(board->getCurrentLevelIndex()) + "_movehero");
}

void GameInterface::onTouchHeroCanceled(engine::Touch* touch, engine::Event* event)
{
    onTouchesCancelled({touch}, event);
    // Only a request, so this listener is not removed in the middle of its own callback.
    setTouchNormal();
}
