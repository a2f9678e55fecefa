/*
 * Checks fileLog, which appends raw text to log.txt in the writable directory, and log_once, which
 * lets a formatted message through the first time it occurs. The fixture points FileUtils at a
 * scratch directory before each file test and resets the singleton afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/FileUtils.h"
#include "ml/Log.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace
{

namespace fs = std::filesystem;

// A fresh writable directory for the test.
class FileLogTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(files.path()); }
    void TearDown() override { engine::FileUtils::resetInstance(); }
    std::string read(const fs::path& path) const { return td::test::ScratchResources::read(path.string()); }

    td::test::ScratchResources files{"ml_common"};
    // Members are initialised in declaration order, so this must stay below files, whose path it
    // reads.
    fs::path dir = files.path();
};

TEST_F(FileLogTest, AppendsToLogInTheWritableDirectory)
{
    fileLog("first");
    fileLog(" second\n");
    EXPECT_EQ(read(dir / "log.txt"), "first second\n");
}

TEST_F(FileLogTest, UnopenableFileIsIgnored)
{
    // A directory with the log's name makes opening the file fail.
    fs::create_directory(dir / "log.txt");
    fileLog("lost");
    EXPECT_TRUE(fs::is_directory(dir / "log.txt"));
}

TEST(LogOnce, WritesEachTextOnce)
{
    td::test::LogCapture log;
    // The formatted text decides, not the format string: unit 8 is new. The last call shows that
    // unit 7 is still remembered after another message came between.
    log_once("unit %d lost its route", 7);
    log_once("unit %d lost its route", 7);
    log_once("unit %d lost its route", 8);
    log_once("unit %d lost its route", 7);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "unit 7 lost its route");
    EXPECT_EQ(log.lines()[1], "unit 8 lost its route");
}

TEST(LogOnce, LongMessagesAreCut)
{
    td::test::LogCapture log;
    log_once("%s", std::string(20000, 'a').c_str());
    ASSERT_EQ(log.lines().size(), 1u);
    // The tail is dropped rather than carried over to a second line.
    EXPECT_EQ(log.lines()[0].size(), 16381u);
}

}  // namespace
