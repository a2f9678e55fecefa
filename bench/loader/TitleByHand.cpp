/*
 * Builds the title screen's node tree, its named actions and its event list by direct engine
 * calls. The entry function makes the root layer and hands it to helpers that add the background,
 * the sky and the block with its menu, each creating nodes, placing them and attaching them to
 * their parent. Endless animations start at once, so the root needs a cleanup before it is
 * released. The entrance actions are only stored; the event entries refer to them by key and to
 * nodes by path, so names set in one helper must agree with strings in another. The view and its
 * design size must exist beforehand.
 */
#include "bench/loader/TitleByHand.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/EaseCurveActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Sprite.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/LayerExt.h"
#include "ml/MenuItem.h"
#include "ml/ScreenAnchor.h"
#include "ml/Strech.h"
#include "ml/actions/FrameAnimations.h"
#include "ml/events/EventRunAction.h"

namespace
{
using engine::Action;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

// Asked of the view at each call and not kept, so the window and its design resolution have to be
// set up before any node is placed.
engine::Size designSize()
{
    return engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
}

// At a fraction of the screen, kept to be laid out again as the loader keeps it.
void placeOnScreen(Node* node, float x, float y, const std::string& text)
{
    // On a design size of 1000x500, x = 0.2 and y = 0.86 give (200, 430). The text has to state
    // the same fractions, because nothing here compares it with the numbers.
    const engine::Size design = designSize();
    node->setPosition(Vec2(design.width * x, design.height * y));
    ScreenAnchor::keepPosition(*node, text);
}

void stretchToScreen(Node* node, Strech::Mode mode, float x, float y, float maxScale, const std::string& text)
{
    Strech rule;
    rule.mode = mode;
    // The target is a fraction of the screen: x = 1 and y = 0.96 on 1000x500 give 1000x480. As in
    // placeOnScreen, the text must describe the same rule as the arguments.
    rule.size = engine::Size(designSize().width * x, designSize().height * y);
    rule.maxScaleX = rule.maxScaleY = maxScale;
    strechNode(node, rule);
    ScreenAnchor::keepStrech(*node, text);
}

// The position is in the parent's coordinates. The parent holds the sprite after addChild, so the
// returned pointer is for further settings while the parent lives.
engine::Sprite* frameSprite(Node* parent, const char* name, const char* frame, Vec2 at, int z = 0)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(ImageManager::shared().spriteFrame(frame));
    sprite->setName(name);
    sprite->setPosition(at);
    sprite->setLocalZOrder(z);
    parent->addChild(sprite, z);
    return sprite;
}

// Has no end of its own: the node it runs on must be cleaned up or the action stopped.
Action* loop(FiniteTimeAction* pass)
{
    return engine::RepeatForever::create(pass);
}

Action* frames(const char* specification, float duration)
{
    return loop(engine::Animate::create(FrameAnimations::shared().animation(specification, duration)));
}

FiniteTimeAction* bob(float dy)
{
    // Each call lasts 6 seconds; addSky relies on that to fit four of them into the flock's
    // 24-second flight.
    return engine::EaseInOut::create(MoveBy::create(6, Vec2(0, dy)), 2);
}

// Stands hidden off its place, then comes in.
Action* flyIn(Vec2 from, float delay, engine::ActionInterval* move)
{
    // The zero-length move jumps by the offset before Show, so the node is not seen at its resting
    // place first. The final move has to be the exact opposite of the offset, as (0, 520) and (0,
    // -520) are for the logo, or the node would stop elsewhere.
    return Sequence::create(MoveBy::create(0, from), engine::Show::create(), engine::DelayTime::create(delay),
                            move);
}

