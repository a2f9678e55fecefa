/*
 * Runs a battle without a scene. update turns frame time into fixed steps, and each step counts
 * down a pending wave call, steps the board and advances the hit visuals. The board calls back
 * into the layer, which keeps the places, decorations and visuals and counts much of what it is
 * told. A countdown is set by createIconForWave and ends in update when it runs out or in callWave
 * when the player is early; both then resume the board's waves.
 */
#include "game/HeadlessBoardLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/texture/Image.h"
#include "game/EarlyCall.h"
#include "game/EllipseRange.h"
#include "game/LevelParams.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "support/ScoreCounter.h"

namespace
{
// A tap this close to a place (an ellipse on the isometric map) selects it.
const float kPlaceReach = 50;
// The frames of units and their effects, which the loading scene loads before a battle: the units' sheet,
// then the lists of the effects' frames on the same texture.
const char* const kUnitSheet = "images/gamescene/units.plist";
const char* const kUnitSheetKey = "units";
// Each name is both the file's name in images/gamescene and the key its frames are loaded under.
const char* const kEffectLists[] = {"splash", "fire2", "electro", "lighting", "healing.blue", "healing.red"};

void loadSheet(const std::string& sheet, const std::string& key)
{
    // A sheet that does not exist is passed over, so loading goes on without it.
    if (engine::FileUtils::getInstance()->isFileExist(sheet))
        ImageManager::shared().load_plist(sheet, key);
}
}  // namespace

HeadlessBoardLayer::HeadlessBoardLayer(IntrusivePtr<GameBoard> board) : _board(std::move(board))
{
    // The node has to exist before the board learns of the layer, because addObject and
    // getEventContext rely on it.
    _objects = NodeExt_::create();
    _objects->setName("objects");
    _board->setLayer(this);
}

HeadlessBoardLayer::~HeadlessBoardLayer()
{
    // The board is cleared while the layer is still attached, so calls such as removeObject still
    // have somewhere to go. After that the pointer is taken back, since others may hold the board
    // longer than this layer lives.
    _board->clear();
    _board->setLayer(nullptr);
    _objects->removeAllChildren();
    _effects.clear();
    ShootsEffectsClear();
}

void HeadlessBoardLayer::update(float dt)
{
    for (int steps = _steps.add(dt); steps > 0; --steps)
    {
        // The countdown runs before the board's step, so a wave that falls due is resumed in time
        // for that same step.
        if (_waveCall)
        {
            *_waveCall -= FixedSteps::kStep;
            if (*_waveCall <= 0)
            {
                // Emptied before resumeWaves, because that call may announce another wave and set
                // a new countdown, which a later reset would wipe out.
                _waveCall.reset();
                _board->resumeWaves();
            }
        }
        _board->step(FixedSteps::kStep);
        advanceEffects(FixedSteps::kStep);
    }
}

void HeadlessBoardLayer::createEffect(Unit* shooter, Unit* target, const std::string& effectName)
{
    ++_calls.effects;
    for (const IntrusivePtr<ShootsEffectSprite>& effect : ShootsEffectsCreate(shooter, target, effectName))
    {
        // A visual with its own z order keeps it. One at 0 is ordered by its height on the map: y
        // 300 gives -300 and is drawn behind y 100 at -100.
        const int z = effect->getLocalZOrder();
        _objects->addChild(effect, z != 0 ? z : static_cast<int>(-effect->getPositionY()));
        _effects.push_back(effect);
    }
}

void HeadlessBoardLayer::advanceEffects(float dt)
{
    // Advancing may end visuals and a visual's end may make none: the list is walked by index.
    for (size_t i = 0; i < _effects.size(); ++i)
        if (!_effects[i]->isRunning())
            _effects[i]->advance(dt);
    // A visual taken off the node from outside is forgotten here too, even if it has not ended.
    std::erase_if(_effects, [](const IntrusivePtr<ShootsEffectSprite>& effect)
                  { return effect->isOver() || !effect->getParent(); });
}

