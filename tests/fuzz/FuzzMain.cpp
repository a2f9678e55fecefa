// The libFuzzer entry of one harness, chosen when building: TD_FUZZ_HARNESS names its function.
#include "tests/fuzz/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return td::fuzz::TD_FUZZ_HARNESS(data, size);
}