void addBackground(Node* root)
{
    engine::Sprite* background = engine::Sprite::create("images/title/background.png");
    background->setName("background");
    placeOnScreen(background, 0.5f, 0.5f, "frame:0.5x0.5");
    stretchToScreen(background, Strech::Mode::max, 1, 1, Strech::kNoLimit, "frame:1x1:max");
    // Lowest of the root's children: the clouds are at -5 and the birds at -4.
    background->setLocalZOrder(-10);
    root->addChild(background, -10);
    // The positions are in the background's own coordinates, since the pennants are its children,
    // and so they follow when it is stretched. Each animation begins with the frame the sprite is
    // created with, which puts the three out of step.
    const struct
    {
        const char *name, *frame, *animation;
        Vec2 at;
        float scale;
        engine::Color3B color;
    } pennants[] = {
        {"pennant", "title::pennant01.png", "[folder:title::,indexes:pennant.png,01:04]", Vec2(1254, 733), 1,
         engine::Color3B(0xff, 0xc2, 0x3d)},
        {"pennant_left", "title::pennant03.png", "[folder:title::,indexes:pennant.png,03:04,01:02]",
         Vec2(1131, 669), 0.78f, engine::Color3B(0x3d, 0x9b, 0xe0)},
        {"pennant_right", "title::pennant02.png", "[folder:title::,indexes:pennant.png,02:04,01]",
         Vec2(1366, 655), 0.78f, engine::Color3B(0x3d, 0x9b, 0xe0)},
    };
    for (const auto& p : pennants)
    {
        engine::Sprite* pennant = frameSprite(background, p.name, p.frame, p.at);
        // Puts the given position near the pennant's left edge, at half its height, instead of at
        // its middle.
        pennant->setAnchorPoint(Vec2(0.075f, 0.5f));
        if (p.scale != 1)
            pennant->setScale(p.scale, p.scale);
        pennant->setColor(p.color);
        pennant->runAction(frames(p.animation, 0.5f));
    }
}

void addSky(Node* root)
{
    // The text in "at" repeats x and y for the kept layout rule, so the two must be changed
    // together.
    const struct
    {
        const char *name, *frame, *at;
        float x, y, travel, pass;
        uint8_t opacity;
    } clouds[] = {{"cloud1", "title::cloud1.png", "frame:0.2x0.86", 0.2f, 0.86f, 160, 24, 230},
                  {"cloud2", "title::cloud2.png", "frame:0.6x0.9", 0.6f, 0.9f, -140, 30, 210}};
    for (const auto& c : clouds)
    {
        // The empty position is only a filler; placeOnScreen sets the real one on the next line.
        engine::Sprite* cloud = frameSprite(root, c.name, c.frame, Vec2(), -5);
        placeOnScreen(cloud, c.x, c.y, c.at);
        cloud->setOpacity(c.opacity);
        // Out and back by the same distance, so repeating adds no drift. The first cloud moves 160
        // to the right in 24 seconds and returns in 24; the second starts to the left, 140 in 30.
        cloud->runAction(loop(Sequence::create(MoveBy::create(c.pass, Vec2(c.travel, 0)),
                                               MoveBy::create(c.pass, Vec2(-c.travel, 0)))));
    }
    Node* birds = Node::create();
    birds->setName("birds");
    // The flock starts 120 left of the screen's edge. The text kept below says the same, with the
    // 120 as an added offset.
    birds->setPosition(Vec2(-120, designSize().height * 0.76f));
    ScreenAnchor::keepPosition(*birds, "frame:0x0.76add:-120x0");
    root->addChild(birds, -4);
    // The flight covers 1500 in 24 seconds while four 6-second bobs, which add up to zero, run
    // beside it. The zero-length move then takes the flock back to its start, and 8 seconds of
    // waiting make a round of 32.
    birds->runAction(
        loop(Sequence::create(engine::Spawn::create(MoveBy::create(24, Vec2(1500, 0)),
                                                    Sequence::create(bob(30), bob(-30), bob(30), bob(-30))),
                              MoveBy::create(0, Vec2(-1500, 0)), engine::DelayTime::create(8))));
    frameSprite(birds, "bird1", "title::bird01.png", Vec2(0, 0))
        ->runAction(frames("[folder:title::,indexes:bird.png,01:04,03:02]", 0.6f));
    // The birds are children of the flock and move with it, so only their offsets are set here.
    // Different first frames keep the wings from beating together.
    engine::Sprite* bird2 = frameSprite(birds, "bird2", "title::bird03.png", Vec2(-44, -20));
    bird2->setScale(0.8f, 0.8f);
    bird2->runAction(frames("[folder:title::,indexes:bird.png,03:04,03:01,02]", 0.6f));
    engine::Sprite* bird3 = frameSprite(birds, "bird3", "title::bird02.png", Vec2(-80, 14));
    bird3->setScale(0.7f, 0.7f);
    bird3->runAction(frames("[folder:title::,indexes:bird.png,02:04,03:01]", 0.6f));
}