void HeadlessBoardLayer::loadLevel(int levelIndex, const pugi::xml_node& map)
{
    loadSheet(kUnitSheet, kUnitSheetKey);
    for (const char* list : kEffectLists)
        loadSheet(std::string("images/gamescene/") + list + ".plist", list);
    _mapSize = readMapSize(levelIndex, map);
    _earlyCallMoney = earlyCallMoneyMax();
    addDecorations(map.child("decorations"));
    // Comes last, since a starting board may ask for the map size and the decorations at once.
    _board->startGame();
}

engine::Size HeadlessBoardLayer::readMapSize(int levelIndex, const pugi::xml_node& map) const
{
    std::string background = map.attribute("bg").as_string();
    // Level indexes count from 0 and the image files from 1: index 4 reads "images/maps/map5.jpg".
    if (background.empty())
        background = "images/maps/map" + toStr(levelIndex + 1) + ".jpg";
    engine::Image image;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(background);
    if (!path.empty() && image.initWithFile(path, false))
        return engine::Size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    // The configured size keeps the battle going when the image is missing or unreadable, but
    // positions that depend on the map size may then differ.
    const engine::Size fallback = Config::shared().get<engine::Size>("levelMapSize");
    engine::log("HeadlessBoardLayer: map image [%s] cannot be read; the map is %s", background.c_str(),
                sizeToStr(fallback).c_str());
    return fallback;
}

void HeadlessBoardLayer::addDecorations(const pugi::xml_node& decorations)
{
    for (pugi::xml_node element : decorations.children())
    {
        // Text and comments can be child nodes as well, and they are no decorations.
        if (element.type() != pugi::node_element)
            continue;
        IntrusivePtr<engine::Node> decoration(engine::Node::create());
        decoration->setName(element.name());
        // The position must be set before addObject, which takes the drawing order from y.
        decoration->setPosition(element.attribute("x").as_float(), element.attribute("y").as_float());
        // The list holds its own reference and the file's order, so getDecorations still finds a
        // decoration after removeObject has taken it off the map.
        _decorations.push_back(decoration);
        addObject(decoration, 0);
    }
}

std::vector<engine::Node*> HeadlessBoardLayer::getDecorations(const std::string& name)
{
    std::vector<engine::Node*> found;
    for (const IntrusivePtr<engine::Node>& decoration : _decorations)
        if (decoration->getName() == name)
            found.push_back(decoration.ptr());
    return found;
}

HeadlessTowerPlace* HeadlessBoardLayer::placeAt(const engine::Point& point) const
{
    HeadlessTowerPlace* nearest = nullptr;
    float best = 999999;
    for (const IntrusivePtr<HeadlessTowerPlace>& place : _places)
    {
        // The ellipse decides whether a place is in reach, and the straight distance decides which
        // of those is nearest. At equal distance the older place wins.
        const float distance = point.distance(place->getPlacePosition());
        if (checkRadiusByEllipse(point, place->getPlacePosition(), kPlaceReach) && distance < best)
        {
            best = distance;
            nearest = place.ptr();
        }
    }
    return nearest;
}

BoardTowerPlace* HeadlessBoardLayer::addTowerPlace(const TowerPlaseDef& definition)
{
    // A new place within reach of an existing one is refused, as a tap between them would be
    // ambiguous.
    if (placeAt(definition.position))
        return nullptr;
    // The index counts places ever made and is not a position in the list. After three places and
    // the removal of the first, the next gets index 3 but stands at position 2.
    _places.push_back(make_intrusive<HeadlessTowerPlace>(definition, _placesMade++));
    return _places.back().ptr();
}

void HeadlessBoardLayer::eraseTowerPlace(BoardTowerPlace* place)
{
    // The selection holds a reference of its own, so without this getSelectedTowerPlaces would go
    // on returning an erased place.
    if (_selected.ptr() == place)
        _selected.reset();
    _places.erase(
        std::remove_if(_places.begin(), _places.end(),
                       [place](const IntrusivePtr<HeadlessTowerPlace>& p) { return p.ptr() == place; }),
        _places.end());
}

