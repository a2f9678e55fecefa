#include "support/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace
{

const char kRootName[] = "root";
const int kMaxAsideNames = 1000;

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
    size_t end = text.find("?>", start);
    return end != std::string::npos && isBlank(text, end + 2);
}

}  // namespace

void RecordFile::load(pugi::xml_document& doc)
{
    doc.reset();
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(_path))
        return;
    std::string text = files->getStringFromFile(_path);
    std::string reason = text.empty() && files->getFileSize(_path) != 0 ? std::string("it cannot be read")
                                                                        : problem(text, doc);
    if (reason.empty())
        return;
    doc.reset();
    setAside(reason);
}

std::string RecordFile::problem(const std::string& text, pugi::xml_document& doc)
{
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (parsed.status == pugi::status_no_document_element && holdsNothing(text))
        return std::string();
    if (!parsed)
        return std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    int elements = 0;
    for (pugi::xml_node node : doc.children())
        elements += node.type() == pugi::node_element ? 1 : 0;
    if (elements != 1 || !doc.child(kRootName))
        return "its top element is not a single <root>";
    return std::string();
}

void RecordFile::setAside(const std::string& reason)
{
    auto* files = engine::FileUtils::getInstance();
    for (int n = 0; n < kMaxAsideNames; ++n)
    {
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
        break;
    }
    _canSave = false;
    engine::log(
        "UserData: the record [%s] cannot be read (%s) and cannot be set aside; it is left as it is "
        "and nothing will be saved over it",
        _path.c_str(), reason.c_str());
}

bool RecordFile::save(const pugi::xml_document& doc) const
{
    if (!_canSave)
    {
        engine::log("UserData: not saving over the unreadable record [%s]", _path.c_str());
        return false;
    }
    StringWriter writer;
    doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    auto* files = engine::FileUtils::getInstance();
    std::string temporary = _path + ".tmp";
    if (files->writeStringToFile(writer.text, temporary) && files->renameFile(temporary, _path))
    {
        syncDirectoryOf(_path);
        return true;
    }
    if (files->isFileExist(temporary))
        files->removeFile(temporary);
    engine::log("UserData: cannot save the record [%s]; the previous record is kept", _path.c_str());
    return false;
}
