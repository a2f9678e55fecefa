#pragma once
// The fuzz harnesses: each takes one input and must neither crash, hang nor leak on any. A harness that
// finds an invariant broken aborts. `harnesses()` lists them by name for the replay test.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace td::fuzz
{

using Harness = int (*)(const uint8_t* data, size_t size);

int propertyList(const uint8_t* data, size_t size);
int imageFile(const uint8_t* data, size_t size);
int bitmapFont(const uint8_t* data, size_t size);
int spriteSheet(const uint8_t* data, size_t size);
int xmlNode(const uint8_t* data, size_t size);
int actionText(const uint8_t* data, size_t size);
int playerRecord(const uint8_t* data, size_t size);
int catalogues(const uint8_t* data, size_t size);
int serverForm(const uint8_t* data, size_t size);
int serverRequest(const uint8_t* data, size_t size);
int boardState(const uint8_t* data, size_t size);
int nickname(const uint8_t* data, size_t size);

struct NamedHarness
{
    const char* name;  // also the folder of its seeds and regressions
    Harness run;
};
const std::vector<NamedHarness>& harnesses();

}  // namespace td::fuzz
