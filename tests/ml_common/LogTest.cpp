#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/files/FileUtils.h"
#include "ml/Log.h"
#include "tests/support/TestSupport.h"

namespace
{

namespace fs = std::filesystem;

// A fresh writable directory for the test.
class FileLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              (std::string("ml_common_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    }
    void TearDown() override
    {
        engine::FileUtils::resetInstance();
        fs::remove_all(dir);
    }
    std::string read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(FileLogTest, AppendsToLogInTheWritableDirectory)
{
    fileLog("first");
    fileLog(" second\n");
    EXPECT_EQ(read(dir / "log.txt"), "first second\n");
}

TEST_F(FileLogTest, UnopenableFileIsIgnored)
{
    fs::create_directory(dir / "log.txt");
    fileLog("lost");
    EXPECT_TRUE(fs::is_directory(dir / "log.txt"));
}

TEST(LogOnce, WritesEachTextOnce)
{
    td::test::LogCapture log;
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
    EXPECT_EQ(log.lines()[0].size(), 16381u);
}

}  // namespace
