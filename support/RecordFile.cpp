/*
 * Loads the player's record into a pugixml document and replaces it on disk in one step. Loading
 * goes through a read check, the parse and a shape check; the first reason found against the file
 * sends it to be renamed aside. Saving builds the text in memory, writes a temporary file next to
 * the record and renames it over the record. Two flags settled while loading decide whether a save
 * may touch the path, so load() has to run before save().
 */
#include "support/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace
{

const char kRootName[] = "root";
const int kMaxAsideNames = 1000;
// A record holds one element per key under <root>; anything far beyond is not a record of this game,
// and saving it would pretty-print it in time quadratic in its depth.
const int kMaxDepth = 16;
const int64_t kMaxBytes = 4 * 1024 * 1024;

// Stops at the first node deeper than the limit.
struct DepthCheck : pugi::xml_tree_walker
{
    bool tooDeep = false;
    bool for_each(pugi::xml_node&) override
    {
        // depth() is 0 for the top element, so levels 0 to 15 pass and a node at 16 ends the walk.
        tooDeep = depth() >= kMaxDepth;
        return !tooDeep;
    }
};

struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Makes a finished rename survive a power loss as well as a killed process.
void syncDirectoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    // A directory that cannot be opened is ignored: the rename has already happened and the save
    // still counts as done.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool isBlank(const std::string& text, size_t from)
{
    return text.find_first_not_of(" \t\r\n", from) == std::string::npos;
}

// An empty file, or no more than the declaration that the save of an empty record writes.
bool holdsNothing(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return true;
    if (text.compare(start, 5, "<?xml") != 0)
        return false;
    // Only blanks may follow the declaration; a comment or stray word there, with no element,
    // makes the file unreadable rather than empty.
    size_t end = text.find("?>", start);
    return end != std::string::npos && isBlank(text, end + 2);
}

}  // namespace

void RecordFile::load(pugi::xml_document& doc)
{
    doc.reset();
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and is set aside,
    // not taken for a missing record.
    _absentAtLoad =
        std::filesystem::symlink_status(_path, error).type() == std::filesystem::file_type::not_found;
    if (_absentAtLoad)
        return;
    std::string text;
    std::string reason = readProblem(text);
    if (reason.empty())
        reason = problem(text, doc);
    if (reason.empty())
        return;
    // A failed parse can leave the nodes read so far in the document; they must not reach the next
    // save.
    doc.reset();
    setAside(reason);
}

std::string RecordFile::readProblem(std::string& text) const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(_path, error))
        return "it is not a file";
    auto* files = engine::FileUtils::getInstance();
    int64_t size = files->getFileSize(_path);
    if (size > kMaxBytes)
        return "it is larger than " + std::to_string(kMaxBytes) + " bytes";
    text = files->getStringFromFile(_path);
    // Empty text is a failure only when the file's size is not 0; an empty file goes on to the
    // parse.
    return text.empty() && size != 0 ? "it cannot be read" : "";
}

std::string RecordFile::problem(const std::string& text, pugi::xml_document& doc)
{
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (parsed.status == pugi::status_no_document_element && holdsNothing(text))
        return std::string();
    if (!parsed)
        return std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    int elements = 0;
    // pugixml accepts several top-level elements, and a lookup by name would use just the first
    // match.
    for (pugi::xml_node node : doc.children())
        elements += node.type() == pugi::node_element ? 1 : 0;
    if (elements != 1 || !doc.child(kRootName))
        return "its top element is not a single <root>";
    DepthCheck depth;
    doc.traverse(depth);
    if (depth.tooDeep)
        return "its elements nest deeper than " + std::to_string(kMaxDepth);
    return std::string();
}

void RecordFile::setAside(const std::string& reason)
{
    auto* files = engine::FileUtils::getInstance();
    for (int n = 0; n < kMaxAsideNames; ++n)
    {
        // Tries ".unreadable", then ".unreadable1" up to ".unreadable999"; names in use are
        // skipped so that a file kept earlier is not replaced.
        std::string aside = _path + ".unreadable" + (n == 0 ? std::string() : std::to_string(n));
        if (files->isFileExist(aside) || files->isDirectoryExist(aside))
            continue;
        if (files->renameFile(_path, aside))
        {
            engine::log(
                "UserData: the record [%s] cannot be read (%s); it is kept as [%s] and a new record "
                "is started",
                _path.c_str(), reason.c_str(), aside.c_str());
            return;
        }
        // A failed rename is not tried under other names; like running out of names, it leads to
        // the refusal below.
        break;
    }
    _canSave = false;
    engine::log(
        "UserData: the record [%s] cannot be read (%s) and cannot be set aside; it is left as it is "
        "and nothing will be saved over it",
        _path.c_str(), reason.c_str());
}

bool RecordFile::save(const pugi::xml_document& doc)
{
    if (!_canSave)
    {
        engine::log("UserData: not saving over the unreadable record [%s]", _path.c_str());
        return false;
    }
    std::error_code error;
    if (_absentAtLoad &&
        std::filesystem::symlink_status(_path, error).type() != std::filesystem::file_type::not_found)
    {
        engine::log("UserData: a record [%s] appeared after the start and was never read; not saving over it",
                    _path.c_str());
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    if (!files)
    {
        // Only a shutdown that ended the file services before the record gets here.
        engine::log("UserData: the record [%s] is not saved: the file services have shut down", _path.c_str());
        return false;
    }
    StringWriter writer;
    doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    // In the same directory, so the rename stays within one file system and can replace the record
    // in one step.
    std::string temporary = _path + ".tmp";
    if (files->writeStringToFile(writer.text, temporary) && files->renameFile(temporary, _path))
    {
        // From here on the file at the path is this object's own; with the flag still set, the
        // next save would refuse to replace it.
        _absentAtLoad = false;
        syncDirectoryOf(_path);
        return true;
    }
    if (files->isFileExist(temporary))
        files->removeFile(temporary);
    engine::log("UserData: cannot save the record [%s]; the previous record is kept", _path.c_str());
    return false;
}