void addButtons(Node* block)
{
    engine::Menu* menu = engine::Menu::create();
    menu->setName("menu");
    // With the menu at the block's origin, the button positions below can be read as positions
    // within the block.
    menu->setPosition(Vec2(0, 0));
    block->addChild(menu, menu->getLocalZOrder());
    const struct
    {
        const char* name;
        float y;
    } buttons[] = {{"play", 290}, {"settings", 185}, {"quit", 80}};
    for (const auto& b : buttons)
    {
        // The button's name is also the key of its text in Language, and later the last part of
        // its path in addFlyIn.
        IntrusivePtr<mlMenuItem> item =
            mlMenuItem::create("ui::button_normal.png", "ui::button_selected.png", "ui::button_disabled.png",
                               "fonts/gamefont_stroke.fnt", Language::shared().string(b.name), nullptr);
        item->setScale(0.9f, 0.9f);
        item->setName(b.name);
        item->setPosition(Vec2(380, b.y));
        // Hidden until its entrance action reaches Show.
        item->setVisible(false);
        // Compared as std::string, because == on the two char pointers would compare addresses.
        // The other buttons keep the null callback passed at creation.
        if (std::string(b.name) == "quit")
            item->setCallback([](engine::Ref*) { engine::Director::getInstance()->popScene(); });
        menu->addChild(item, item->getLocalZOrder());
    }
}

void addBlock(Node* root)
{
    Node* block = Node::create();
    block->setName("block");
    placeOnScreen(block, 0.5f, 0.5f, "frame:0.5x0.5");
    // Set before the stretch below, which is told the target area but not the node's own size.
    block->setContentSize(engine::Size(760, 640));
    block->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The limit of 1 lets the block shrink to fit 96% of the height, but not grow beyond its own
    // size.
    stretchToScreen(block, Strech::Mode::min, 1, 0.96f, 1, "frame:1x0.96:min[max:1]");
    root->addChild(block, block->getLocalZOrder());
    engine::Sprite* logo = frameSprite(block, "logo", "title::logo.png", Vec2(380, 528));
    logo->setScale(0.62f, 0.62f);
    logo->setVisible(false);
    // Scales to fixed values, 0.65 and back to 0.62, so the 3.2-second pulse cannot drift. It
    // changes scale only and so does not disturb the entrance, which changes position.
    logo->runAction(
        loop(Sequence::create(engine::EaseInOut::create(engine::ScaleTo::create(1.6f, 0.65f, 0.65f), 2),
                              engine::EaseInOut::create(engine::ScaleTo::create(1.6f, 0.62f, 0.62f), 2))));
    addButtons(block);
}

void addFlyIn(TitleByHand& title)
{
    title.actions["logo_in"] =
        flyIn(Vec2(0, 520), 0.1f, engine::EaseBounceOut::create(MoveBy::create(0.8f, Vec2(0, -520))));
    // The buttons' delays of 0.35, 0.5 and 0.65 bring them in 0.15 seconds apart, from alternating
    // sides; with moves of 0.35 the last one arrives at 1.0.
    title.actions["play_in"] =
        flyIn(Vec2(-900, 0), 0.35f, engine::EaseBackOut::create(MoveBy::create(0.35f, Vec2(900, 0))));
    title.actions["settings_in"] =
        flyIn(Vec2(900, 0), 0.5f, engine::EaseBackOut::create(MoveBy::create(0.35f, Vec2(-900, 0))));
    title.actions["quit_in"] =
        flyIn(Vec2(-900, 0), 0.65f, engine::EaseBackOut::create(MoveBy::create(0.35f, Vec2(900, 0))));
    IntrusivePtr<EventsList> appearance = EventsList::create();
    // Paths start below the root and are built from the names given in addBlock and addButtons;
    // the second strings are the keys stored just above. A renamed node or key has to be changed
    // here as well.
    const std::pair<const char*, const char*> runs[] = {{"block/logo", "logo_in"},
                                                        {"block/menu/play", "play_in"},
                                                        {"block/menu/settings", "settings_in"},
                                                        {"block/menu/quit", "quit_in"}};
    for (const auto& [target, action] : runs)
    {
        IntrusivePtr<EventRunAction> run = EventRunAction::create();
        run->setParam("target", target);
        run->setParam("action", action);
        appearance->push_back(run);
    }
    title.events["appearance"] = appearance;
}

}  // namespace

TitleByHand buildTitleByHand()
{
    TitleByHand title;
    IntrusivePtr<LayerExt> root = LayerExt::create();
    root->setName("title");
    title.root = root.ptr();
    // Can come before the nodes exist, since it mentions them only by path.
    addFlyIn(title);
    addBackground(root);
    addSky(root);
    addBlock(root);
    return title;
}
