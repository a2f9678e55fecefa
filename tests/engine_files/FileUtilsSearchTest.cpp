/*
 * Checks how FileUtils turns names into full paths, using an ordered list of search folders below
 * a scratch root and remembered lookups. A typical test writes files below root, sets the search
 * paths, then compares the resolved path or the contents. The contents often name the folder they
 * were written to, so one string comparison shows which copy was picked. Search paths stay set on
 * the shared instance, so the fixture resets it around each test.
 */
#include <cstdio>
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

using FileUtilsSearch = td::test::FileUtilsTest;

// The order the game uses: language subfolder of the build folder, build folder, language folder, root.
const std::vector<std::string> kGamePaths{"build/ru", "build", "ru", ""};

// One table row: the folders that get a copy of the file, and the folder whose copy must be
// picked. An empty string means the root itself in both fields, so "found nowhere" needs the
// separate mark.
struct SearchCase
{
    std::vector<std::string> foldersWithFile;
    std::string expectedFolder;  // "-" when the file is found nowhere
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class FileUtilsSearchOrder : public FileUtilsSearch, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(FileUtilsSearchOrder, FirstFolderInListOrderWins)
{
    // The root entry gets no slash, so "" writes ini/config.xml while "ru" writes
    // ru/ini/config.xml with the contents "from [ru]".
    for (const std::string& folder : GetParam().foldersWithFile)
        root.write((folder.empty() ? "" : folder + "/") + "ini/config.xml", "from [" + folder + "]");
    files()->setSearchPaths(kGamePaths);

    const std::string& expected = GetParam().expectedFolder;
    // Returns early because the code below would treat the mark as a folder name and build a path
    // from it.
    if (expected == "-")
    {
        EXPECT_EQ(files()->fullPathForFilename("ini/config.xml"), "");
        EXPECT_FALSE(files()->isFileExist("ini/config.xml"));
        return;
    }
    // For "build" this gives root.path() + "build/ini/config.xml", and for "" the file directly
    // below the root.
    std::string full = root.path() + (expected.empty() ? "" : expected + "/") + "ini/config.xml";
    EXPECT_EQ(files()->fullPathForFilename("ini/config.xml"), full);
    EXPECT_EQ(files()->getStringFromFile("ini/config.xml"), "from [" + expected + "]");
}

// The first three rows drop the leading folder one by one, so the next in the list has to win. The
// fourth leaves a gap in the middle. In the "de" row the file does exist, but in a folder that is
// not in kGamePaths.
INSTANTIATE_TEST_SUITE_P(GamePaths, FileUtilsSearchOrder,
                         ::testing::Values(SearchCase{{"build/ru", "build", "ru", ""}, "build/ru"},
                                           SearchCase{{"build", "ru", ""}, "build"},
                                           SearchCase{{"ru", ""}, "ru"},
                                           SearchCase{{"build/ru", ""}, "build/ru"}, SearchCase{{""}, ""},
                                           SearchCase{{"de"}, "-"}, SearchCase{{}, "-"}));

TEST_F(FileUtilsSearch, StartsWithTheRootAsOnlySearchPath)
{
    // The initial list holds one empty string and is not an empty list; that entry is what lets
    // the root be searched.
    EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{""});
    std::string full = root.write("ini/levels.xml");
    EXPECT_EQ(files()->fullPathForFilename("ini/levels.xml"), full);
}

TEST_F(FileUtilsSearch, AbsoluteSearchPathIsNotJoinedToTheRoot)
{
    ScratchResources other{"engine_files"};
    std::string full = other.write("fonts/a.fnt");
    // The root entry comes first but has no such file, so the absolute entry must answer. Joined
    // to the root, it would name a folder that does not exist.
    files()->setSearchPaths({"", other.path()});
    EXPECT_EQ(files()->fullPathForFilename("fonts/a.fnt"), full);
}

TEST_F(FileUtilsSearch, AbsoluteNamesAreReturnedAsTheyAreWhenTheyExist)
{
    ScratchResources other{"engine_files"};
    std::string full = other.write("save.xml");
    // The file is not below build, so only the absolute name itself can lead to it.
    files()->setSearchPaths({"build"});
    EXPECT_EQ(files()->fullPathForFilename(full), full);
    EXPECT_TRUE(files()->isFileExist(full));
    EXPECT_EQ(files()->fullPathForFilename(other.path() + "missing.xml"), "");
    EXPECT_FALSE(files()->isFileExist(other.path() + "missing.xml"));
    EXPECT_EQ(files()->fullPathForFilename(other.path()), "") << "a directory is not a file";
}

TEST_F(FileUtilsSearch, ChangingTheSearchPathsForgetsEarlierLookups)
{
    root.write("base/a.png", "base");
    root.write("ru/a.png", "ru");
    files()->setSearchPaths({"base"});
    // This read comes first so that there is a lookup for a.png to forget when the list changes.
    EXPECT_EQ(files()->getStringFromFile("a.png"), "base");

    files()->setSearchPaths({"ru", "base"});
    EXPECT_EQ(files()->getStringFromFile("a.png"), "ru");

    // With true the folder goes to the front: {"base"} becomes {"ru", "base"}.
    files()->setSearchPaths({"base"});
    files()->addSearchPath("ru", true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"ru", "base"}));
    EXPECT_EQ(files()->getStringFromFile("a.png"), "ru");

    // Without the flag the folder goes to the end, and the entry already in the list is taken out:
    // {"ru", "base"} becomes {"base", "ru"}, so base wins again.
    files()->addSearchPath("ru");
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"base", "ru"})) << "moved, not doubled";
    EXPECT_EQ(files()->getStringFromFile("a.png"), "base");
}