int HeadlessBoardLayer::getTowerPlaceIndex(const engine::Point& point)
{
    // With no place in reach this is null, which matches no entry, and the result is -1. The
    // result is a position in the list, so it can shift when an earlier place is erased.
    HeadlessTowerPlace* place = placeAt(point);
    for (size_t i = 0; i < _places.size(); ++i)
        if (_places[i].ptr() == place)
            return static_cast<int>(i);
    return -1;
}

BoardTowerPlace* HeadlessBoardLayer::getTowerPlaceInLocation(const engine::Point& point)
{
    return placeAt(point);
}

void HeadlessBoardLayer::selectTowerPlace(int index)
{
    // The index is a position in the list, as getTowerPlaceIndex returns it. One out of range,
    // such as -1, clears the selection.
    _selected = index >= 0 && index < static_cast<int>(_places.size()) ? _places[static_cast<size_t>(index)]
                                                                       : nullptr;
}

void HeadlessBoardLayer::addObject(engine::Node* node, int z)
{
    _objects->addChild(node, static_cast<int>(-node->getPositionY()));
}

void HeadlessBoardLayer::removeObject(engine::Node* node)
{
    // A node may already be detached or hang under another parent, and then it is left alone.
    if (node->getParent() == _objects.ptr())
        _objects->removeChild(node, true);
}

void HeadlessBoardLayer::onFinishGame(const FinishLevelParams& params)
{
    ++_calls.finishGame;
    _finish = params;
}

void HeadlessBoardLayer::onLevelFinished(const FinishLevelParams& params)
{
    ++_calls.levelFinished;
    const int level = _board->getCurrentLevelIndex();
    const GameMode mode = _board->getGameMode();
    // Survival is recorded by waves and score, the other modes by stars.
    if (mode == GameMode::survival)
        LevelParams::shared().onLevelFinishedSurvival(level, params.waves, params.score, mode);
    else
        LevelParams::shared().onLevelFinished(level, params.stars, mode);
}

void HeadlessBoardLayer::createIconForWave(const std::vector<engine::Point>& route, const WaveInfo& wave,
                                           unsigned layer, const std::vector<std::string>& names, float delay)
{
    ++_calls.waveIcons;
    // Every icon of a wave counts down the same pause; the first to run out calls the wave.
    if (!_waveCall || delay < *_waveCall)
    {
        // Both values change together, so the elapsed time starts from 0. Icons with 12 and then 8
        // seconds leave a countdown of 8.
        _waveCall = delay;
        _waveCallDuration = delay;
    }
}

bool HeadlessBoardLayer::getWaveCountdown(float& elapsed, float& duration) const
{
    if (!_waveCall)
        return false;
    duration = _waveCallDuration;
    // Only the remaining time is stored: 7.5 left of 10 seconds gives 2.5 elapsed.
    elapsed = _waveCallDuration - *_waveCall;
    return true;
}

void HeadlessBoardLayer::callWave()
{
    // With no wave announced a call neither pays nor resumes anything, so a second tap can't earn
    // the bonus twice.
    if (!_waveCall)
        return;
    // Worked out before the reset below, since it needs the time still left.
    const int bonus = earlyCallBonus(_earlyCallMoney, _waveCallDuration - *_waveCall, _waveCallDuration);
    if (bonus > 0)
        ScoreCounter::shared().addMoney(kMoneyGear, bonus, false);
    _waveCall.reset();
    _board->resumeWaves();
}

std::vector<BoardTowerPlace*> HeadlessBoardLayer::listTowerPlaces()
{
    // The pointers are borrowed from _places and may dangle once eraseTowerPlace has dropped a
    // place.
    std::vector<BoardTowerPlace*> places;
    for (const IntrusivePtr<HeadlessTowerPlace>& place : _places)
        places.push_back(place.ptr());
    return places;
}
