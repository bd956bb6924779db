/*
 * Tests three helpers for instance-based launcher folders: findPrismInstancesFolder reads
 * InstanceDir from prismlauncher.cfg in a data folder, prismInstanceConfig returns an instance's
 * config text, and updatePrismPack rewrites mmc-pack.json to the requested game and loader
 * versions. The folder cases fix exact key matching, quote and escape handling and the fallback to
 * data/instances. The pack cases fix which components are changed, appended or kept and the exact
 * output layout, and every pack text that cannot be read gets the same error message.
 */
#include <gtest/gtest.h>

#include "install/destinations/prism_launcher.h"
#include "support/pack_manifests.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

struct ConfigCase {
    const char* label;
    std::string config;  // "" with noFile: no prismlauncher.cfg at all
    bool noFile;
    std::string expected;  // relative to the data folder unless absolute; "%ABS%" is a second temp folder
};

void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.label; }

class PrismInstancesFolder : public testing::TestWithParam<ConfigCase> {};

// Writes the config with %ABS% replaced by the second temp folder, then expects relative results
// joined onto the data folder and absolute ones used as they are.
TEST_P(PrismInstancesFolder, FollowsInstanceDir) {
    const ConfigCase& c = GetParam();
    TempDir data;
    TempDir elsewhere;
    // Replaces only the first %ABS%, which is enough because each case holds at most one.
    auto expand = [&](std::string text) {
        const std::size_t at = text.find("%ABS%");
        if (at != std::string::npos) text.replace(at, 5, elsewhere.path().string());
        return text;
    };
    if (!c.noFile) writeFile(data / "prismlauncher.cfg", expand(c.config));
    const fs::path expected = expand(c.expected);
    EXPECT_EQ(findPrismInstancesFolder(data.path()), expected.is_absolute() ? expected : data.path() / expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prism, PrismInstancesFolder,
    testing::Values(
        ConfigCase{"no prismlauncher.cfg", "", true, "instances"},
        ConfigCase{"no InstanceDir line", "[General]\nLanguage=en\n", false, "instances"},
        ConfigCase{"quoted absolute", "[General]\nInstanceDir=\"%ABS%/My Instances\"\nLanguage=en\n", false,
                   "%ABS%/My Instances"},
        ConfigCase{"unquoted absolute", "InstanceDir=%ABS%/games\n", false, "%ABS%/games"},
        ConfigCase{"relative", "[General]\nInstanceDir=custom\n", false, "custom"},
        ConfigCase{"relative with a folder inside", "InstanceDir=mine/all\n", false, "mine/all"},
        ConfigCase{"empty value", "[General]\nInstanceDir=\nLanguage=en\n", false, "instances"},
        ConfigCase{"two quotes only", "InstanceDir=\"\"\n", false, "instances"},
        ConfigCase{"a lone quote stays", "InstanceDir=\"\n", false, "\""},
        ConfigCase{"spaces around the equals sign", "[General]\nInstanceDir = custom\n", false, "instances"},
        ConfigCase{"space before the key", "  InstanceDir=custom\n", false, "instances"},
        ConfigCase{"other case", "instancedir=custom\n", false, "instances"},
        ConfigCase{"CRLF lines", "[General]\r\nInstanceDir=custom\r\nLanguage=en\r\n", false, "custom"},
        ConfigCase{"quoted with doubled backslashes", "InstanceDir=\"mine\\\\all\"\n", false, "mine\\all"},
        ConfigCase{"quoted with an escaped quote", "InstanceDir=\"say \\\"hi\\\"\"\n", false, "say \"hi\""},
        ConfigCase{"a backslash before another letter stays", "InstanceDir=\"a\\b\"\n", false, "a\\b"},
        ConfigCase{"quoted with CRLF", "InstanceDir=\"%ABS%/q\"\r\n", false, "%ABS%/q"},
        ConfigCase{"the first line wins", "InstanceDir=first\nInstanceDir=second\n", false, "first"},
        ConfigCase{"no final newline", "[General]\nInstanceDir=last", false, "last"}));

// A folder where the config file should be counts as unreadable and yields the default instead of
// an error.
TEST(PrismInstancesFolder, UnreadableConfigUsesTheDefault) {
    TempDir data;
    fs::create_directories(data / "prismlauncher.cfg");  // a folder where the file should be
    EXPECT_EQ(findPrismInstancesFolder(data.path()), data.path() / "instances");
}

// Expects the exact text for the name HALCYON, which ends in a name= line holding that name.
TEST(PrismInstanceConfig, IsTheFixedText) {
    EXPECT_EQ(prismInstanceConfig("HALCYON"),
              "[General]\nConfigVersion=1.3\nInstanceType=OneSix\niconKey=fabricmc\nname=HALCYON\n");
}

constexpr const char* kNewPack = test::kNewPrismPack;

struct PackCase {
    const char* label;
    std::string text;
    std::string expected;
};

void PrintTo(const PackCase& c, std::ostream* out) { *out << c.label; }

class PrismPack : public testing::TestWithParam<PackCase> {};

// Passes game version 1.21.11 and loader 0.16.14, and each case compares the whole output text.
TEST_P(PrismPack, IsBroughtUpToDate) {
    std::string error;
    const std::optional<std::string> out = updatePrismPack(GetParam().text, "1.21.11", "0.16.14", error);
    ASSERT_TRUE(out.has_value()) << error;
    EXPECT_EQ(*out, GetParam().expected);
}

// An empty text, an empty object and a components value that is not an array all yield the
// new-instance text, so a wrong type is replaced instead of refused. In an existing list the game
// and intermediary components take the game version and the loader component the loader version,
// in place, while other components, strings, numbers and unrelated keys stay where they were.
INSTANTIATE_TEST_SUITE_P(
    Prism, PrismPack,
    testing::Values(
        PackCase{"a new instance", "", kNewPack},
        PackCase{"an empty object", "{}", kNewPack},
        PackCase{"components not an array", R"({"components": {"uid": "x"}, "formatVersion": 7})", kNewPack},
        PackCase{"other components and keys kept in place",
                 R"({"formatVersion": 1, "components": [
                      {"cachedName": "Minecraft", "uid": "net.minecraft", "version": "1.20.1", "important": true},
                      {"uid": "org.lwjgl3", "version": "3.3.1", "dependencyOnly": true},
                      {"uid": "net.fabricmc.fabric-loader", "version": "0.15.0", "cachedVolatile": true},
                      {"uid": "net.fabricmc.intermediary", "version": "1.20.1"},
                      "stray", 5
                    ], "extra": {"keep": [1, 2]}})",
                 R"({
  "formatVersion": 1,
  "components": [
    {
      "cachedName": "Minecraft",
      "uid": "net.minecraft",
      "version": "1.21.11",
      "important": true
    },
    {
      "uid": "org.lwjgl3",
      "version": "3.3.1",
      "dependencyOnly": true
    },
    {
      "uid": "net.fabricmc.fabric-loader",
      "version": "0.16.14",
      "cachedVolatile": true
    },
    {
      "uid": "net.fabricmc.intermediary",
      "version": "1.21.11"
    },
    "stray",
    5
  ],
  "extra": {
    "keep": [
      1,
      2
    ]
  }
}
)"},
        PackCase{"a missing component is appended; no flag is added to an existing one",
                 R"({"components": [{"uid": "net.fabricmc.intermediary", "version": "1.20.1"},
                                    {"uid": 7, "version": "x"}, {"version": "y"}]})",
                 R"({
  "components": [
    {
      "uid": "net.fabricmc.intermediary",
      "version": "1.21.11"
    },
    {
      "uid": 7,
      "version": "x"
    },
    {
      "version": "y"
    },
    {
      "important": true,
      "uid": "net.minecraft",
      "version": "1.21.11"
    },
    {
      "uid": "net.fabricmc.fabric-loader",
      "version": "0.16.14"
    }
  ],
  "formatVersion": 1
}
)"},
        PackCase{"a component without a version gets one at its end",
                 R"({"components": [{"uid": "net.minecraft"}, {"uid": "net.fabricmc.intermediary", "version": "1"},
                                    {"uid": "net.fabricmc.fabric-loader", "version": "0.1"}], "formatVersion": 1})",
                 R"({
  "components": [
    {
      "uid": "net.minecraft",
      "version": "1.21.11"
    },
    {
      "uid": "net.fabricmc.intermediary",
      "version": "1.21.11"
    },
    {
      "uid": "net.fabricmc.fabric-loader",
      "version": "0.16.14"
    }
  ],
  "formatVersion": 1
}
)"}));

struct PackRefusal {
    const char* label;
    std::string text;
};

void PrintTo(const PackRefusal& c, std::ostream* out) { *out << c.label; }

class PrismPackRefused : public testing::TestWithParam<PackRefusal> {};

// Every refusal returns no text and sets the same single message.
TEST_P(PrismPackRefused, WithTheExactError) {
    std::string error;
    EXPECT_FALSE(updatePrismPack(GetParam().text, "1.21.11", "0.16.14", error));
    EXPECT_EQ(error, "the instance's mmc-pack.json could not be read");
}

// Roots that are not objects, text that does not parse, and text holding only a newline are
// refused, while an empty string counts as a new instance.
INSTANTIATE_TEST_SUITE_P(Prism, PrismPackRefused,
                         testing::Values(PackRefusal{"an array root", R"([{"uid": "net.minecraft"}])"},
                                         PackRefusal{"not JSON", "components=minecraft"},
                                         PackRefusal{"cut short", R"({"components": [)"},
                                         PackRefusal{"a string root", R"("pack")"},
                                         PackRefusal{"null root", "null"},
                                         PackRefusal{"only a newline", "\n"}));

}  // namespace
}  // namespace halcyon
