#pragma once
// A battle launched as a player launches it: the title, the level list, a tap on a level, the loading
// scene, the battle scene. Helpers drive the battle by injected touches at map points and read its
// scene, layer, interface and board.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/GameScene.h"
#include "tests/title_screen/TitleLaunch.h"

namespace td::test
{

class BattleLaunch : public TitleLaunch
{
protected:
    // Frames a launch may take (loading, the camera's flight) before a test gives up.
    static constexpr int kLaunchFrames = 600;
    // For launchBattle: the last level of the catalogue.
    static constexpr int kLastLevel = -1;

    void SetUp() override;
    void TearDown() override;

    // From the title's level list; true once the battle's interface takes normal touches (the camera
    // has flown over the map). The player gets fuel first. Without a backend, input goes through the
    // queue and nothing is drawn.
    // The battle is a quiet one: the record's tutorials are off and the configuration hands out no gifts.
    bool launchBattle(int levelIndex, std::unique_ptr<engine::Backend> backend = nullptr);
    // From the level list of the title already launched, with what the record and configuration say;
    // true once the battle's interface takes normal touches.
    bool playLevel(int levelIndex);
    // The heroes the player takes into the battles launched next (hero indexes; none by default).
    std::vector<unsigned> squad;
    // Frames until the condition holds, at most `frames`; the background texture loads finish between
    // frames, so that loading never depends on timing.
    bool stepUntil(const std::function<bool()>& condition, int frames = kLaunchFrames);

    GameScene* battleScene() const;
    GameScene& battle() const;
    GameLayer& layer() const;
    GameInterface& interface() const;
    GameBoard& board() const;

    // Screen point of a map point, and the other way round.
    engine::Vec2 screenOf(const engine::Point& mapPoint) const;
    engine::Point mapOf(const engine::Vec2& screenPoint) const;
    // A tap on a map point; one frame to apply it.
    void tapMap(const engine::Point& mapPoint);
    // A map point on the main line of the route, `fraction` of the way along its points.
    engine::Point onRoute(size_t route, float fraction) const;
    // Steps until the board's step count reaches `step`.
    void runToStep(uint64_t step);
};

}  // namespace td::test
