/*
 * Subscribes to six ScoreCounter kinds and to the board's wave counter, and turns their notices
 * into label texts and small animations. The order in init matters: the description is loaded
 * first because findNodes reads the label paths from its parameters, missing labels are made next,
 * and only then do the observers go in, so that a notice finds the labels settled. A label may
 * still be null, and the handlers allow for that. The observers are keyed by getID() and capture
 * this, which ties their life to the node's.
 */
#include "scenes/gamegs/ScoreNode.h"

#include <algorithm>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/EaseBackInOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/files/FileUtils.h"
#include "engine/label/Label.h"
#include "game/GameMode.h"
#include "game/gameboard.h"
#include "ml/Actions.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/NodeHelpers.h"
#include "ml/Resources.h"
#include "scenes/gamegs/GameLayer.h"
#include "support/ScoreCounter.h"

namespace
{
const char* const kScoresFile = "ini/gamescene/scores.xml";
const char* const kDefaultFormat = "%d/%d";
const float kMoneyCount = 0.2f;
const float kScoreCount = 1.f;
const float kPulseTime = 0.5f;
const float kPulseScale = 1.5f;
const unsigned kOwnKinds[] = {kMoneyGear, kMoneyLives, kMoneyScore};
const unsigned kOpponentKinds[] = {kMoneyOpponentGear, kMoneyOpponentLives, kMoneyOpponentScore};
}  // namespace

ScoreNode::ScoreNode() = default;

ScoreNode::~ScoreNode()
{
    // The lambdas hold a bare this and must be gone before the node is. The board can still be
    // reached here, since members are destroyed only after this body.
    observe(false);
}

bool ScoreNode::init(GameLayer* layer, const std::string& file)
{
    if (!engine::Node::init() || !NodeExt::init())
        return false;
    _board = layer ? layer->getGameBoard() : nullptr;
    setName("scorenode");
    NodeExt::load(file);
    findNodes();
    makeDefaults();
    observe(true);
    // Comes after findNodes has read the paths and _noInfinityFormat, so nothing in this second
    // description changes those; the wave formats are looked up afresh in updateWaves.
    if (engine::FileUtils::getInstance()->isFileExist(kScoresFile))
        NodeExt::load(kScoresFile);
    return true;
}

// The parameter may override the path, with the fallback used otherwise. The result is null both
// when no node lies at the path and when the node there is not a Label.
engine::Label* ScoreNode::text(const std::string& parameter, const std::string& fallback)
{
    return dynamic_cast<engine::Label*>(getChildByPath(getParamCollection().get(parameter, fallback)));
}

void ScoreNode::findNodes()
{
    _waves = text("pathto_waves", "waves");
    _lives = text("pathto_health", "health");
    _money = text("pathto_gold", "gold");
    _score = text("pathto_survivalscore", "survivalscore");
    _livesIcon = getChildByPath(getParamCollection().get("pathto_healthicon", "healthicon"));
    // An empty waves_format_infinity makes updateWaves show a symbol instead of numbers in the
    // endless modes.
    _noInfinityFormat = getParamCollection().get("waves_format_infinity").empty();
    // The opponent's numbers exist only in a duel; elsewhere their default paths would find our own.
    if (!_board || _board->getGameMode() != GameMode::multiplayer)
        return;
    _livesOpponent = text("pathto_health_opponent", "health");
    _moneyOpponent = text("pathto_gold_opponent", "gold");
    _scoreOpponent = text("pathto_survivalscore_opponent", "survivalscore");
    _livesIconOpponent = getChildByPath(getParamCollection().get("pathto_healthicon_opponent", "healthicon"));
}

// Label and icon come as a pair: a label found in the description suppresses the default icon too.
// The survival score and the opponent's labels get no default and stay null when the description
// lacks them.
void ScoreNode::makeDefaults()
{
    const std::string folder = Config::shared().get("resourceGameSceneFolder");
    if (!_lives)
    {
        _lives = makeText("health", engine::Point(85, -25));
        makeIcon("health_icon", folder + "icon_lifes.png", engine::Point(62, -30));
    }
    if (!_money)
    {
        _money = makeText("gold", engine::Point(190, -25));
        makeIcon("gold_icon", folder + "icon_gold1.png", engine::Point(162, -30));
    }
    if (!_waves)
    {
        _waves = makeText("waves", engine::Point(85, -70));
        makeIcon("waves_icon", folder + "icon_wave1.png", engine::Point(62, -75));
    }
}

