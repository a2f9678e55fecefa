#pragma once
// A fresh FileUtils per test whose resource root is a scratch folder.
#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "tests/support/ScratchResources.h"

namespace td::test
{

class FileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils::resetInstance();
        files()->setDefaultResourceRootPath(root.path());
    }
    void TearDown() override { engine::FileUtils::resetInstance(); }
    engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    ScratchResources root{"engine_files"};
};

}  // namespace td::test
