// The record on disk: unreadable files are set aside, failed saves keep the old file, and a process
// killed while saving always leaves a whole record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

// The names of the temporary file and of records set aside are this name plus ".tmp" or
// ".unreadable".
const char kRecord[] = "xmlfile_pugi.xml";

// The count must not be negative: the cast to size_t would turn it into a huge size for reserve.
// Zero gives an empty string.
std::string repeated(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class RecordFileTest : public RecordTest
{
protected:
    // Asks for the shared record on every call, so no test keeps a reference across restart().
    UserData& record() { return UserData::shared(); }
};

TEST_F(RecordFileTest, MissingRecordStartsEmptyWithoutComplaint)
{
    LogCapture log;
    EXPECT_EQ(record().get("level_passed", 0), 0);
    EXPECT_TRUE(log.lines().empty());
}

// Whatever is wrong with the file, the player starts with an empty record and the old content is
// kept under another name, byte for byte. It is compared again after a save, which must not touch
// that copy.
TEST_F(RecordFileTest, UnreadableRecordIsSetAsideAndNotOverwritten)
{
    struct Case
    {
        const char* what;
        std::string content;
    };
    // The binary case passes its length because it begins with a zero byte, where a plain C string
    // would end. The last case is 4 MiB of spaces plus 13 bytes of tags, just over the size in its
    // name.
    const Case cases[] = {
        {"cut short", "<?xml version=\"1.0\"?>\n<root>\n\t<level_passed value=\"4\"/>\n\t<gold va"},
        {"another top element", "<progress><level_passed value=\"4\"/></progress>"},
        {"two top elements", "<root><a value=\"1\"/></root><root/>"},
        {"binary bytes", std::string("\x00\xff\xfe garbage", 12)},
        {"plain text", "level_passed=4"},
        {"nested 100,000 deep", "<root>" + repeated("<a>", 100000) + repeated("</a>", 100000) + "</root>"},
        {"larger than 4 MiB", "<root>" + std::string(4 * 1024 * 1024, ' ') + "</root>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Frees the plain name for this case. Otherwise the copy left by the case before would
        // push this one to a numbered name.
        std::filesystem::remove(writable() + kRecord + std::string(".unreadable"));
        writeFile(kRecord, c.content);
        // Has to exist before restart(), so that messages from loading are caught whether they
        // come there or at the first read.
        LogCapture log;
        restart();
        EXPECT_EQ(record().get("level_passed", 0), 0);
        EXPECT_TRUE(log.contains("cannot be read")) << "the log names the problem";
        EXPECT_TRUE(log.contains(recordPath()));
        EXPECT_EQ(readFile(std::string(kRecord) + ".unreadable"), c.content);
        record().write("level_passed", 1);
        EXPECT_TRUE(record().save());
        EXPECT_EQ(readFile(std::string(kRecord) + ".unreadable"), c.content);
    }
}

TEST_F(RecordFileTest, FolderInThePlaceOfTheRecordIsSetAside)
{
    // Writing a file below the record's name turns that name into a folder. The folder is set
    // aside as a whole, with its content.
    writeFile(std::string(kRecord) + "/inside", "kept");
    LogCapture log;
    restart();
    record().write("level_passed", 1);
    EXPECT_TRUE(record().save());
    EXPECT_TRUE(log.contains("it is not a file"));
    EXPECT_EQ(readFile(std::string(kRecord) + ".unreadable/inside"), "kept");
}

TEST_F(RecordFileTest, RecordThatAppearedAfterTheStartIsNotSavedOver)
{
    // This read loads the record while there is no file yet. The file written next is therefore
    // unknown to the running program, and saving must refuse to replace it.
    record().get("level_passed", 0);
    writeFile(kRecord, "<root><level_passed value=\"7\"/></root>");
    LogCapture log;
    record().write("level_passed", 1);
    EXPECT_FALSE(record().save());
    EXPECT_TRUE(log.contains("never read"));
    restart();
    // The 7 from the file shows that the refused save did not write its 1.
    EXPECT_EQ(record().get("level_passed", 0), 7);
}

// Both contents are cut short but differ, so the checks can tell which one went where. The second
// finds the first name taken and gets the number 1.
TEST_F(RecordFileTest, EachUnreadableRecordGetsItsOwnName)
{
    writeFile(kRecord, "<root>");
    restart();
    record().write("level_passed", 1);
    record().save();
    writeFile(kRecord, "<root><");
    restart();
    record().get("level_passed", 0);
    EXPECT_EQ(readFile(std::string(kRecord) + ".unreadable"), "<root>");
    EXPECT_EQ(readFile(std::string(kRecord) + ".unreadable1"), "<root><");
}

// None of these contents has an element, so there is nothing to lose: the default comes back,
// nothing is logged and no copy is made.
TEST_F(RecordFileTest, EmptyFileOrBareDeclarationIsAnEmptyRecord)
{
    for (const char* content : {"", "  \n", "<?xml version=\"1.0\"?>\n"})
    {
        writeFile(kRecord, content);
        LogCapture log;
        restart();
        EXPECT_EQ(record().get("level_passed", 3), 3);
        EXPECT_TRUE(log.lines().empty()) << "[" << content << "]";
        EXPECT_FALSE(fileExists(std::string(kRecord) + ".unreadable"));
    }
}

TEST_F(RecordFileTest, RecordThatCannotBeSetAsideIsNeverSavedOver)
{
    const std::string broken = "<root><level_passed value=\"9\"/>";
    writeFile(kRecord, broken);
    writeFile(std::string(kRecord) + ".unreadable", "");
    // Together with the plain name this takes 1000 names, up to ".unreadable999". None is left for
    // the broken record, so it has to stay in place and saving is refused.
    for (int n = 1; n < 1000; ++n)
        writeFile(std::string(kRecord) + ".unreadable" + std::to_string(n), "");
    LogCapture log;
    restart();
    record().write("level_passed", 1);
    EXPECT_FALSE(record().save());
    EXPECT_TRUE(log.contains("cannot be set aside"));
    EXPECT_TRUE(log.contains("not saving over"));
    EXPECT_EQ(readFile(kRecord), broken);
}

TEST_F(RecordFileTest, FailedSaveKeepsThePreviousRecord)
{
    record().write("level_passed", 2);
    ASSERT_TRUE(record().save());
    const std::string saved = readFile(kRecord);
    // A directory where the temporary file goes makes writing it fail.
    std::filesystem::create_directory(writable() + kRecord + ".tmp");
    record().write("level_passed", 3);
    LogCapture log;
    EXPECT_FALSE(record().save());
    EXPECT_TRUE(log.contains("cannot save the record [" + recordPath() + "]"));
    EXPECT_EQ(readFile(kRecord), saved);
    std::filesystem::remove(writable() + kRecord + ".tmp");
    // The same save works once the obstacle is gone, without writing the value again: a failed
    // save keeps the change in memory.
    EXPECT_TRUE(record().save());
    restart();
    EXPECT_EQ(record().get("level_passed", 0), 3);
}

// The saving child's values: a counter, the same counter in many filler keys, and the counter again
// as the last key, so a record mixing two saves shows unequal values.
const int kFillers = 150;

// Runs in the forked child until it is killed. It goes on from the counter found on disk, so the
// numbers keep growing from one child to the next, and within one save every key gets the same
// number.
[[noreturn]] void saveForever()
{
    alarm(10);  // never outlives a parent that failed to kill it
    UserData& record = UserData::shared();
    for (int counter = record.get("marker_first", 0) + 1;; ++counter)
    {
        record.write("marker_first", counter);
        for (int i = 0; i < kFillers; ++i)
            record.write("filler" + std::to_string(i), counter);
        record.write("marker_last", counter);
        record.save();
    }
}

// The counter of a whole record on disk, or -1 with the failure recorded.
int wholeRecordCounter(const std::string& path)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    pugi::xml_node root = doc.child("root");
    // The three kinds of key have different defaults, -1, -2 and -3, so missing values never look
    // equal. A record with neither marker gives -1 and -2 and fails the comparison.
    int first = root.child("marker_first").attribute("value").as_int(-1);
    int last = root.child("marker_last").attribute("value").as_int(-2);
    EXPECT_EQ(first, last);
    int mixed = 0;
    for (int i = 0; i < kFillers; ++i)
        mixed +=
            root.child(("filler" + std::to_string(i)).c_str()).attribute("value").as_int(-3) != first ? 1 : 0;
    EXPECT_EQ(mixed, 0) << "values that belong to another save";
    return first == last && mixed == 0 ? first : -1;
}

// Forks a saving child again and again, kills it at a random moment and checks the file it leaves.
// The record must be whole, and its counter may be the old or a newer one but never lower than
// after the previous kill.
TEST_F(RecordFileTest, KilledWhileSavingLeavesTheOldOrTheNewRecord)
{
    record().write("marker_first", 0);
    record().write("marker_last", 0);
    for (int i = 0; i < kFillers; ++i)
        record().write("filler" + std::to_string(i), 0);
    ASSERT_TRUE(record().save());
    // Lets go of the record held in memory. The parent does not use record() in the loop, so each
    // child reads the latest file for itself.
    restart();
    // The fixed seed repeats the same delays in each run, though the point a child has reached
    // still depends on the machine.
    std::mt19937 random(20240310);
    std::uniform_int_distribution<int> delayMicroseconds(500, 20000);
    int previous = 0;
    int killedMidSave = 0;
    const int kills = 200;
    // Stops at the first failure, so later children do not write over the record that shows it.
    for (int kill = 0; kill < kills && !HasFailure(); ++kill)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever();
        // Waits between 0.5 and 20 ms, so that the kill hits different points of a save. SIGKILL
        // cannot be caught, which leaves the child no chance to tidy up.
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting also makes sure the child is gone before its files are read below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child stopped by its own alarm would end with SIGALRM and fail here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        // Counted for the line printed at the end. A leftover temporary file is no failure as long
        // as the record itself is whole.
        killedMidSave += fileExists(std::string(kRecord) + ".tmp") ? 1 : 0;
        int counter = wholeRecordCounter(recordPath());
        EXPECT_GE(counter, previous) << "after kill " << kill;
        previous = counter;
    }
    // The kills landed among many saves, not all before the first one (a save takes a few ms, mostly
    // waiting for the disk).
    EXPECT_GT(previous, kills / 10);
    std::printf("%d saves, %d kills left a temporary file behind\n", previous, killedMidSave);
}

}  // namespace
}  // namespace td::test
