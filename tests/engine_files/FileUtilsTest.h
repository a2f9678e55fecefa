#pragma once
// A fresh FileUtils per test whose resource root is a scratch directory.
#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "tests/engine_files/ScratchDir.h"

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

    ScratchDir root;
};

}  // namespace td::test
