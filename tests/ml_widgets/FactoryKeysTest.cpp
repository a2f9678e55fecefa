/*
 * Asks the shared factory for a widget by each string key and checks that an object of the
 * requested type comes back; a wrong type or an unknown key shows as an empty pointer.
 */
#include <gtest/gtest.h>

#include "engine/menu/Menu.h"
#include "engine/sprite/ProgressTimer.h"
#include "ml/MenuItem.h"
#include "ml/ObjectFactory.h"
#include "ml/Slider.h"
#include "ml/Text.h"
#include "tests/ml_widgets/WidgetTest.h"

namespace td::test
{
namespace
{

using FactoryKeysTest = WidgetTest;

TEST_F(FactoryKeysTest, TheWidgetKeysBuildTheWidgets)
{
    Factory& factory = Factory::shared();
    EXPECT_TRUE(factory.build<mlMenuItem>("menuitem"));
    EXPECT_TRUE(factory.build<Text>("label"));
    EXPECT_TRUE(factory.build<Text>("bmlabel"));
    EXPECT_TRUE(factory.build<mlSlider>("slider"));
    EXPECT_TRUE(factory.build<engine::Menu>("menu"));
    IntrusivePtr<engine::ProgressTimer> progress = factory.build<engine::ProgressTimer>("progresstimer");
    ASSERT_TRUE(progress);
    // A progress timer built by key has no sprite yet, so code that uses one must cope with null
    // until a sprite is set.
    EXPECT_EQ(progress->getSprite(), nullptr);
}

}  // namespace
}  // namespace td::test
