// Each campaign level's board drawn off screen over its map: the places, the decorations, the towers
// its tests build and the creeps of the first waves on the roads (taken when the most are on the map). The
// picture is written as a PNG (to TD_SAVE_FRAMES when set, else the test's temporary folder) to be looked at;
// the test holds the battlefield to a handful of draw calls, the units and their health bars sharing one
// texture.
#include <cstdlib>
#include <memory>

#include "engine/desktop/DesktopBackend.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/label/FontCache.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "ml/actions/FrameAnimations.h"
#include "ml/loadxml/xmlLoader.h"
#include "tests/levels/CampaignBattle.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{
namespace
{

const engine::Size kMap(1704, 960);

// Textures and everything that holds frames of them: each test draws with its own GL context.
void resetCaches()
{
    Singlton<FrameAnimations>::reset();
    Singlton<ImageManager>::reset();
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    engine::FontCache::resetInstance();
}

struct Picture
{
    const char* name;
    int level;
};

class LevelPictureTest : public CampaignBattle, public ::testing::WithParamInterface<Picture>
{
protected:
    void SetUp() override
    {
        CampaignBattle::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        resetCaches();
        // The whole map at half size.
        auto view = std::make_unique<engine::View>("level picture",
                                                   engine::Size(kMap.width / 2, kMap.height / 2), false);
        view->setDesignResolutionSize(kMap.width, kMap.height, engine::ResolutionPolicy::SHOW_ALL);
        auto backend = std::make_unique<engine::DesktopBackend>();
        if (!backend->open(view->getFrameSize(), false, true) || !backend->createWindow(*view))
            GTEST_SKIP() << "no off-screen display";
        _backend = backend.get();
        engine::Director* director = engine::Director::getInstance();
        director->setView(std::move(view));
        director->setBackend(std::move(backend));
    }

    void TearDown() override
    {
        CampaignBattle::TearDown();
        resetCaches();
    }

    // The map, its places and decorations, and the board's objects over them.
    engine::Scene* drawBoard()
    {
        engine::Scene* scene = engine::Scene::create();
        const pugi::xml_node map = board().getLevelFile().map();
        engine::Sprite* background = engine::Sprite::create(map.attribute("bg").as_string());
        background->setAnchorPoint(engine::Vec2(0, 0));
        scene->addChild(background, -2);
        engine::Node* ground = engine::Node::create();
        scene->addChild(ground, -1);
        for (const auto& place : layer().getTowerPlaces())
        {
            IntrusivePtr<engine::Sprite> pad = ImageManager::sprite(
                place->getActive() ? "units::tower_place_active_01.png" : "units::tower_place_inactive.png");
            pad->setPosition(place->getPlacePosition());
            ground->addChild(pad, static_cast<int>(-place->getPlacePosition().y));
        }
        for (pugi::xml_node decoration : map.child("decorations").children())
        {
            IntrusivePtr<engine::Node> node =
                xmlLoader::load_node(std::string("ini/maps/animations/") + decoration.name() + ".xml");
            if (!node)
                continue;
            node->setPosition(decoration.attribute("x").as_float(), decoration.attribute("y").as_float());
            layer().getObjectsNode()->addChild(node, static_cast<int>(-node->getPositionY()));
        }
        scene->addChild(layer().getObjectsNode());
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    void save(const engine::FrameImage& image)
    {
        const char* folder = std::getenv("TD_SAVE_FRAMES");
        const std::string path =
            (folder ? std::string(folder) + "/" : testing::TempDir()) + "level_" + GetParam().name + ".png";
        EXPECT_TRUE(image.savePng(path)) << path;
    }

    engine::DesktopBackend* _backend = nullptr;
};

TEST_P(LevelPictureTest, TheBoardIsDrawnOverItsMapInAFewBatches)
{
    const Picture& picture = GetParam();
    start(picture.level, GameMode::normal, campaignTowers(picture.level));
    ASSERT_FALSE(HasFatalFailure());
    engine::Scene* scene = drawBoard();
    // The first minute: the picture is taken when the most creeps are on the roads.
    size_t most = 0;
    engine::FrameImage image;
    int drawCalls = 0;
    for (int frame = 0; frame < 60 * 60; ++frame)
    {
        layer().update(1.f / 60);
        step();
        size_t creeps = 0;
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            creeps += unit->getType() == UnitType::creep ? 1 : 0;
        if (creeps > most && frame % 10 == 0)
        {
            most = creeps;
            image = _backend->captureFrame(scene);
            drawCalls = _backend->getFrameStats().drawCalls;
        }
    }
    ASSERT_FALSE(board().isFinished());
    EXPECT_GT(most, 3u);
    save(image);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width, static_cast<int>(kMap.width / 2));
    // The map, then the battlefield sheet: places, decorations, towers, creeps, bars and bullets.
    EXPECT_LE(drawCalls, 2);
}

const Picture kPictures[] = {{"GreenValley", 0}, {"RedCanyon", 1}, {"FrostPass", 2},
                             {"AmberWoods", 3},  {"MoonMarsh", 4}, {"EmberRidge", 5}};
INSTANTIATE_TEST_SUITE_P(Levels, LevelPictureTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& info)
                         { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
