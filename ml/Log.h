#pragma once
// Logging helpers on top of the engine log.
#include <string>

// Appends the text (no newline added) to "log.txt" in the writable directory; does nothing when the
// file cannot be opened.
void fileLog(const std::string& text);

// Writes the printf-style message to the engine log unless exactly this text was written by log_once
// before in this run.
void log_once(const char* format, ...) __attribute__((format(printf, 1, 2)));
