#include <cstdlib>

#include "desktop/desktop_file_dialogs.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

TEST(DesktopFileDialogsTest, WithoutAChooserTheDialogSaysSoAndCountsAsCancelled) {
    const char* const path = std::getenv("PATH");
    const std::string kept = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    DesktopFileDialogs dialogs;
    std::vector<std::string> lines;
    const ListenerId listener =
        Log::AddListener([&](const LogEntry& entry) { lines.emplace_back(entry.text); });
    EXPECT_EQ(dialogs.AskSave({"保存项目", "/tmp", {{"txt (*.txt)", "*.txt"}}, "txt"}), "");
    Log::RemoveListener(listener);
    setenv("PATH", kept.c_str(), 1);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("no file chooser for \"保存项目\"")));
}

}  // namespace
}  // namespace tarvo
