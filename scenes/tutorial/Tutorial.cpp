/*
 * Runs a tutorial overlay whose description places it, attaches it to the running scene and can
 * change the player's data. bookProperties() ties attribute names to ids, and setProperty() acts
 * on most of them as they arrive, so their order counts; "fit" and "clearof" are only stored, and
 * fitOnScreen() uses them after load(). The overlay closes after a number of taps or on a yes/no
 * answer, in both cases through TutorialManager::close().
 */
#include "scenes/tutorial/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "game/unit/HeroExp.h"
#include "ml/Conversions.h"
#include "ml/NodeHelpers.h"
#include "ml/SmartScene.h"
#include "ml/loadxml/xmlProperties.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{
engine::Node* runningScene()
{
    return engine::Director::getInstance()->getRunningScene();
}

// The node's box in the scene.
engine::Rect sceneBox(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    // A node mirrored by a negative scale has its corners swapped; the minimum and the absolute
    // value still give a box of positive size.
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y));
}

// The scene box of what the node and its visible descendants draw; false when they draw nothing.
bool drawnBox(const engine::Node* node, engine::Rect& box, bool& found)
{
    // A hidden node cuts off its whole subtree. What was found earlier in the walk is kept and
    // returned.
    if (!node || !node->isVisible())
        return found;
    const engine::Rect own = sceneBox(node);
    // A node without size adds nothing itself, but its children are still visited.
    if (own.size.width > 0 && own.size.height > 0)
    {
        // The first box replaces the default one; a union with that would pull the scene's origin
        // into the result.
        box = found ? box.unionWithRect(own) : own;
        found = true;
    }
    for (const engine::Node* child : node->getChildren())
        drawnBox(child, box, found);
    return found;
}

// The lowest scene point drawn by the overlay's visible children other than `except`, the overlay's
// origin at most.
float lowestOfOthers(const engine::Node* overlay, const engine::Node* except)
{
    // The origin is the starting value: at y 300, a hand drawn down to 250 gives 250, and one
    // ending at 320 leaves 300.
    float lowest = overlay->convertToWorldSpace(engine::Vec2()).y;
    for (const engine::Node* child : overlay->getChildren())
    {
        engine::Rect box;
        bool found = false;
        if (child != except && drawnBox(child, box, found))
            lowest = std::min(lowest, box.getMinY());
    }
    return lowest;
}
}  // namespace

Tutorial::Tutorial() = default;

Tutorial::~Tutorial() = default;

void Tutorial::bookProperties()
{
    using xmlLoader::bookProperty;
    // Each id booked here needs its case in setProperty(), or the attribute falls through to
    // LayerExt.
    bookProperty("autopos", kAutoPos);
    bookProperty("parent", kParent);
    bookProperty("asblockinglayer", kAsBlockingLayer);
    bookProperty("closebytap", kCloseByTap);
    bookProperty("counttapforclose", kCountTapForClose);
    bookProperty("nexttutorial", kNextTutorial);
    bookProperty("setlevelsscore", kSetLevelsScore);
    bookProperty("selecthero", kSelectHero);
    bookProperty("resetheroskills", kResetHeroSkills);
    bookProperty("herominlevel", kHeroMinLevel);
    bookProperty("fit", kFit);
    bookProperty("clearof", kClearOf);
}

bool Tutorial::init(const std::string& filename)
{
    if (!LayerExt::init())
        return false;
    load(filename);
    // Comes after load(), when the child to fit exists and the overlay has its place.
    fitOnScreen();
    return true;
}

