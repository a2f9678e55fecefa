#pragma once
// A fresh folder of sound files, made the only search path; removed with its files at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ScratchResources.h"

namespace td::test
{

class SoundDir
{
public:
    SoundDir() { _files.makeOnlySearchPath(); }

    // Writes the file and returns its name (relative, as callers pass it).
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string write(const std::string& name, const std::string& text = "sound") const;
    // The full path the engine resolves the name to.
    std::string full(const std::string& name) const { return _files.path(name); }

private:
    ScratchResources _files{"engine_audio"};
};

// A 16-bit mono PCM WAV file of the given length at 8000 Hz.
std::vector<uint8_t> makeWav(double seconds);

}  // namespace td::test
