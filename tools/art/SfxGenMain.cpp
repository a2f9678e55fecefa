// td_sfxgen DIR: writes every sound effect to DIR/sound/NAME.wav and every piece of music to
// DIR/music/NAME.wav (the folders must exist).
#include <cstdio>
#include <string>

#include "tools/art/MusicLoops.h"
#include "tools/art/SoundEffects.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: td_sfxgen DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    auto write = [&](const std::string& path, const art::Wave& wave)
    {
        if (wave.writeWav(path))
            return true;
        std::fprintf(stderr, "td_sfxgen: cannot write %s\n", path.c_str());
        return false;
    };
    for (const std::string& name : art::SoundEffects::names())
        if (!write(dir + "/sound/" + name + ".wav", *art::SoundEffects::make(name)))
            return 1;
    for (const std::string& name : art::MusicLoops::names())
        if (!write(dir + "/music/" + name + ".wav", *art::MusicLoops::make(name)))
            return 1;
    return 0;
}
