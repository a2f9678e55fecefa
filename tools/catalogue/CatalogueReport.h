#pragma once
// The loaded tower, unit and level catalogues as readable text, and the inconsistencies between them
// and the resource files: tower levels without a unit file, levels without a map, names that refer
// to nothing.
#include <string>
#include <vector>

class CatalogueReport
{
public:
    // Reads the catalogues (each is created on first use) and checks them against the files.
    CatalogueReport();

    const std::string& text() const { return _text; }
    const std::vector<std::string>& warnings() const { return _warnings; }

private:
    void describeTowers();
    void describeLevels();
    void describeBets();
    void describeUnits();
    void checkTowers();
    void checkLevels();
    void warn(const std::string& warning) { _warnings.push_back(warning); }
    void line(const std::string& text) { _text += text + "\n"; }

    // Creep names of the maps' wave lists, in first-seen order.
    std::vector<std::string> _creeps;
    std::string _text;
    std::vector<std::string> _warnings;
};
