/*
 * Checks a factory that turns a string key into a new engine object, and gives an empty pointer
 * when the key is unknown or the object is not of the requested type. Two small node classes stand
 * for the two ways of booking: one is made by a create() without arguments, the other by a
 * create() that takes a pointer. Tests that book keys do so on a local factory, which leaves the
 * shared one unchanged.
 */
#include "ml/ObjectFactory.h"

#include <gtest/gtest.h>

#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "tests/support/TestSupport.h"

namespace
{

// A framework-style class: made by create(), which runs init().
class Widget : public engine::Node
{
public:
    TD_DECLARE_CREATE(Widget)
    bool init() override { return true; }
};

// Takes an object to wrap, like the engine's progress bar takes a sprite.
class Wrapper : public engine::Node
{
public:
    static Wrapper* create(engine::Node* wrapped)
    {
        auto* wrapper = new Wrapper();
        wrapper->wrappedWasNull = wrapped == nullptr;
        wrapper->autorelease();
        return wrapper;
    }
    // Keeps what create() was given, so a test can see that a pointer builder passes null.
    bool wrappedWasNull = false;
};

using FactoryTest = td::test::EngineTest;

}  // namespace

TEST_F(FactoryTest, BuildsTheBookedEngineTypes)
{
    Factory factory;
    IntrusivePtr<engine::Node> node = factory.build<engine::Node>("node");
    ASSERT_NE(node, nullptr);
    // A pointer to Node would also accept a derived object, so the casts rule out that the key
    // built a layer or a sprite.
    EXPECT_EQ(dynamic_cast<engine::Layer*>(node.ptr()), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(node.ptr()), nullptr);
    EXPECT_NE(factory.build<engine::Sprite>("sprite"), nullptr);
    EXPECT_NE(factory.build<engine::Layer>("layer"), nullptr);
}

TEST_F(FactoryTest, TypedBuildOfAnotherTypeIsEmpty)
{
    Factory factory;
    int64_t alive = engine::Ref::aliveCount();
    EXPECT_EQ(factory.build<engine::Layer>("node"), nullptr);
    // A node rejected for its type must not stay alive: after one frame the count of live objects
    // is back at its starting value.
    step();
    EXPECT_EQ(engine::Ref::aliveCount(), alive);
}

TEST_F(FactoryTest, UnknownKeysAreLoggedAndEmptyKeysAreNot)
{
    Factory factory;
    td::test::LogCapture log;
    EXPECT_EQ(factory.build("nosuchtype"), nullptr);
    EXPECT_EQ(factory.build(""), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Class with key [nosuchtype] not registred"});
}

TEST_F(FactoryTest, BooksFrameworkClassesAndPointerBuilders)
{
    Factory factory;
    factory.book<Widget>("widget");
    factory.book_pointer<Wrapper>("wrapper");
    IntrusivePtr<Widget> widget = factory.build<Widget>("widget");
    ASSERT_NE(widget, nullptr);
    // Checked without a step in between, so the returned pointer is already the only holder.
    EXPECT_EQ(widget->getReferenceCount(), 1u);
    IntrusivePtr<Wrapper> wrapper = factory.build<Wrapper>("wrapper");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->wrappedWasNull);
}

TEST_F(FactoryTest, TheSharedFactoryHasTheFrameworkTypes)
{
    EXPECT_TRUE(Factory::shared().isBooked("node"));
    EXPECT_TRUE(Factory::shared().isBooked("layer"));
}

TEST(FactoryDeathTest, BookingAKeyTwiceAsserts)
{
    Factory factory;
    // A new factory already has the key node, so this single call is the second booking.
    EXPECT_DEATH(factory.book<engine::Node>("node"), "_objects.count\\(key\\) == 0 \\(ml/ObjectFactory\\)");
}