TEST_F(FileUtilsSearch, LookupsAreRememberedUntilPurged)
{
    root.write("base/a.png", "base");
    // ru is searched first but has no copy yet, so the lookup settles on base.
    files()->setSearchPaths({"ru", "base"});
    EXPECT_EQ(files()->getStringFromFile("a.png"), "base");

    // Written by the scratch folder and not through files(), so the remembered lookup stays until
    // the purge.
    root.write("ru/a.png", "ru");
    EXPECT_EQ(files()->getStringFromFile("a.png"), "base") << "remembered lookup";
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->getStringFromFile("a.png"), "ru");
}

TEST_F(FileUtilsSearch, ARememberedLookupDoesNotTouchTheDisk)
{
    const std::string path = root.write("base/a.png", "base");
    files()->setSearchPaths({"base"});
    // Taken after the search paths are set, because changing the list moves the generation, as
    // addSearchPath shows below.
    const uint64_t generation = FileUtils::lookupGeneration();
    EXPECT_EQ(files()->fullPathForFilename("a.png"), path);
    // Gone behind the engine's back: the remembered answer stands until the lookups are forgotten.
    std::remove(path.c_str());
    EXPECT_EQ(files()->fullPathForFilename("a.png"), path);
    EXPECT_EQ(FileUtils::lookupGeneration(), generation);
    // The new folder holds nothing; changing the list is enough to force a new search, which now
    // finds the file gone.
    files()->addSearchPath("elsewhere");
    EXPECT_NE(FileUtils::lookupGeneration(), generation);
    EXPECT_EQ(files()->fullPathForFilename("a.png"), "");
}

TEST_F(FileUtilsSearch, ARemovedFileFallsBackToTheNextCopy)
{
    root.write("base/a.png", "base");
    std::string ru = root.write("ru/a.png", "ru");
    files()->setSearchPaths({"ru", "base"});
    EXPECT_EQ(files()->getStringFromFile("a.png"), "ru");
    // Removing through FileUtils drops the remembered path by itself, so no purge is needed here,
    // unlike with std::remove above.
    ASSERT_TRUE(files()->removeFile(ru));
    EXPECT_EQ(files()->getStringFromFile("a.png"), "base");
}

TEST_F(FileUtilsSearch, ChangingTheRootForgetsEarlierLookups)
{
    ScratchResources other{"engine_files"};
    // Both roots hold the same name and the search paths stay as they are, so only the change of
    // root can alter the answer.
    root.write("a.txt", "first");
    other.write("a.txt", "second");
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "first");
    files()->setDefaultResourceRootPath(other.path());
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "second");
}

TEST_F(FileUtilsSearch, MissingFilesGiveEmptyResultsWithoutLog)
{
    td::test::LogCapture log;
    files()->setSearchPaths(kGamePaths);
    EXPECT_EQ(files()->fullPathForFilename("nothing.png"), "");
    // An empty name joined to a search folder would name the folder itself, so it has to count as
    // not found.
    EXPECT_EQ(files()->fullPathForFilename(""), "");
    EXPECT_FALSE(files()->isFileExist("nothing.png"));
    EXPECT_EQ(files()->getStringFromFile("nothing.png"), "");
    EXPECT_TRUE(files()->getDataFromFile("nothing.png").empty());
    // A missing file gives -1, which keeps it apart from an empty file with size 0.
    EXPECT_EQ(files()->getFileSize("nothing.png"), -1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsSearch, ReadsWholeFilesByteForByte)
{
    // The explicit length keeps the bytes after the embedded zero; without it the string would end
    // after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    root.write("sound/x.bin", bytes);
    EXPECT_EQ(files()->getStringFromFile("sound/x.bin"), bytes);
    EXPECT_EQ(files()->getDataFromFile("sound/x.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(files()->getFileSize("sound/x.bin"), 6);
    root.write("empty.txt", "");
    EXPECT_TRUE(files()->isFileExist("empty.txt"));
    EXPECT_EQ(files()->getFileSize("empty.txt"), 0);
}

TEST_F(FileUtilsSearch, DirectoriesAreFoundAlongTheSearchPaths)
{
    // Only the file is asked for; the folders build/ini/maps come into being with it and are what
    // the checks look for.
    root.write("build/ini/maps/map0.xml");
    files()->setSearchPaths({"build", ""});
    EXPECT_TRUE(files()->isDirectoryExist("ini/maps"));
    EXPECT_FALSE(files()->isDirectoryExist("ini/maps/map0.xml"));
    EXPECT_FALSE(files()->isDirectoryExist("audio"));
    EXPECT_TRUE(files()->isDirectoryExist(root.path() + "build"));
    EXPECT_FALSE(files()->isFileExist("ini/maps")) << "a directory is not a file";
}

}  // namespace
