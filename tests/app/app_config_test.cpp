/*
 * Tests makeAppConfig and the helpers behind it: base64 against standard vectors, and slash
 * trimming of the downloads folder. It also checks how a manifest URL changes the release source
 * and drops the update address, and where the downloads folder comes from. The last checks cover
 * the embedded logo used as the profile icon data URL, and the user agent text.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_filesystem.h>

#include "app/app_config.h"
#include "app/build_settings.h"
#include "app/embedded_assets.h"
#include "host/user_folders.h"

namespace halcyon {
namespace {

TEST(AppConfig, Base64FollowsTheStandardAlphabetAndPadding) {
    // The test vectors of RFC 4648.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : cases) {
        // Each three bytes become four characters, and a short tail is padded with '='. "f" gives
        // two characters and "==", "fo" gives three and one "=", and the last case reaches the '+'
        // and '/' characters.
        EXPECT_EQ(base64Encode(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()), encoded) << plain;
    }
}

TEST(AppConfig, DownloadsFolderLosesTrailingSlashes) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ana/Downloads/", "/home/ana/Downloads"}, {"/home/ana/Downloads///", "/home/ana/Downloads"},
        {"/home/ana/Downloads\\", "/home/ana/Downloads"}, {"/", "/"},
        {"//", "/"},                                      {"", ""},
    };
    // Forward and back slashes at the end are both removed, but a path made only of slashes keeps
    // one "/", and an empty path stays empty.
    for (const auto& [given, kept] : cases) EXPECT_EQ(trimFolderSlashes(given), kept) << given;
}

TEST(AppConfig, ReleaseSourceAndUpdateAddressFollowTheManifestOption) {
    CommandLine line;
    line.home = "/somewhere";
    // The second argument sets previewOnly and the third is the downloads folder, as the later
    // calls show.
    const AppConfig standard = makeAppConfig(line, false, "");
    const std::string host = settings::releaseHost;
    EXPECT_EQ(standard.installerVersion, "0.1.3");
    EXPECT_EQ(standard.home, "/somewhere");
    EXPECT_FALSE(standard.previewOnly);
    EXPECT_EQ(standard.releaseSource.listUrl, "https://" + host + "/v1/downloads.json");
    EXPECT_EQ(standard.releaseSource.profileId, "halcyon-default");
    EXPECT_EQ(standard.releaseSource.releaseHost, host);
    EXPECT_FALSE(standard.releaseSource.allowLoopback);
    EXPECT_EQ(standard.updateUrl, "https://" + host + "/installer/latest.json");
    EXPECT_EQ(standard.fabricMeta, settings::fabricMeta);

    // A loopback list URL is used as given and turns allowLoopback on, while releaseHost keeps the
    // built-in host.
    line.manifestUrl = "http://127.0.0.1:8000/v1/downloads.json";
    const AppConfig custom = makeAppConfig(line, true, "");
    EXPECT_TRUE(custom.previewOnly);
    EXPECT_EQ(custom.releaseSource.listUrl, line.manifestUrl);
    EXPECT_TRUE(custom.releaseSource.allowLoopback);
    EXPECT_EQ(custom.releaseSource.releaseHost, host);
    EXPECT_EQ(custom.updateUrl, "");  // a custom list never offers an installer update
}

TEST(AppConfig, DownloadsFolderComesFromTheUserFolders) {
    const char* downloads = SDL_GetUserFolder(SDL_FOLDER_DOWNLOADS);
    const AppConfig config = makeAppConfig(CommandLine{}, false, userDownloadsFolder());
    // SDL_GetUserFolder can return null, and the config then holds an empty folder.
    EXPECT_EQ(config.downloadsFolder, downloads ? trimFolderSlashes(downloads) : std::string());
    EXPECT_EQ(makeAppConfig(CommandLine{}, false, "/home/ana/Downloads/").downloadsFolder, "/home/ana/Downloads");
}

TEST(AppConfig, ProfileIconIsTheLogoAsAPngDataUrl) {
    const AppConfig config = makeAppConfig(CommandLine{}, false, "");
    const std::string prefix = "data:image/png;base64,";
    ASSERT_TRUE(config.profileIconDataUrl.starts_with(prefix));
    // n bytes encode to (n + 2) / 3 * 4 characters; for example, 1000 bytes give 334 groups, so
    // 1336 characters.
    EXPECT_EQ(config.profileIconDataUrl.size() - prefix.size(), (assets::logoPngSize + 2) / 3 * 4);
    // The PNG signature, then an IHDR of 256 x 256.
    const unsigned char* png = assets::logoPng;
    ASSERT_GT(assets::logoPngSize, 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png), 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png + 12), 4), "IHDR");
    // Reads four bytes as a big-endian number. After the 8-byte signature, the chunk length and
    // the IHDR type, the width sits at offset 16 and the height at 20.
    const auto word = [png](int at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
    EXPECT_EQ(word(16), 256);
    EXPECT_EQ(word(20), 256);
}

TEST(AppConfig, UserAgentNamesVersionAndWebAddress) {
    // The expected text is the name, a slash and the version, then the web address in parentheses
    // after a plus sign.
    EXPECT_EQ(installerUserAgent(), std::string("HalcyonInstaller/0.1.3 (+") + settings::webAddress + ")");
}

}  // namespace
}  // namespace halcyon
