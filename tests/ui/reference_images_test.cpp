// Every screen state we keep a picture of, rendered by the screenshot mode
// and compared pixel for pixel with tests/ui/reference.
// On a mismatch the new picture is written beside the reference as
// NAME.new.png; HALCYON_UPDATE_REFERENCES=1 rewrites the references instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {
namespace {

namespace fs = std::filesystem;

// A fixed home, so that the folder paths in the pictures never change: the
// Minecraft Launcher and Prism Launcher are found there, the others not.
const fs::path kHome = "/tmp/halcyon-reference-home";

struct State {
    std::string name;  // the reference picture; several states may share one
    std::vector<std::string> options;
};

std::vector<State> states() {
    std::vector<State> all = {
        {"install", {"--screen", "install"}},
        {"choose", {"--screen", "choose"}},
        {"choose-minecraft-scale2", {"--screen", "choose", "--destination", "minecraft", "--scale", "2"}},
        // Keyboard: Install focused; in the chooser Minecraft Launcher's second option switched off.
        {"install-focused", {"--keys", "tab,tab,tab,tab", "--expect", "install"}},
        {"choose-minecraft-keys", {"--screen", "choose", "--keys", "tab,space,tab,tab,tab,tab,tab,tab,tab,space",
                                   "--expect", "choose"}},
    };
    for (const char* destination : {"minecraft", "curseforge", "modrinth", "prism", "folder"}) {
        for (const std::string screen : {"choose", "installing", "done", "failed"})
            all.push_back({screen + "-" + destination, {"--screen", screen, "--destination", destination}});
        // The tabs look the same whatever destination was given.
        for (const char* screen : {"notes", "options"})
            all.push_back({screen, {"--screen", screen, "--destination", destination}});
    }
    const std::vector<State> more = {
        {"installing-minecraft-scale2", {"--screen", "installing", "--scale", "2"}},
        {"done-modrinth-scale2", {"--screen", "done", "--destination", "modrinth", "--scale", "2"}},
        {"failed-prism-scale2", {"--screen", "failed", "--destination", "prism", "--scale", "2"}},
        {"notes-scale2", {"--screen", "notes", "--scale", "2"}},
        {"options-scale2", {"--screen", "options", "--scale", "2"}},
        // Keyboard: after the header's three tabs, Copy checksum, pressed.
        {"notes-copied", {"--screen", "notes", "--keys", "tab,tab,tab,tab,enter", "--expect", "notes"}},
        // Cancel and Back to start both lead to the install tab.
        {"after-cancel", {"--screen", "installing", "--keys", "tab,enter", "--expect", "install"}},
        {"after-back-to-start", {"--screen", "done", "--keys", "tab,tab,enter", "--expect", "install"}},
        {"options-change-focused", {"--screen", "options", "--keys", "tab,tab,tab,tab", "--expect", "options"}},
    };
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

int differingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
}

TEST(ReferenceImages, EveryScreenStateRendersExactlyAsItsReference) {
    const bool created = fs::create_directories(kHome / ".minecraft");
    fs::create_directories(kHome / ".local/share/PrismLauncher");
    const fs::path references = fs::path(HALCYON_SOURCE_DIR) / "tests/ui/reference";
    const bool update = std::getenv("HALCYON_UPDATE_REFERENCES") != nullptr;
    fs::create_directories(references);
    TempDir dir;
    for (const State& state : states()) {
        SCOPED_TRACE(state.name);
        const fs::path made = dir / (state.name + ".png");
        std::vector<std::string> argv{installerPath(), "--screenshot", made.string(), "--size", "1000x640", "--home",
                                      kHome.string()};
        argv.insert(argv.end(), state.options.begin(), state.options.end());
        const ProcessResult result = runProcess(argv);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const fs::path reference = references / (state.name + ".png");
        const fs::path beside = references / (state.name + ".new.png");
        if (update) {
            fs::copy_file(made, reference, fs::copy_options::overwrite_existing);
            fs::remove(beside);
            continue;
        }
        const int differing = differingPixels(readPng(made), readPng(reference));
        if (differing != 0) fs::copy_file(made, beside, fs::copy_options::overwrite_existing);
        EXPECT_EQ(differing, 0) << "pixels differ from " << reference.string() << " (-1: size or missing); new picture: "
                                << beside.string();
    }
    if (created) fs::remove_all(kHome);
}

}  // namespace
}  // namespace halcyon::test