engine::Label* ScoreNode::makeText(const std::string& name, const engine::Point& position)
{
    const std::string font = engine::FileUtils::getInstance()->isFileExist(kFontStroke) ? kFontStroke
                                                                                        : "fonts/font.fnt";
    IntrusivePtr<engine::Label> label = engine::Label::createWithBMFont(font, "");
    if (!label)
        return nullptr;
    label->setName(name);
    // Anchored at its left edge, so a longer number grows to the right, away from the icon.
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(position);
    label->setScale(0.5f);
    addChild(label, 1);
    // The parent keeps the label alive once the local reference ends, so the bare pointer is good
    // for as long as the label stays a child.
    return label.ptr();
}

void ScoreNode::makeIcon(const std::string& name, const std::string& image, const engine::Point& position)
{
    if (!ImageManager::exists(image))
        return;
    IntrusivePtr<engine::Sprite> icon = ImageManager::sprite(image);
    icon->setName(name);
    icon->setPosition(position);
    addChild(icon);
}

void ScoreNode::observe(bool on)
{
    ScoreCounter& counter = ScoreCounter::shared();
    for (int side = 0; side < 2; ++side)
        for (unsigned kind : side == 0 ? kOwnKinds : kOpponentKinds)
        {
            // Removing first means that a second observe(true) replaces the subscription instead
            // of doubling it, and it is all that observe(false) needs.
            counter.observer(kind).remove(getID());
            if (!on)
                continue;
            const bool opponent = side == 1;
            // The kind and the side are captured by value, because both are locals of the loop and
            // are gone when a notice arrives.
            counter.observer(kind).add(getID(), [this, kind, opponent](int v) {
                if (kind == kMoneyGear || kind == kMoneyOpponentGear)
                    on_change_money(v, opponent);
                else if (kind == kMoneyLives || kind == kMoneyOpponentLives)
                    on_change_lifes(v, opponent);
                else
                    updateSurvivalScore(v, opponent);
            });
        }
    if (!_board)
        return;
    _board->getWaveGenerator().getObserverWaveCounter().remove(getID());
    if (on)
        _board->getWaveGenerator().getObserverWaveCounter().add(
            getID(), [this](unsigned index, unsigned count) { updateWaves(index, count); });
}

// --- the numbers ---------------------------------------------------------------------------------------

void ScoreNode::on_change_money(int amount, bool opponent)
{
    const int kind = opponent ? static_cast<int>(kMoneyOpponentGear) : static_cast<int>(kMoneyGear);
    // A repeated amount would start the count anew for nothing. The first notice passes even when
    // it is 0, since the map has no entry yet. The amount is stored as received, before the clamp
    // to 0 below.
    auto shown = _shownMoney.find(kind);
    if (shown != _shownMoney.end() && shown->second == amount)
        return;
    _shownMoney[kind] = amount;
    engine::Label* label = opponent ? _moneyOpponent : _money;
    if (!label)
        return;
    // A count still running must stop first, or two actions would write different numbers to the
    // same label. Stopping by tag leaves other actions on the label alone.
    label->stopActionByTag(kMoneyActionTag);
    IntrusivePtr<ActionText> count = ActionText::create(kMoneyCount, static_cast<float>(std::max(0, amount)), true);
    count->setTag(kMoneyActionTag);
    label->runAction(count.ptr());
}

void ScoreNode::on_change_lifes(int amount, bool opponent)
{
    engine::Label* label = opponent ? _livesOpponent : _lives;
    if (label)
        label->setString(toStr(std::max(0, amount)));
    // When the description's event reports that it ran, it stands in for the built-in pulses; the
    // number has been updated by then in either case.
    if (runEvent("onPlayerDamaged"))
        return;
    pulse(label);
    pulse(opponent ? _livesIconOpponent : _livesIcon);
}

