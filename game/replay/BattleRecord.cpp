/*
 * Writes a battle record as text and reads it back. toText() and parse() must agree on the order
 * of the lines, since the reader looks for each key at its fixed place and does not search for it.
 * RecordReader hands out the lines and counts them for the messages, and readActions() takes as
 * many action lines as the header announced. A change of the layout has to be made on both sides
 * and needs a new kVersion.
 */
#include "game/replay/BattleRecord.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace
{

// The first line is read like any other field, with this word as its key and the version as its
// value.
const char* const kMagic = "battle-record";

struct ModeWord
{
    GameMode mode;
    const char* word;
};

const ModeWord kModes[] = {{GameMode::normal, "normal"},
                           {GameMode::hard, "hard"},
                           {GameMode::survival, "survival"},
                           {GameMode::multiplayer, "multiplayer"}};

// Reads the record line by line, remembering where it is for the messages.
class RecordReader
{
public:
    explicit RecordReader(const std::string& text) : _in(text) {}

    // The next line as words; false at the end of the text.
    bool next(std::istringstream& words)
    {
        std::string line;
        if (!std::getline(_in, line))
            return false;
        ++_line;
        // The stream may have hit its end on the previous line; without clear() that state would
        // stay and no word of the new line could be read.
        words.clear();
        words.str(line);
        return true;
    }
    // "KEY VALUE" with nothing after it.
    template <class T>
    bool field(const char* key, T& value, std::string& error)
    {
        std::istringstream words;
        std::string word;
        if (!next(words))
            return fail("the record ends before \"" + std::string(key) + "\"", error);
        // The last extraction has to fail: "level 3" passes, "level 3 x" is refused because a
        // further word was found.
        if (!(words >> word) || word != key || !(words >> value) || (words >> word))
            return fail("\"" + std::string(key) + " VALUE\" expected", error);
        return true;
    }
    bool fail(const std::string& what, std::string& error) const
    {
        error = "line " + std::to_string(_line) + ": " + what;
        return false;
    }

private:
    std::istringstream _in;
    int _line = 0;
};

// Words are split at white space, so a name with a space in it would leave a word over and the
// line would be refused.
bool readAction(std::istringstream& words, BattleAction& action)
{
    std::string kind;
    std::string name;
    std::string rest;
    if (!(words >> action.step >> kind >> action.point.x >> action.point.y >> action.number >> action.lifetime >>
          name) ||
        (words >> rest) || !battleActionKind(kind, action.kind))
        return false;
    // "-" stands for the empty name, which keeps the number of words in a line constant.
    action.name = name == "-" ? std::string() : name;
    return true;
}

bool readActions(RecordReader& reader, size_t count, std::vector<BattleAction>& actions, std::string& error)
{
    for (size_t i = 0; i < count; ++i)
    {
        std::istringstream words;
        if (!reader.next(words))
            return reader.fail("the record ends after " + std::to_string(i) + " of " + std::to_string(count) +
                                   " actions",
                               error);
        BattleAction action;
        if (!readAction(words, action))
            return reader.fail("an action \"STEP KIND X Y NUMBER LIFETIME NAME\" expected", error);
        // Equal steps are allowed, as several actions can precede the same step and their order in
        // the list counts. After an action at step 90, another at 90 passes and one at 89 is
        // refused.
        if (!actions.empty() && action.step < actions.back().step)
            return reader.fail("the action's step is before the one above it", error);
        // The list grows with the lines really read and is not sized from the count, so a count
        // that is too large ends in a message and not in a huge allocation.
        actions.push_back(action);
    }
    return true;
}

}  // namespace

const char* gameModeWord(GameMode mode)
{
    for (const ModeWord& entry : kModes)
        if (entry.mode == mode)
            return entry.word;
    return "";
}

bool gameModeFromWord(const std::string& word, GameMode& mode)
{
    for (const ModeWord& entry : kModes)
        if (word == entry.word)
        {
            mode = entry.mode;
            return true;
        }
    return false;
}

std::string BattleRecord::toText() const
{
    std::ostringstream out;
    // Enough digits that a float reads back as the same float.
    out.precision(9);
    out << kMagic << ' ' << kVersion << "\nlevel " << level << "\nmode " << gameModeWord(mode) << "\nseed " << seed
        << "\nactions " << actions.size() << '\n';
    for (const BattleAction& action : actions)
        out << action.step << ' ' << battleActionWord(action.kind) << ' ' << action.point.x << ' '
            << action.point.y << ' ' << action.number << ' ' << action.lifetime << ' '
            << (action.name.empty() ? "-" : action.name) << '\n';
    // Sixteen digits and the terminator. The zero padding is needed because parse() insists on 16
    // characters: a hash of 255 is written as 00000000000000ff.
    char hashText[17];
    std::snprintf(hashText, sizeof hashText, "%016" PRIx64, hash);
    out << "steps " << steps << "\nhash " << hashText << "\nend\n";
    return out.str();
}

bool BattleRecord::parse(const std::string& text, BattleRecord& record, std::string& error)
{
    RecordReader reader(text);
    // Everything is read into this local record and moved out at the very end, so no failure on
    // the way touches the caller's record.
    BattleRecord read;
    int version = 0;
    std::string mode;
    size_t count = 0;
    std::string hash;
    if (!reader.field(kMagic, version, error))
        return false;
    // Checked before any other line is read, since the lines of another version may differ.
    if (version != kVersion)
        return reader.fail("version " + std::to_string(version) + " is not " + std::to_string(kVersion) +
                               ", the one this build reads",
                           error);
    if (!reader.field("level", read.level, error) || !reader.field("mode", mode, error) ||
        !reader.field("seed", read.seed, error) || !reader.field("actions", count, error))
        return false;
    if (!gameModeFromWord(mode, read.mode))
        return reader.fail("no mode is called \"" + mode + "\"", error);
    if (!readActions(reader, count, read.actions, error) || !reader.field("steps", read.steps, error) ||
        !reader.field("hash", hash, error))
        return false;
    char* end = nullptr;
    read.hash = std::strtoull(hash.c_str(), &end, 16);
    // Conversion stops at the first character it cannot use, so an end short of the terminator
    // reveals a stray one. Sixteen hexadecimal digits fill 64 bits exactly, so the value cannot
    // overflow.
    if (hash.size() != 16 || *end != '\0')
        return reader.fail("the hash is not 16 hexadecimal digits", error);
    std::istringstream words;
    std::string word;
    // The closing word shows that the text was not cut off after the hash. Lines after it are not
    // looked at.
    if (!reader.next(words) || !(words >> word) || word != "end")
        return reader.fail("\"end\" expected: the record is cut short", error);
    record = std::move(read);
    return true;
}
