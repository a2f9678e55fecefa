/*
 * Exercises a cache that builds GL programs from a .vsh and .fsh pair and rebuilds them when the
 * renderer is recreated. The fixture writes small shader sources into the test's own folder, and
 * the tests ask the shared cache for programs and set them on sprites of a running scene. They
 * then fire the renderer-recreated event and look at the sprite, the log and the cache size. The
 * base fixture resets the shared cache around every test, so the sizes checked here count from
 * zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RendererEvents.h"
#include "engine/sprite/Sprite.h"
#include "ml/CustomShadersCache.h"
#include "tests/ml_resources/ResourceTest.h"

namespace
{

class ShadersTest : public td::test::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        write("shaders/bloor.vsh", "void main() { /* vertex */ }");
        write("shaders/bloor.fsh", "void main() { /* fragment */ }");
        write("shaders/grey.vsh", "void main() { /* grey vertex */ }");
        write("shaders/grey.fsh", "void main() { /* grey fragment */ }");
    }
    static CustomShadersCache& shaders() { return CustomShadersCache::shared(); }
};

TEST_F(ShadersTest, ProgramReadsBothFilesEveryTime)
{
    // The name has no extension: one name yields both files, "shaders/bloor.vsh" and
    // "shaders/bloor.fsh".
    IntrusivePtr<engine::GLProgram> first = shaders().program("shaders/bloor");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getVertexFile(), "shaders/bloor.vsh");
    EXPECT_EQ(first->getFragmentFile(), "shaders/bloor.fsh");
    EXPECT_EQ(first->getVertexSource(), "void main() { /* vertex */ }");
    EXPECT_EQ(first->getFragmentSource(), "void main() { /* fragment */ }");
    IntrusivePtr<engine::GLProgram> second = shaders().program("shaders/bloor");
    // Programs are not shared by name: a second request builds another one, and both are recorded,
    // hence a size of 2.
    EXPECT_NE(first, second);
    EXPECT_EQ(shaders().size(), 2u);
}

TEST_F(ShadersTest, MissingFileGivesNoProgram)
{
    td::test::LogCapture log;
    EXPECT_EQ(shaders().program("shaders/none"), nullptr);
    EXPECT_EQ(shaders().size(), 0u);
    EXPECT_TRUE(log.contains("shaders/none"));
}

TEST_F(ShadersTest, RecreatedRendererRebuildsProgramsInUseAndDropsTheOthers)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    engine::Director::getInstance()->runWithScene(scene);
    step();

    IntrusivePtr<engine::GLProgram> used = shaders().program("shaders/bloor");
    used->setUniformFloat("u_radius", 2.f);
    sprite->setGLProgram(used);
    // Only the id is kept, since the reload drops this program and the log check needs nothing
    // more.
    int unusedId = shaders().program("shaders/grey")->getID();
    // Edited before the event, so the new text in the rebuilt program proves that the file was
    // read again.
    write("shaders/bloor.fsh", "void main() { /* edited */ }");

    td::test::LogCapture log;
    engine::dispatchRendererRecreated();
    EXPECT_TRUE(log.contains("CustomShadersCache: reload custom shader: [shaders/bloor:" +
                             std::to_string(used->getID()) + "], any using[yes]"));
    EXPECT_TRUE(log.contains("CustomShadersCache: reload custom shader: [shaders/grey:" +
                             std::to_string(unusedId) + "], any using[no]"));
    engine::GLProgram* rebuilt = sprite->getGLProgram();
    // `used` still holds the old program, so the new one cannot sit at the same address and the
    // comparison is sound.
    ASSERT_NE(rebuilt, used.ptr());
    EXPECT_EQ(rebuilt->getFragmentSource(), "void main() { /* edited */ }");
    // Uniform values set on the old program have to be carried over to its replacement.
    ASSERT_NE(rebuilt->getUniform("u_radius"), nullptr);
    EXPECT_EQ(rebuilt->getUniform("u_radius")->values[0], 2.f);
    EXPECT_EQ(shaders().size(), 1u);

    // Its record now names the rebuilt program.
    log.clear();
    engine::dispatchRendererRecreated();
    EXPECT_TRUE(log.contains("[shaders/bloor:" + std::to_string(rebuilt->getID()) + "], any using[yes]"));
}

TEST_F(ShadersTest, AddedProgramsAreRebuiltFromTheirSource)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    engine::Director::getInstance()->runWithScene(scene);
    step();
    // This program comes from strings and has no files under the name "given", so a rebuild can
    // only use the source the program carries.
    engine::GLProgram* given =
        engine::GLProgram::createWithByteArrays("void main() {}", "void main() {}", "given");
    shaders().add("given", given);
    sprite->setGLProgram(given);
    engine::dispatchRendererRecreated();
    ASSERT_NE(sprite->getGLProgram(), given);
    EXPECT_EQ(sprite->getGLProgram()->getVertexSource(), "void main() {}");
    EXPECT_EQ(shaders().size(), 1u);
}

TEST_F(ShadersTest, ShippedBlurUsesTheRendererInputs)
{
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TD_RESOURCES);
    IntrusivePtr<engine::GLProgram> blur = shaders().program("shaders/bloor");
    ASSERT_NE(blur, nullptr);
    // The names are searched for as plain text in the source, so renaming an input in the shader
    // alone fails here.
    for (const char* name :
         {engine::GLProgram::ATTRIBUTE_NAME_POSITION, engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
          engine::GLProgram::ATTRIBUTE_NAME_COLOR, engine::GLProgram::UNIFORM_NAME_MVP_MATRIX})
        EXPECT_NE(blur->getVertexSource().find(name), std::string::npos) << name;
    EXPECT_NE(blur->getFragmentSource().find(engine::GLProgram::UNIFORM_NAME_SAMPLER), std::string::npos);
}

}  // namespace