void ScoreNode::pulse(engine::Node* node)
{
    // A running pulse is left to finish. A second one started halfway would read the enlarged
    // scale, say 1.2 instead of 1, as its resting size and leave the node at 1.2.
    if (!node || node->getActionByTag(kPulseActionTag))
        return;
    const float sx = node->getScaleX(), sy = node->getScaleY();
    auto grow = engine::ScaleTo::create(kPulseTime, sx * kPulseScale, sy * kPulseScale);
    auto back = engine::ScaleTo::create(kPulseTime, sx, sy);
    // One ease spans both halves, and the tag sits on the whole, so the check above covers the way
    // back as well. A label at scale 0.5 goes to 0.75 and back in one second altogether.
    engine::Action* action = engine::EaseBackInOut::create(engine::Sequence::create(grow, back));
    action->setTag(kPulseActionTag);
    node->runAction(action);
}

void ScoreNode::updateSurvivalScore(int score, bool opponent)
{
    engine::Label* label = opponent ? _scoreOpponent : _score;
    if (!label)
        return;
    if (opponent)
    {
        label->setString(toStr(score));
        return;
    }
    // Only our own score is counted up, over kScoreCount seconds; as with the money, the old count
    // has to stop before the new one starts.
    label->stopActionByTag(kScoreActionTag);
    IntrusivePtr<ActionText> count = ActionText::create(kScoreCount, static_cast<float>(score), true);
    count->setTag(kScoreActionTag);
    label->runAction(count.ptr());
}

void ScoreNode::updateWaves(unsigned index, unsigned count)
{
    if (!_waves)
        return;
    // Without a board the mode is taken as normal, which leads to the numbered format.
    const GameMode mode = _board ? _board->getGameMode() : GameMode::normal;
    const bool endless = mode == GameMode::survival || mode == GameMode::multiplayer;
    if (endless && _noInfinityFormat)
    {
        const std::string image = Config::shared().get("resourceGameSceneFolder") + "icon_wave_inf.png";
        auto* icon = dynamic_cast<engine::Sprite*>(getChildByName("waves_icon"));
        if (icon && ImageManager::exists(image))
        {
            // The picture takes the place of the text, so the label is hidden. If either the icon
            // or the picture is missing, the rotated digit below does the job with the label
            // alone.
            _waves->setVisible(false);
            icon->setSpriteFrame(ImageManager::sprite(image)->getSpriteFrame());
            icon->setAnchorPoint(engine::Vec2(0.25f, 0.5f));
            return;
        }
        // An eight on its side.
        _waves->setString("8");
        _waves->setRotation(90);
        // Rotation turns the label about its anchor, so the anchor is moved as well to settle
        // where the turned digit lies.
        _waves->setAnchorPoint(engine::Vec2(0.2f, -0.3f));
        return;
    }
    const std::string format =
        getParamCollection().get(endless ? "waves_format_infinity" : "waves_format", kDefaultFormat);
    const std::string shown = formatWaves(format, index, count);
    // An empty result, as from an empty format, leaves the text that was there.
    if (!shown.empty())
        _waves->setString(shown);
}

std::string ScoreNode::formatWaves(const std::string& format, unsigned index, unsigned count)
{
    std::string out;
    const unsigned values[] = {index, count};
    size_t used = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        // With "%d/%d", 3 and 10 this gives "3/10". Once both values are used, a third "%d" is
        // copied as it stands, and the bound also keeps the index inside values. Near the end
        // compare looks only at what is left, so a lone final "%" is copied too.
        if (used < 2 && format.compare(i, 2, "%d") == 0)
        {
            out += std::to_string(values[used++]);
            // Together with the loop's own step this passes both characters of the "%d".
            ++i;
        }
        else
            out += format[i];
    }
    return out;
}

void ScoreNode::setVisibleSurvivalScore(bool visible)
{
    runEvent(visible ? "show_survival" : "hide_survival");
    // Set directly as well, so the score shows or hides even if the description has no such event.
    if (_score)
        _score->setVisible(visible);
}

void ScoreNode::displayName(const std::string& name, bool opponent)
{
    const std::string parameter = opponent ? "pathto_nickname_opponent" : "pathto_nickname";
    // The parameter's own name serves as the path when the description does not set it; a missing
    // label is passed over.
    if (auto* label = dynamic_cast<engine::Label*>(getChildByPath(getParamCollection().get(parameter, parameter))))
        label->setString(name);
}