bool Tutorial::setProperty(int intproperty, const std::string& value)
{
    switch (intproperty)
    {
    case xmlLoader::kPos:
        // Adds to the position instead of replacing it, so it works as an offset to "autopos":
        // from (0, 0), a node at (100, 200) and a pos of (10, 0) give (110, 200).
        moveBy(strTo<engine::Point>(value));
        return true;
    case kAutoPos:
        placeAt(value);
        return true;
    case kParent:
        attachTo(value);
        return true;
    case kAsBlockingLayer:
        if (strToBool(value))
            pushAsBlockingLayer();
        return true;
    case kCloseByTap:
        // Only switches the listening; the tap count stays as it is, and onTouchesEnded() ignores
        // touches while it is 0 or less.
        strToBool(value) ? listenTouches() : unlistenTouches();
        return true;
    case kCountTapForClose:
        setTapsToClose(strToInt(value));
        return true;
    case kNextTutorial:
        _next = value;
        return true;
    case kSetLevelsScore:
        ScoreCounter::shared().setMoney(kMoneyGear, strToInt(value), false);
        return true;
    case kSelectHero:
        // A negative value selects hero 0; cast directly it would become a huge index.
        UserData::shared().hero_select(static_cast<unsigned>(std::max(0, strToInt(value))));
        return true;
    case kResetHeroSkills:
        // One zero per skill, so the whole set is replaced.
        HeroExp::shared().setSkills(HeroExp::heroName(static_cast<unsigned>(std::max(0, strToInt(value)))),
                                    std::vector<unsigned>(HeroExp::kSkillCount, 0));
        return true;
    case kHeroMinLevel:
        raiseFirstHero(strToInt(value));
        return true;
    case kFit:
        _fit = value;
        return true;
    case kClearOf:
        _clearOf = value;
        return true;
    default:
        return LayerExt::setProperty(intproperty, value);
    }
}

void Tutorial::moveBy(const engine::Vec2& delta)
{
    setPosition(getPosition() + delta);
}

// The place of the node in the overlay's parent (in the scene while the overlay has no parent), so the
// hand points at it whatever lies between them.
void Tutorial::placeAt(const std::string& path)
{
    engine::Node* node = getNodeByPath(runningScene(), path);
    if (!node)
    {
        engine::log("Tutorial [%s]: no node at [%s]; the overlay stands at the screen's centre",
                    getName().c_str(), path.c_str());
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        setPosition(engine::Vec2(design.width / 2, design.height / 2));
        return;
    }
    // A node's position is given in its parent's space, so the parent converts it. The scene
    // itself has no parent and its position is taken as it is.
    engine::Vec2 place = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                           : node->getPosition();
    // Uses the parent of this moment, so an attribute that attaches the overlay elsewhere has to
    // come before "autopos".
    if (getParent())
        place = getParent()->convertToNodeSpace(place);
    moveBy(place);
}

void Tutorial::fitOnScreen()
{
    engine::Node* child = _fit.empty() ? nullptr : getChildByName(_fit);
    if (!child || !child->getParent())
    {
        if (!_fit.empty())
            engine::log("Tutorial [%s]: no child [%s] to fit on the screen", getName().c_str(), _fit.c_str());
        return;
    }
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    engine::Rect avoid;
    bool hasAvoid = false;
    // Nothing is avoided if the node is missing, hidden or draws nothing: hasAvoid then stays
    // false and the box is not read.
    if (!_clearOf.empty())
        drawnBox(getNodeByPath(runningScene(), _clearOf), avoid, hasAvoid);
    const float gap = 8.f;
    const engine::Rect box = sceneBox(child);
    engine::Vec2 shift;
    // The child goes below the rest of the overlay when it sticks out at the top or covers the
    // node to keep clear of.
    if (box.getMaxY() > screen.height || (hasAvoid && box.intersectsRect(avoid)))
    {
        // Puts the top edge one gap below the others: with their lowest point at 250 and the top
        // at 700 the shift is 250 - 8 - 700 = -458, and the top ends at 242.
        shift.y = lowestOfOthers(this, child) - gap - box.getMaxY();
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            sprite->setFlippedY(!sprite->isFlippedY());  // the tail points up at the hand
    }
    // On a screen 800 wide, a right edge at 830 shifts by 800 - 8 - 830 = -38 and ends at 792. The
    // left edge is looked at only when the right one fits.
    if (box.getMaxX() > screen.width)
        shift.x = screen.width - gap - box.getMaxX();
    else if (box.getMinX() < 0)
        shift.x = gap - box.getMinX();
    const engine::Node* parent = child->getParent();
    // The shift is in scene units, so it is added in scene space and converted back; added to the
    // local position it would be wrong under a scaled parent.
    const engine::Vec2 at = parent->convertToWorldSpace(child->getPosition()) + shift;
    child->setPosition(parent->convertToNodeSpace(at));
}

