#pragma once
// The player record's file: read once, set aside when it cannot be read, replaced atomically on save.
#include <string>

#include <pugixml.hpp>

class RecordFile
{
public:
    explicit RecordFile(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }

    // Reads the record into `doc` (emptied first); a missing file gives an empty record. Anything else
    // that cannot be read as a record (not a file, too large, too deep, malformed) is renamed aside
    // (logged) and the record starts empty; when it cannot be moved, saving is refused so that it is
    // never replaced by the empty record.
    void load(pugi::xml_document& doc);
    // Writes the document beside the record and renames it over the record, so the file on disk is
    // always either the previous or the new record. False, logged, when the record was not replaced,
    // also when a record that was not there at load has appeared since (it was never read).
    bool save(const pugi::xml_document& doc);
    bool canSave() const { return _canSave; }

private:
    // Why the text is not a record, or "" when it is one (an empty document is one).
    static std::string problem(const std::string& text, pugi::xml_document& doc);
    // Why the file cannot be read into `text`, or "".
    std::string readProblem(std::string& text) const;
    void setAside(const std::string& reason);

    std::string _path;
    bool _canSave = true;
    bool _absentAtLoad = true;
};
