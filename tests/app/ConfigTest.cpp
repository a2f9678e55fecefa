/*
 * Checks how configuration text becomes keys, which of file values, defaults and platform sections
 * wins, what absent keys and broken documents yield, and how DebugIDs recognises a test device.
 * The fixture resets the shared Config around each test, because keys loaded by one would
 * otherwise still answer in the next.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "ml/Config.h"
#include "ml/DebugIDs.h"
#include "tests/support/TestSupport.h"

namespace
{

class ConfigTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Config::reset();
    }
    void TearDown() override
    {
        Config::reset();
        EngineTest::TearDown();
    }
};

const char* const kConfigText = R"(<?xml version="1.0"?>
<config>
  <useFuel>no</useFuel>
  <speedRate>3</speedRate>
  <levelMapSize>2048x1536</levelMapSize>
  <useAds>yes</useAds>
  <platforms>
    <android><useAds>no</useAds><onlyAndroid>1</onlyAndroid></android>
    <ios><useAds>maybe</useAds></ios>
  </platforms>
</config>)";

}  // namespace

TEST_F(ConfigTest, FileValuesWinOverDefaultsAndThePlatformWinsOverTheRoot)
{
    Config& config = Config::shared();
    config.loadFromText(kConfigText, "test");
    // Set after the file is loaded, yet the file's "no" stays: a default counts only for a key
    // that the file lacks, such as useRateMe.
    config.setDefaultValue("useFuel", "yes");
    config.setDefaultValue("useRateMe", "yes");
    EXPECT_EQ(config.get("useFuel"), "no");
    EXPECT_EQ(config.get("useRateMe"), "yes");
    // The root says yes and the android section no, so false shows that the platform's value was
    // taken.
    EXPECT_FALSE(config.get<bool>("useAds"));
    EXPECT_EQ(config.get<int>("onlyAndroid"), 1);
    // A key that holds only child elements exists, but its text is empty.
    EXPECT_TRUE(config.isExist("platforms"));
    EXPECT_EQ(config.get("platforms"), "");
}

TEST_F(ConfigTest, TypedReadsOfAbsentKeysAreZero)
{
    Config& config = Config::shared();
    config.loadFromText(kConfigText, "test");
    EXPECT_EQ(config.get<int>("speedRate"), 3);
    EXPECT_EQ(config.get<engine::Size>("levelMapSize"), engine::Size(2048, 1536));
    EXPECT_FALSE(config.get<bool>("absent"));
    EXPECT_EQ(config.get<int>("absent"), 0);
    EXPECT_EQ(config.get<float>("absent"), 0.f);
    EXPECT_EQ(config.get<engine::Size>("absent"), engine::Size());
    EXPECT_EQ(config.get<std::string>("absent"), "");
}

TEST_F(ConfigTest, AMalformedDocumentYieldsNoKeysAndSaysWhere)
{
    td::test::LogCapture log;
    Config& config = Config::shared();
    // useFuel is never closed, so the document as a whole is rejected and even this key is not
    // kept.
    config.loadFromText("<config><useFuel>no</config>", "ini/config.xml");
    EXPECT_FALSE(config.isExist("useFuel"));
    EXPECT_TRUE(log.contains("ini/config.xml"));
}

TEST_F(ConfigTest, TestDevicesAndTestMode)
{
    DebugIDs::reset();
    DebugIDs& ids = DebugIDs::shared();
    ids.addTestDevice("0123456789abcdef");
    EXPECT_FALSE(ids.isTestDevice());  // the placeholder matches nothing
    ids.setDeviceID("0123456789abcdef");
    EXPECT_TRUE(ids.isTestDevice());
    ids.setDeviceID("");
    EXPECT_FALSE(ids.isTestDevice());
    ids.setTestModeActive(true);
    EXPECT_TRUE(engine::Director::getInstance()->isDisplayStats());
    DebugIDs::reset();
}
