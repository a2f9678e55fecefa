// The game executable itself with folders given relative to the directory it starts in: the record in a
// relative writable folder is read and kept, a relative resource folder loads, a wrong one is refused.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/ScratchResources.h"

namespace
{

// Exit status and output of the game started in `directory` with `arguments`.
std::pair<int, std::string> runGame(const std::string& directory, const std::string& arguments)
{
    // The cd is what relative folders in the arguments are resolved against. The offscreen and
    // dummy drivers let the game run without a display or sound device, and 2>&1 puts its error
    // output into the text that the tests search.
    std::string command = "cd '" + directory + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          std::string(TD_GAME_BINARY) + "' --headless --frames 30 " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer;
    // Reads to the end of the output before pclose(): closing the pipe earlier would lose text and
    // could end the game with SIGPIPE.
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    int status = pclose(pipe);
    // The status is the shell's. A game killed by a signal usually shows as 128 plus the signal
    // number, 139 for signal 11; -1 means that the shell itself did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

const char kRecord[] = "<?xml version=\"1.0\"?>\n<root>\n\t<level_passed value=\"4\" />\n</root>\n";

TEST(GameProgram, ARecordInARelativeWritableFolderIsReadAndKept)
{
    td::test::ScratchResources folder("game_program");
    folder.write("w/xmlfile_pugi.xml", kRecord);
    auto [status, output] =
        runGame(folder.path(), "--writable w --resources '" + std::string(TD_RESOURCES) + "'");
    EXPECT_EQ(status, 0) << output;
    std::string saved = td::test::ScratchResources::read(folder.path("w/xmlfile_pugi.xml"));
    EXPECT_NE(saved.find("<level_passed value=\"4\" />"), std::string::npos) << saved;
    // The saved element alone does not prove that the record was read, as an untouched file would
    // hold it too; the output must also be free of the read error.
    EXPECT_EQ(output.find("cannot be read"), std::string::npos) << output;
}

TEST(GameProgram, ARelativeResourceFolderLoads)
{
    td::test::ScratchResources folder("game_program");
    // The other way round from the test above: the resources are relative to the source root, and
    // the writable folder is a scratch one, which keeps the record out of the source tree.
    auto [status, output] =
        runGame(TD_SOURCE_ROOT, "--resources resources --writable '" + folder.path("w") + "'");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("cannot load"), std::string::npos) << output;
    EXPECT_NE(output.find("running scene [MainGS]"), std::string::npos) << output;
}

TEST(GameProgram, AResourceFolderThatIsNoneIsRefusedWithAMessage)
{
    td::test::ScratchResources folder("game_program");
    folder.write("empty/readme.txt", "nothing here");
    // One folder is missing, the other exists but has no ini/ inside; each has a message of its
    // own.
    struct Case
    {
        const char* folder;
        std::string message;
    } cases[] = {
        {"nothere", "the resource folder [" + folder.path("nothere") + "] does not exist"},
        {"empty", "holds no game resources (no ini/ folder)"},
    };
    for (const Case& c : cases)
    {
        auto [status, output] = runGame(folder.path(), std::string("--resources ") + c.folder);
        EXPECT_EQ(status, 2) << c.folder;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}  // namespace
