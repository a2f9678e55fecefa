#pragma once
// The playing time of a sound file, read from its header: PCM WAV, and MP3 (Xing/Info/VBRI frame
// counts, else the constant bit rate of the first frame over the file size).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine
{

class AudioDuration
{
public:
    // Seconds, or nullopt when the file is missing, empty or neither format.
    static std::optional<double> ofFile(const std::string& fullPath);
    // `data` is the start of a file of `fileSize` bytes (a head of some kilobytes is enough).
    static std::optional<double> ofData(const uint8_t* data, size_t size, uint64_t fileSize);

private:
    static std::optional<double> wav(const uint8_t* data, size_t size, uint64_t fileSize);
    static std::optional<double> mp3(const uint8_t* data, size_t size, uint64_t fileSize);
};

}  // namespace engine
