/*
 * Drives an App through real frames on an offscreen host. Each frame wraps the app in an AppFrame
 * and renders it. Keys go in through the scripted-key path between frames. A picture is rendered
 * to a PNG in a temporary folder and read back.
 */
#include "support/window/app_on_screen.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "host/scripted_keys.h"
#include "release/release.h"
#include "ui/app_frame.h"

namespace halcyon::test {
namespace {

ImGuiKey keyNamed(std::string_view name) {
    if (name == "tab") return ImGuiKey_Tab;
    if (name == "enter") return ImGuiKey_Enter;
    if (name == "space") return ImGuiKey_Space;
    if (name == "escape") return ImGuiKey_Escape;
    // An unknown name fails the test without stopping it and yields ImGuiKey_None.
    ADD_FAILURE() << "no key named " << name;
    return ImGuiKey_None;
}

}  // namespace

AppConfig previewConfig(const std::filesystem::path& home) {
    AppConfig config;
    config.installerVersion = "0.1.3";
    config.home = home.string();
    config.previewOnly = true;
    config.releaseSource = defaultReleaseSource("releases.halcyon.example");
    config.downloadsFolder = (home / "Downloads").string();
    config.builtInSha256 = std::string(64, 'a');
    return config;
}

AppOnScreen::AppOnScreen(AppConfig config)
    : host(offscreenHost()), app(services, host->uiAssets(), std::move(config)) {}

void AppOnScreen::frame(double t) {
    AppFrame client(app);
    host->renderFrame(client, t, {});
}

void AppOnScreen::press(const std::string& keys, double t) {
    std::string_view rest = keys;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        // "shift+tab,enter" yields "shift+tab" and then "enter"; the last name has no comma after
        // it.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const bool shift = name.starts_with("shift+");
        if (shift) name.remove_prefix(6);
        const ImGuiKey key = keyNamed(name);
        // Press and release are separate frames, so the UI sees the key go down and then up.
        feedScriptedKey(key, shift, true);
        frame(t);
        feedScriptedKey(key, shift, false);
        frame(t);
    }
}

Picture AppOnScreen::picture(double t) {
    // The PNG lives only for the length of this call.
    TempDir dir;
    AppFrame client(app);
    const std::filesystem::path png = dir / "frame.png";
    EXPECT_TRUE(host->renderFrame(client, t, png.string()));
    return readPng(png);
}

}  // namespace halcyon::test
