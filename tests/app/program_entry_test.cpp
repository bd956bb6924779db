// The program's entry: which mode runs, and what a refusal looks like.
#include <gtest/gtest.h>

#include "support/servers.h"
#include "support/test_support.h"

namespace halcyon::test {
namespace {

struct EntryCase {
    std::string label;
    std::vector<std::string> args;
    int exitCode;
    std::string lastErrorLine;
    bool linePrefix = false;  // the line goes on with a library's own words
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.label; }

class ProgramEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(ProgramEntry, EndsWithTheRightCodeAndLine) {
    const EntryCase& c = GetParam();
    std::vector<std::string> argv = {installerPath()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // No display: a window that tried to open would fail differently. SDL keeps two bytes of its own
    // from the error box it then cannot show; in a sanitizer build the leak check would end the
    // program with its own code at exit, so it is off for these runs.
    const ProcessResult result = runProcess(argv, std::chrono::seconds(60),
                                            {"DISPLAY=", "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, "");
    std::string err = result.err;
    if (!err.empty() && err.back() == '\n') err.pop_back();
    const std::string last = err.substr(err.rfind('\n') + 1);
    if (c.linePrefix) {
        EXPECT_TRUE(last.starts_with(c.lastErrorLine)) << last;
    } else {
        EXPECT_EQ(last, c.lastErrorLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProgramEntry,
    testing::Values(
        EntryCase{"refused size", {"--size", "859x580"}, 2, "--size expects WIDTHxHEIGHT, at least 860x580"},
        // A refusal wins over every mode, whatever else is given.
        EntryCase{"refused beside an install",
                  {"--install-to", "folder", "--folder", "/tmp/x", "--scale", "9"}, 2, "--scale expects 0.5 to 4"},
        EntryCase{"refused beside a screenshot", {"--screenshot", "/tmp/x.png", "--bogus"}, 2, "unknown argument: --bogus"},
        // Without any display the window cannot open; the message box cannot show either.
        EntryCase{"window without a display", {}, 1, "Cannot start: SDL_Init: ", true}));

// The headless install comes first: screenshot options beside it are ignored.
TEST(ProgramEntryHeadless, InstallWinsOverScreenshot) {
    const std::string url = "http://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/v1/downloads.json";
    TempDir dir;
    const ProcessResult result =
        runProcess({installerPath(), "--screenshot", (dir / "shot.png").string(), "--keys", "tab", "--manifest-url", url,
                    "--install-to", "folder", "--folder", (dir / "mods").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Couldn't read the release list: couldn't connect to 127.0.0.1\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
}  // namespace halcyon::test
