/*
 * Builds the run's AppConfig from the command line and the build settings. A --manifest-url
 * replaces the release list address, allows loopback and leaves the update address empty. The
 * embedded logo becomes a Base64 data address for the profile icon, and the downloads folder loses
 * trailing slashes.
 */
#include "app/app_config.h"

#include "app/build_settings.h"
#include "app/embedded_assets.h"

namespace halcyon {

std::string base64Encode(const unsigned char* data, std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of up to three bytes yields four characters, so 5 bytes reserve 8.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        // Missing bytes count as zero. A final lone byte 0x4D gives "T", "Q", then two "=".
        const unsigned v = (unsigned{data[i]} << 16) | (left > 1 ? unsigned{data[i + 1]} << 8 : 0u) |
                           (left > 2 ? unsigned{data[i + 2]} : 0u);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::string trimFolderSlashes(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string installerUserAgent() {
    return std::string("HalcyonInstaller/") + kInstallerVersion + " (+" + settings::webAddress + ")";
}

AppConfig makeAppConfig(const CommandLine& commandLine, bool previewOnly, const std::string& downloadsFolder) {
    AppConfig config;
    config.installerVersion = kInstallerVersion;
    config.releaseSource = defaultReleaseSource(settings::releaseHost);
    config.home = commandLine.home;
    config.previewOnly = previewOnly;
    // A custom list also lets its downloads use plain http on loopback.
    if (!commandLine.manifestUrl.empty()) {
        config.releaseSource.listUrl = commandLine.manifestUrl;
        config.releaseSource.allowLoopback = true;
    } else {
        // A custom release list never offers an installer update.
        config.updateUrl = std::string("https://") + settings::releaseHost + "/installer/latest.json";
    }
    config.downloadsFolder = trimFolderSlashes(downloadsFolder);
    config.fabricMeta = settings::fabricMeta;
    config.builtInSha256 = settings::builtInSha256;
    config.profileIconDataUrl = "data:image/png;base64," + base64Encode(assets::logoPng, assets::logoPngSize);
    return config;
}

}  // namespace halcyon
