// Every seed and every input that once crashed, hung or leaked a harness (tests/fuzz/corpus/<harness>,
// tests/fuzz/regressions/<harness>) fed to its harness again: each must pass.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fuzz/Harnesses.h"

namespace td::fuzz
{
namespace
{

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const std::string& harness)
{
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"})
    {
        fs::path folder = fs::path(TD_SOURCE_ROOT) / "tests/fuzz" / kind / harness;
        std::error_code error;
        // With an error_code, a missing folder gives an empty range instead of an exception, so a
        // harness needs no regressions folder.
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    return inputs;
}

class FuzzReplay : public ::testing::TestWithParam<NamedHarness>
{
};

TEST_P(FuzzReplay, SeedsAndFoundInputsPass)
{
    std::vector<fs::path> inputs = inputsOf(GetParam().name);
    // Without this check the loop below would pass without running anything, for instance when a
    // harness name and its folder differ.
    EXPECT_FALSE(inputs.empty()) << "no seeds for " << GetParam().name;
    for (const fs::path& input : inputs)
    {
        SCOPED_TRACE(input.string());
        std::ifstream file(input, std::ios::binary);
        // The extra parentheses round the first argument keep this from being read as a function
        // declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
    }
}

// The harness name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, ::testing::ValuesIn(harnesses()),
                         [](const ::testing::TestParamInfo<NamedHarness>& info)
                         { return std::string(info.param.name); });

}  // namespace
}  // namespace td::fuzz
