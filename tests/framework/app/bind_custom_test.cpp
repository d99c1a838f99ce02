#include "framework/app/bind_custom.h"

#include "engine/base/files.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

using BindCustomTest = EngineTest;

TEST_F(BindCustomTest, ScriptsReachTheListedClassesAndNoOthers) {
    ASSERT_EQ(BindCustom::ClassNames().size(), 148u);
    for (const std::string_view listed : BindCustom::ClassNames()) {
        const std::string name =
            (listed == "OnLongClickEvent" ? "PointerHandler." : "") + std::string(listed);
        EXPECT_EQ(Eval(name + " ~= nil"), "true") << name;
    }
    for (const char* name : {"SingtonMng", "LuaZipHelper", "AssetBundleManager", "TPixelMask",
                             "UrlText", "GaussianBlur", "TarvoBegin", "KorvaneSDKUI"}) {
        EXPECT_EQ(Eval(name), "nil") << name;
    }
}

TEST(ScriptReferenceTest, TheDocumentIsUpToDate) {
    EXPECT_TRUE(RunProgram("tarvo-reference", {}).output ==
                ReadTextFile(SourcePath("docs/script-reference.md")))
        << "run ./dev reference";
}

}  // namespace
}  // namespace tarvo
