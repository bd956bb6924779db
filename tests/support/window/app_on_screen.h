// An App drawn through the window frame on an offscreen host of its own (so
// no keyboard focus is left over from another), with platform services that
// only record what they were asked, and keys fed as the screenshot mode feeds
// them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_services.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"
#include "ui/app.h"

namespace halcyon::test {

class RecordingServices final : public HostServices {
public:
    void chooseFolder(const std::string& startFolder) override { folderDialogs.push_back(startFolder); }
    void copyToClipboard(const std::string& text) override { clipboard.push_back(text); }
    void requestQuit() override { ++quitRequests; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

    std::vector<std::string> folderDialogs;
    std::vector<std::string> clipboard;
    std::vector<std::string> opened;
    int quitRequests = 0;
};

// The screenshot mode's settings: built-in release, previews, a home folder
// of its own so that no launcher is found unless a test makes one.
AppConfig previewConfig(const std::filesystem::path& home);

class AppOnScreen {
public:
    explicit AppOnScreen(AppConfig config);

    // One frame at time t.
    void frame(double t);
    // Each key pressed in one frame and released in the next, all at time t;
    // names as --keys takes them ("tab", "shift+tab", "enter", "space").
    void press(const std::string& keys, double t);
    // The frame at time t as saved by the host.
    Picture picture(double t);

    std::unique_ptr<Host> host;
    RecordingServices services;
    App app;
};

}  // namespace halcyon::test
