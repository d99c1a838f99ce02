/*
 * Writes the hello app that README.md lists into a TestApp, runs it with one scripted tap, and
 * expects a second row in its output.
 */
#include "engine/base/files.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

// The code block that follows a file's name.
std::string ListingOf(const std::string& readme, const std::string& file) {
    // The closing search starts at the newline after the opening fence, which skips a language
    // tag; for a name that the page lacks, substr throws std::out_of_range.
    const std::size_t fence = readme.find("```", readme.find("`hello/" + file + "`"));
    const std::size_t start = readme.find('\n', fence);
    return readme.substr(start, readme.find("```", start) - start);
}

TEST(ReadmeTest, ItsAppRunsAndItsButtonAddsARow) {
    const std::string readme = ReadTextFile(SourcePath("README.md"));
    const TestApp app;
    for (const char* file : {"app.json", "bundles/Window.json", "scripts/launcher.lua"}) {
        app.Write(file, ListingOf(readme, file));
    }
    const std::string tap = app.folder.Write("tap.jsonl", R"(
        {"frame": 20, "pointer": "down", "x": 375, "y": 380}
        {"frame": 22, "pointer": "up", "x": 375, "y": 380})");
    EXPECT_THAT(app.Run(30, {"--input", tap}).output,
                AllOf(HasNoErrorLine(), HasSubstr("added row 2")));
}

}  // namespace
}  // namespace tarvo
