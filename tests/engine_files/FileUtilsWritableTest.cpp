/*
 * Checks the writing side of FileUtils: where the writable folder comes from, then writing,
 * renaming, removing, creating directories and the change count of a file. The fixture points the
 * writable path at a save folder below the scratch root, while the tests of the default path reset
 * the instance to drop that setting. Environment variables and the current directory belong to the
 * whole process, so tests that change them put them back. Expected failures are checked by both
 * the return value and the captured log.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "tests/engine_files/FileUtilsTest.h"
#include "tests/support/TestSupport.h"

using engine::FileUtils;
using td::test::ScratchResources;

namespace
{

// Sets (or unsets, with nullopt) an environment variable for the lifetime of the object.
class EnvOverride
{
public:
    // The old value is copied into a string before apply runs, because setenv may invalidate the
    // pointer that getenv returned.
    EnvOverride(const char* name, std::optional<std::string> value) : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        apply(value);
    }
    // A variable that was unset before has nullopt in _old, so it is unset again and not left as
    // an empty string.
    ~EnvOverride() { apply(_old); }

private:
    void apply(const std::optional<std::string>& value)
    {
        // An empty string still sets the variable; only nullopt removes it. The last argument of
        // setenv makes it overwrite an existing value.
        if (value)
            ::setenv(_name, value->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // Only the pointer is kept, so the name must outlive the object. The callers here pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

class FileUtilsWritable : public td::test::FileUtilsTest
{
protected:
    // The base SetUp must run first: it resets the instance, and a writable path set before that
    // would be lost.
    void SetUp() override
    {
        FileUtilsTest::SetUp();
        files()->setWritablePath(root.path() + "save");
    }
};

// One environment and the folder it must lead to. A null pointer and "" are separate cases, since
// unset and empty are different states of a variable.
struct DefaultPathCase
{
    // Below the scratch dir; nullptr unsets it, "" and "rel/data" are used as they are.
    const char* xdgDataHome;
    const char* expected;  // relative to the scratch dir
};

class FileUtilsDefaultWritable : public FileUtilsWritable,
                                 public ::testing::WithParamInterface<DefaultPathCase>
{
};

TEST_P(FileUtilsDefaultWritable, FollowsTheDesktopDataConventions)
{
    // Drops the writable path given in SetUp, so that the default is worked out. The next files()
    // call comes only after both variables are in place.
    FileUtils::resetInstance();
    const DefaultPathCase& c = GetParam();
    std::optional<std::string> xdg;
    if (c.xdgDataHome)
    {
        // "xdg" becomes an absolute path below the scratch folder. The empty and the relative
        // value must reach the variable unchanged, as they are the ones to be ignored.
        std::string value = c.xdgDataHome;
        xdg = value.empty() || value == "rel/data" ? value : root.path() + value;
    }
    // HOME points into the scratch folder in every case, so the fallback does not create folders
    // in the real home directory.
    EnvOverride home("HOME", root.path() + "home");
    EnvOverride dataHome("XDG_DATA_HOME", xdg);

    std::string expected = root.path() + c.expected;
    EXPECT_EQ(files()->getWritablePath(), expected);
    EXPECT_TRUE(files()->isDirectoryExist(expected)) << "created on demand";
}

// The first two rows differ by a trailing slash and must give the same path. Unset, empty and
// relative values all fall back to .local/share below HOME.
INSTANTIATE_TEST_SUITE_P(Environment, FileUtilsDefaultWritable,
                         ::testing::Values(DefaultPathCase{"xdg", "xdg/towerdefence/"},
                                           DefaultPathCase{"xdg/", "xdg/towerdefence/"},
                                           DefaultPathCase{nullptr, "home/.local/share/towerdefence/"},
                                           DefaultPathCase{"", "home/.local/share/towerdefence/"},
                                           DefaultPathCase{"rel/data", "home/.local/share/towerdefence/"}));

TEST_F(FileUtilsWritable, TheAppNameNamesTheDefaultFolder)
{
    // A new instance is needed here too, since a path that was set explicitly would hide the
    // effect of the application name.
    FileUtils::resetInstance();
    EnvOverride dataHome("XDG_DATA_HOME", root.path());
    files()->setAppName("duel");
    EXPECT_EQ(files()->getWritablePath(), root.path() + "duel/");
}

TEST_F(FileUtilsWritable, AGivenPathEndsWithASlashAndIsCreatedOnDemand)
{
    // Setting the path in SetUp creates nothing; the getWritablePath call on the next line does.
    // The order of these checks is therefore part of the test.
    EXPECT_FALSE(files()->isDirectoryExist(root.path() + "save"));
    EXPECT_EQ(files()->getWritablePath(), root.path() + "save/");
    EXPECT_TRUE(files()->isDirectoryExist(root.path() + "save"));
}

TEST_F(FileUtilsWritable, WrittenFilesReadBack)
{
    // getWritablePath also creates the folder, which the writes below depend on.
    std::string text = files()->getWritablePath() + "log.txt";
    std::string data = files()->getWritablePath() + "bot.json";
    ASSERT_TRUE(files()->writeStringToFile("line\n", text));
    ASSERT_TRUE(files()->writeDataToFile({0, 1, 255}, data));
    EXPECT_EQ(files()->getStringFromFile(text), "line\n");
    EXPECT_EQ(files()->getDataFromFile(data), (std::vector<uint8_t>{0, 1, 255}));

    // The file held five bytes, so a size of 0 shows that the old contents were cut off.
    ASSERT_TRUE(files()->writeStringToFile("", text)) << "an existing file is replaced";
    EXPECT_EQ(files()->getFileSize(text), 0);
}

TEST_F(FileUtilsWritable, WritingIntoAMissingFolderFailsWithALogLine)
{
    td::test::LogCapture log;
    // Writing does not create missing parent folders, so this fails; createDirectory is the call
    // that makes them.
    std::string path = root.path() + "no/such/folder/x.txt";
    EXPECT_FALSE(files()->writeStringToFile("x", path));
    EXPECT_TRUE(log.contains("cannot write [" + path + "]")) << (log.lines().empty() ? "" : log.lines()[0]);
}

TEST_F(FileUtilsWritable, RenameReplacesAnExistingFileAtOnce)
{
    // The new contents go to a second file in the same folder, which then takes the place of the
    // record in one rename.
    std::string record = files()->getWritablePath() + "xmlfile_pugi.xml";
    std::string temporary = record + ".tmp";
    ASSERT_TRUE(files()->writeStringToFile("<root><gold value=\"1\"/></root>", record));
    ASSERT_TRUE(files()->writeStringToFile("<root><gold value=\"2\"/></root>", temporary));

    ASSERT_TRUE(files()->renameFile(temporary, record));
    // Read through ScratchResources and not files(), so the check does not depend on the class
    // under test.
    EXPECT_EQ(ScratchResources::read(record), "<root><gold value=\"2\"/></root>");
    EXPECT_FALSE(files()->isFileExist(temporary));
}

TEST_F(FileUtilsWritable, AFailedRenameLeavesTheTargetAlone)
{
    td::test::LogCapture log;
    std::string record = files()->getWritablePath() + "xmlfile_pugi.xml";
    ASSERT_TRUE(files()->writeStringToFile("kept", record));
    // The .tmp file was not written in this test, so the rename fails for want of a source.
    EXPECT_FALSE(files()->renameFile(record + ".tmp", record));
    EXPECT_EQ(ScratchResources::read(record), "kept");
    EXPECT_TRUE(log.contains("cannot rename [" + record + ".tmp] to [" + record + "]"));
}

TEST_F(FileUtilsWritable, RemoveReportsWhetherAFileWentAway)
{
    td::test::LogCapture log;
    std::string path = files()->getWritablePath() + "x.txt";
    ASSERT_TRUE(files()->writeStringToFile("x", path));
    EXPECT_TRUE(files()->removeFile(path));
    EXPECT_FALSE(files()->isFileExist(path));
    // The second call returns false because there was nothing to remove, yet it logs nothing.
    // Callers can't take false alone as an error.
    EXPECT_FALSE(files()->removeFile(path));
    EXPECT_TRUE(log.lines().empty()) << "a missing file is no error";
}

TEST_F(FileUtilsWritable, CreateDirectoryMakesMissingParents)
{
    std::string nested = files()->getWritablePath() + "a/b/c";
    EXPECT_TRUE(files()->createDirectory(nested));
    EXPECT_TRUE(files()->isDirectoryExist(nested));
    EXPECT_TRUE(files()->createDirectory(nested)) << "an existing directory is fine";

    // Capturing starts here, just before the failing case. A plain file stands where a parent
    // folder is needed, so sub can't be created.
    td::test::LogCapture log;
    std::string file = files()->getWritablePath() + "f";
    ASSERT_TRUE(files()->writeStringToFile("x", file));
    EXPECT_FALSE(files()->createDirectory(file + "/sub"));
    EXPECT_TRUE(log.contains("cannot create the directory"));
}

TEST_F(FileUtilsWritable, RelativeFoldersAreTakenFromTheDirectoryCurrentWhenSet)
{
    root.write("res/ini/a.xml", "<a/>");
    // Both relative paths are set while the scratch folder is current, and the old directory is
    // restored before anything is checked. Had the paths been resolved only on use, "w" would end
    // up below the old directory.
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    files()->setWritablePath("w");
    files()->setDefaultResourceRootPath("res");
    std::filesystem::current_path(before);

    EXPECT_EQ(files()->getWritablePath(), root.path() + "w/");
    EXPECT_EQ(files()->getDefaultResourceRootPath(), root.path() + "res/");
    EXPECT_EQ(files()->fullPathForFilename("ini/a.xml"), root.path() + "res/ini/a.xml");
}

}  // namespace

// What callers keep per file (parsed descriptions) is checked against these counts.
TEST_F(FileUtilsWritable, WritesRemovalsAndRenamesAreCountedPerFile)
{
    const std::string a = files()->getWritablePath() + "a.xml";
    const std::string b = files()->getWritablePath() + "b.xml";
    // A file that has not been changed through FileUtils counts as 0, so this must be read before
    // the first write.
    EXPECT_EQ(files()->changeOf(a), 0u);
    ASSERT_TRUE(files()->writeStringToFile("1", a));
    // The count is a value of the generation shared by all files, not a tally of writes to this
    // one. Compare counts of one file for equality or order only.
    const uint64_t written = files()->changeOf(a);
    EXPECT_EQ(written, FileUtils::changeGeneration());
    EXPECT_EQ(files()->getStringFromFile(a), "1");
    EXPECT_EQ(files()->changeOf(a), written) << "reading changes nothing";
    // Another spelling of the same file.
    EXPECT_EQ(files()->changeOf(files()->getWritablePath() + "./sub/../a.xml"), written);

    // This write moves the shared generation on, but the count of a must stay where it was.
    ASSERT_TRUE(files()->writeStringToFile("2", b));
    EXPECT_EQ(files()->changeOf(a), written) << "a write of another file";
    // A rename counts for both names: a has new contents and b is gone.
    ASSERT_TRUE(files()->renameFile(b, a));
    EXPECT_GT(files()->changeOf(a), written);
    EXPECT_GT(files()->changeOf(b), written);
    // Read again after the rename, so that the last check shows the removal counting by itself.
    const uint64_t renamed = files()->changeOf(a);
    ASSERT_TRUE(files()->removeFile(a));
    EXPECT_GT(files()->changeOf(a), renamed);
}