void Tutorial::attachTo(const std::string& path)
{
    // The parent may hold the last reference; without this one, removeFromParent() could destroy
    // the overlay before it is added again.
    IntrusivePtr<Tutorial> keep(this);
    if (getParent())
        removeFromParent();
    if (engine::Node* parent = getNodeByPath(runningScene(), path))
        parent->addChild(this, kZOrder);
    else
        engine::log("Tutorial [%s]: no node at [%s] to attach to", getName().c_str(), path.c_str());
}

void Tutorial::pushAsBlockingLayer()
{
    auto* scene = dynamic_cast<SmartScene*>(runningScene());
    // Leaves before the overlay is detached, so it stays where it was.
    if (!scene)
    {
        engine::log("Tutorial [%s]: the running scene keeps no windows; not shown as one", getName().c_str());
        return;
    }
    // Keeps the overlay alive between leaving its parent and being pushed.
    IntrusivePtr<Tutorial> keep(this);
    if (getParent())
        removeFromParent();
    scene->pushLayer(this, true);
}

void Tutorial::setTapsToClose(int taps)
{
    _tapsToClose = taps;
    taps == 0 ? unlistenTouches() : listenTouches();
}

void Tutorial::raiseFirstHero(int level)
{
    std::vector<unsigned> heroes = UserData::shared().hero_getSelected();
    if (heroes.empty())
        return;
    HeroExp& exp = HeroExp::shared();
    const std::string hero = HeroExp::heroName(heroes.front());
    // One point above the value for the level, so a value of 500 asks for at least 501.
    const float least = exp.getHeroLevelExtValue(static_cast<unsigned>(std::max(0, level))) + 1.f;
    // Experience is only ever raised; a hero who already has enough keeps it and nothing is saved.
    // The new value is capped at kMaxExp.
    if (exp.getEXP(hero) < least)
    {
        exp.setEXP(hero, std::min(least, HeroExp::kMaxExp), true);
        saveRecord();
    }
}

void Tutorial::listenTouches()
{
    // Several attributes can switch listening on; a second listener would count each tap twice.
    if (_touchListener)
        return;
    _touchListener = engine::EventListenerTouchAllAtOnce::create();
    _touchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*)
    { onTouchesEnded(touches); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Tutorial::unlistenTouches()
{
    if (!_touchListener)
        return;
    // Removed from the dispatcher while the pointer is still set, then released; the empty pointer
    // lets listenTouches() start again.
    eventDispatcher().removeEventListener(_touchListener);
    _touchListener.reset();
}

void Tutorial::onTouchesEnded(const std::vector<engine::Touch*>& touches)
{
    // One event counts as one tap however many fingers it carries.
    if (touches.empty() || _tapsToClose <= 0)
        return;
    // With a count of 2 the first tap leaves 1 and returns; the second reaches 0 and closes.
    if (--_tapsToClose > 0)
        return;
    // close() may drop the last other reference while this method is still running. Listening
    // stops first, so no later touch is counted during the closing.
    IntrusivePtr<Tutorial> keep(this);
    unlistenTouches();
    TutorialManager::shared().close(this);
}

NodeExt::Callback Tutorial::get_callback_by_description(const std::string& description)
{
    if (description == "confirm_tutorial_yes")
        return [this](engine::Ref* sender) { cb_confirmTutorial(sender, true); };
    if (description == "confirm_tutorial_no")
        return [this](engine::Ref* sender) { cb_confirmTutorial(sender, false); };
    // Does not ask LayerExt: any other description gets an empty callback.
    return {};
}

void Tutorial::cb_confirmTutorial(engine::Ref*, bool answer)
{
    // The answer is stored and saved before the overlay closes, so that it is on record for
    // whatever follows.
    UserData::shared().write("usetutorial", answer);
    saveRecord();
    // The call comes from a callback made by this overlay, which has to outlive close().
    IntrusivePtr<Tutorial> keep(this);
    TutorialManager::shared().close(this);
}
