#pragma once
// A clean engine, factory, macro table and resource services per test, with a resource folder of the
// test's own for the descriptions it writes.
#include <string>

#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

class LoaderTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the resource folder.
    void write(const std::string& relative, const std::string& content) const
    {
        _files.write(relative, content);
    }
    // The full path of a file under the resource folder.
    std::string fullPath(const std::string& relative) const { return _files.path(relative); }
    // A w x h opaque white PNG under the resource folder.
    void writePng(const std::string& relative, int w, int h) const { _files.writePng(relative, w, h); }
    // An English language pack with the id "greeting" ("Hello!").
    void writeLanguage() const;
    // Builds the node of a description given as text (written to "test.xml" first).
    IntrusivePtr<engine::Node> loadText(const std::string& xml);

private:
    void resetServices();

    ScratchResources _files{"ml_loadxml"};
};

}  // namespace td::test
