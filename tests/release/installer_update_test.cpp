/*
 * Checks parseInstallerUpdate, which reads a JSON object holding a "version" string and per-system
 * download addresses under "files". Every row has one of two outcomes: refusal with a fixed error
 * message, or a parsed value. In a parsed value, any address that is missing, mis-shaped or not
 * https on the release host is left empty, without refusing the document. Later tests combine the
 * parsed value with compareVersions and downloadForThisSystem to decide what a player is offered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/build_settings.h"
#include "release/installer_update.h"
#include "release/versions.h"

namespace halcyon {
namespace {

const std::string kHost = settings::releaseHost;
const std::string kWindows = "https://" + kHost + "/installer/halcyon-installer-0.2.0.exe";
const std::string kLinux = "https://" + kHost + "/installer/halcyon-installer-0.2.0.tar.gz";

struct UpdateCase {
    std::string name;
    std::string text;
    // On refusal, the test expects exactly this text in the error argument; on success, it expects
    // the argument left alone.
    std::string error;  // empty: parses
    std::string version = "";
    std::string windowsUrl = "";
    std::string linuxUrl = "";
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }

class InstallerUpdateDocument : public testing::TestWithParam<UpdateCase> {};

TEST_P(InstallerUpdateDocument, ParsesOrRefuses) {
    const UpdateCase& c = GetParam();
    // This sentinel detects whether a successful parse wrote to the error argument.
    std::string error = "untouched";
    const std::optional<InstallerUpdate> update = parseInstallerUpdate(c.text, settings::releaseHost, error);
    if (!c.error.empty()) {
        EXPECT_FALSE(update.has_value());
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(update.has_value()) << error;
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(update->version, c.version);
    EXPECT_EQ(update->windowsUrl, c.windowsUrl);
    EXPECT_EQ(update->linuxUrl, c.linuxUrl);
}

// The version is spliced in as raw JSON, so rows can pass a number or null as well as a quoted
// string. An empty files text leaves the key out entirely.
std::string document(const std::string& version, const std::string& files) {
    std::string text = "{\"version\":" + version;
    if (!files.empty()) text += ",\"files\":" + files;
    return text + "}";
}

std::string files(const std::string& windows, const std::string& linux) {
    // Addresses are inserted without JSON escaping, which works for the plain ASCII addresses used
    // here. files(kWindows, "") gives a linux entry whose url is the empty string.
    return "{\"windows\":{\"url\":\"" + windows + "\"},\"linux\":{\"url\":\"" + linux + "\"}}";
}

// Error rows: "not valid JSON" covers anything but a single JSON object, including comments,
// trailing commas, invalid UTF-8 and bytes after a NUL. "no version" covers a version that is
// absent, not a string, empty, or not starting with a digit: "9 lives" passes but "v0.2.0" and "
// 0.2.0" fail. Address rows: an address survives only as https on the release host, on any port;
// http, other hosts and loopback become "". Unknown keys are ignored.
INSTANTIATE_TEST_SUITE_P(
    InstallerUpdate, InstallerUpdateDocument,
    testing::Values(
        UpdateCase{"full", document("\"0.2.0\"", files(kWindows, kLinux)), "", "0.2.0", kWindows, kLinux},
        UpdateCase{"no_files", document("\"0.2.0\"", ""), "", "0.2.0"},
        UpdateCase{"files_not_object", document("\"0.2.0\"", "[1]"), "", "0.2.0"},
        UpdateCase{"windows_string", document("\"0.2.0\"", "{\"windows\":\"" + kWindows + "\"}"), "", "0.2.0"},
        UpdateCase{"windows_url_number", document("\"0.2.0\"", "{\"windows\":{\"url\":7}}"), "", "0.2.0"},
        UpdateCase{"windows_only", document("\"0.2.0\"", "{\"windows\":{\"url\":\"" + kWindows + "\"}}"), "", "0.2.0",
                   kWindows},
        UpdateCase{"linux_only", document("\"0.2.0\"", "{\"linux\":{\"url\":\"" + kLinux + "\"}}"), "", "0.2.0", "",
                   kLinux},
        UpdateCase{"http_refused", document("\"0.2.0\"", files("http://" + kHost + "/i.exe", kLinux)), "", "0.2.0", "",
                   kLinux},
        UpdateCase{"other_host_refused", document("\"0.2.0\"", files("https://downloads.example/i.exe", kLinux)), "",
                   "0.2.0", "", kLinux},
        UpdateCase{"loopback_refused", document("\"0.2.0\"", files("http://127.0.0.1:8000/i.exe", "http://localhost/i")),
                   "", "0.2.0"},
        UpdateCase{"other_port_accepted", document("\"0.2.0\"", files("https://" + kHost + ":8443/i.exe", "")), "",
                   "0.2.0", "https://" + kHost + ":8443/i.exe"},
        UpdateCase{"empty_urls", document("\"0.2.0\"", files("", "")), "", "0.2.0"},
        UpdateCase{"other_keys", "{\"name\":\"x\",\"version\":\"1\",\"files\":{\"mac\":{\"url\":\"" + kWindows + "\"}}}",
                   "", "1"},
        UpdateCase{"prerelease", document("\"0.1.3-beta\"", ""), "", "0.1.3-beta"},
        UpdateCase{"digit_then_text", document("\"9 lives\"", ""), "", "9 lives"},
        UpdateCase{"not_json", "version: 0.2.0", "not valid JSON"},
        UpdateCase{"empty_text", "", "not valid JSON"},
        UpdateCase{"top_level_array", "[{\"version\":\"0.2.0\"}]", "not valid JSON"},
        UpdateCase{"top_level_string", "\"0.2.0\"", "not valid JSON"},
        UpdateCase{"comment", "{\"version\":\"0.2.0\"} // newest", "not valid JSON"},
        UpdateCase{"trailing_comma", "{\"version\":\"0.2.0\",}", "not valid JSON"},
        UpdateCase{"invalid_utf8", "{\"version\":\"0.2.0\xff\"}", "not valid JSON"},
        UpdateCase{"nul_after_document", std::string("{\"version\":\"0.2.0\"}") + std::string(1, '\0') + "x",
                   "not valid JSON"},
        UpdateCase{"version_missing", "{\"files\":{}}", "no version"},
        UpdateCase{"version_empty", document("\"\"", ""), "no version"},
        UpdateCase{"version_v_prefix", document("\"v0.2.0\"", files(kWindows, kLinux)), "no version"},
        UpdateCase{"version_space_first", document("\" 0.2.0\"", ""), "no version"},
        UpdateCase{"version_number", document("0.2", ""), "no version"},
        UpdateCase{"version_null", document("null", ""), "no version"}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

// The decision the application makes from a parsed document.
struct OfferCase {
    std::string version;
    bool offered;
};

void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.version; }

class InstallerUpdateOffer : public testing::TestWithParam<OfferCase> {};

TEST_P(InstallerUpdateOffer, ComparesWithTheOwnVersion) {
    std::string error;
    const std::optional<InstallerUpdate> update =
        parseInstallerUpdate(document("\"" + GetParam().version + "\"", files(kWindows, kLinux)), settings::releaseHost, error);
    ASSERT_TRUE(update.has_value()) << error;
    // An offer needs all three conditions: a non-empty version, a version strictly newer than
    // "0.1.3", and an address for the running system.
    const bool offered = !update->version.empty() && compareVersions(update->version, "0.1.3") > 0 &&
                         !downloadForThisSystem(*update).empty();
    EXPECT_EQ(offered, GetParam().offered);
}

// "0.1.10" is offered over "0.1.3" even though plain text comparison would rank it lower. "0.2"
// and "1" win despite having fewer parts. "0.1.3-beta" and "0.1.3+1" are not offered, so a suffix
// on the same numbers does not count as newer.
INSTANTIATE_TEST_SUITE_P(InstallerUpdate, InstallerUpdateOffer,
                         testing::Values(OfferCase{"0.1.3", false}, OfferCase{"0.1.2", false},
                                         OfferCase{"0.1.10", true}, OfferCase{"0.2", true},
                                         OfferCase{"0.1.3-beta", false}, OfferCase{"0.1.3+1", false},
                                         OfferCase{"1", true}));

// A player is offered only a program their own system runs.
TEST(InstallerUpdate, OffersTheDownloadForThisSystem) {
#ifdef _WIN32
    const bool windows = true;
#else
    const bool windows = false;
#endif
    // Each row gives addresses for the two systems and expects only the current system's address.
    // A missing address for this system yields "" even when the other system's address is present.
    struct {
        std::string filesMember;
        std::string expected;
    } cases[] = {
        {files(kWindows, kLinux), windows ? kWindows : kLinux},
        {files(kWindows, ""), windows ? kWindows : ""},
        {files("", kLinux), windows ? "" : kLinux},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<InstallerUpdate> update = parseInstallerUpdate(document("\"0.2.0\"", c.filesMember),
                                                                           settings::releaseHost, error);
        ASSERT_TRUE(update.has_value()) << error;
        EXPECT_EQ(downloadForThisSystem(*update), c.expected) << c.filesMember;
    }
}

// A newer version still parses when its Windows address is refused; that address is simply empty,
// so on Windows the offer rule above finds nothing to download.
TEST(InstallerUpdate, NewerVersionWithRefusedAddressOffersNothing) {
    std::string error;
    const std::optional<InstallerUpdate> update =
        parseInstallerUpdate(document("\"0.9\"", files("http://" + kHost + "/i.exe", kLinux)), settings::releaseHost, error);
    ASSERT_TRUE(update.has_value());
    EXPECT_TRUE(update->windowsUrl.empty());
}

}  // namespace
}  // namespace halcyon
