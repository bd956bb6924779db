/*
 * Tests editLauncherProfiles, which takes the text of launcher_profiles.json and an entry and
 * returns the rewritten text with a "halcyon" profile added or updated, or nullopt plus an error
 * message. The expected output is pinned exactly: two-space indent, a final newline, other
 * profiles and keys in their original order, a new profile's keys in a fixed order, and non-ASCII
 * written as raw UTF-8. Shapes that can be repaired, such as missing or null profiles or a halcyon
 * value that is not an object, are rebuilt. A profiles value of another type, and text that cannot
 * be read, are refused with one of two fixed messages. formatProfileTime, which produces the
 * stamps, is checked on its own.
 */
#include <gtest/gtest.h>

#include "install/destinations/minecraft_launcher.h"

namespace halcyon {
namespace {

// Builds the entry every test passes; only created and gameDir vary, while the version id and icon
// stay fixed so the expected texts can spell them out.
LauncherProfileEntry entry(std::string created, std::string gameDir) {
    LauncherProfileEntry e;
    e.lastVersionId = "fabric-loader-0.16.14-1.21.11";
    e.icon = "data:image/png;base64,iVBORw0KGgo=";
    e.created = std::move(created);
    e.gameDir = std::move(gameDir);
    return e;
}

// Reports the error through gtest when the edit fails and returns an empty string instead of
// throwing, so the comparison that follows fails as well.
std::string edit(std::string_view text, const LauncherProfileEntry& e) {
    std::string error;
    const std::optional<std::string> out = editLauncherProfiles(text, e, error);
    EXPECT_TRUE(out.has_value()) << error;
    return out.value_or("");
}

// A launcher's own file: other installations and settings, 4-space indent,
// no final newline, keys in the launcher's order.
constexpr const char* kLauncherFile = R"({
    "profiles": {
        "b2c4": {
            "created": "2024-01-05T10:00:00.000Z",
            "icon": "Grass",
            "lastUsed": "2025-02-01T09:00:00.000Z",
            "lastVersionId": "latest-release",
            "name": "",
            "type": "latest-release"
        },
        "a1f0": {
            "name": "Vanilla 1.20.1",
            "type": "custom",
            "lastVersionId": "1.20.1",
            "javaArgs": "-Xmx4G"
        }
    },
    "settings": {"crashAssistance": true, "locale": "en-us"},
    "version": 3
})";

// The new profile goes last inside profiles, with created and lastUsed both taken from the entry's
// created value, name set to HALCYON and type to custom, and gameDir placed last because it is
// non-empty; the launcher's 4-space layout and one-line settings object come back in 2-space form.
TEST(LauncherProfiles, KeepsOtherInstallationsAndAppendsHalcyon) {
    const std::string out = edit(kLauncherFile, entry("2025-03-02T14:03:05.000Z", "/home/ana/.minecraft/halcyon"));
    EXPECT_EQ(out, R"({
  "profiles": {
    "b2c4": {
      "created": "2024-01-05T10:00:00.000Z",
      "icon": "Grass",
      "lastUsed": "2025-02-01T09:00:00.000Z",
      "lastVersionId": "latest-release",
      "name": "",
      "type": "latest-release"
    },
    "a1f0": {
      "name": "Vanilla 1.20.1",
      "type": "custom",
      "lastVersionId": "1.20.1",
      "javaArgs": "-Xmx4G"
    },
    "halcyon": {
      "created": "2025-03-02T14:03:05.000Z",
      "icon": "data:image/png;base64,iVBORw0KGgo=",
      "lastUsed": "2025-03-02T14:03:05.000Z",
      "lastVersionId": "fabric-loader-0.16.14-1.21.11",
      "name": "HALCYON",
      "type": "custom",
      "gameDir": "/home/ana/.minecraft/halcyon"
    }
  },
  "settings": {
    "crashAssistance": true,
    "locale": "en-us"
  },
  "version": 3
}
)");
}

// The second edit keeps the first edit's created stamp and the profile's position but takes
// lastUsed and lastVersionId from the new entry; its empty gameDir removes the key rather than
// writing an empty string.
TEST(LauncherProfiles, SecondEditKeepsCreatedAndPositionsAndRemovesGameDir) {
    const std::string first = edit(kLauncherFile, entry("2025-03-02T14:03:05.000Z", "/home/ana/.minecraft/halcyon"));
    LauncherProfileEntry later = entry("2025-04-10T08:00:00.000Z", "");
    later.lastVersionId = "fabric-loader-0.16.15-1.21.11";
    const std::string second = edit(first, later);
    EXPECT_NE(second.find(R"(    "halcyon": {
      "created": "2025-03-02T14:03:05.000Z",
      "icon": "data:image/png;base64,iVBORw0KGgo=",
      "lastUsed": "2025-04-10T08:00:00.000Z",
      "lastVersionId": "fabric-loader-0.16.15-1.21.11",
      "name": "HALCYON",
      "type": "custom"
    }
  },)"),
              std::string::npos)
        << second;
    // The search covers the whole text, which works because no other profile in kLauncherFile has
    // a gameDir.
    EXPECT_EQ(second.find("gameDir"), std::string::npos);
    // Editing again with the same values changes nothing.
    EXPECT_EQ(edit(second, later), second);
}

// An existing halcyon profile keeps its keys in their order, and created stays as the number 17
// because it is never overwritten; name, gameDir and type are replaced in place, and icon,
// lastUsed and lastVersionId, which it lacked, are appended after its own keys.
TEST(LauncherProfiles, ExistingEntryKeepsItsKeysInPlace) {
    const std::string text = R"({"profiles": {"halcyon": {"name": "old", "gameDir": "/old", "created": 17,
        "javaArgs": "-Xmx6G", "type": "latest-release"}, "other": {"name": "x"}}})";
    EXPECT_EQ(edit(text, entry("2025-03-02T14:03:05.000Z", "/new/halcyon")), R"({
  "profiles": {
    "halcyon": {
      "name": "HALCYON",
      "gameDir": "/new/halcyon",
      "created": 17,
      "javaArgs": "-Xmx6G",
      "type": "custom",
      "icon": "data:image/png;base64,iVBORw0KGgo=",
      "lastUsed": "2025-03-02T14:03:05.000Z",
      "lastVersionId": "fabric-loader-0.16.14-1.21.11"
    },
    "other": {
      "name": "x"
    }
  }
}
)");
}

// text is the whole input file and expected the whole output; label is only for naming the case.
struct LayoutCase {
    const char* label;
    std::string text;
    std::string expected;
};

// Lets gtest print the case label instead of the raw bytes of each parameter.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.label; }

class ProfilesShape : public testing::TestWithParam<LayoutCase> {};

// Every case passes an empty gameDir, so no repaired output contains a gameDir key.
TEST_P(ProfilesShape, IsRepairedWhereThatIsSafe) {
    EXPECT_EQ(edit(GetParam().text, entry("2025-03-02T14:03:05.000Z", "")), GetParam().expected);
}

// Expected result whenever the input holds nothing worth keeping: a root with only profiles,
// holding only the halcyon profile.
constexpr const char* kOnlyHalcyon = R"({
  "profiles": {
    "halcyon": {
      "created": "2025-03-02T14:03:05.000Z",
      "icon": "data:image/png;base64,iVBORw0KGgo=",
      "lastUsed": "2025-03-02T14:03:05.000Z",
      "lastVersionId": "fabric-loader-0.16.14-1.21.11",
      "name": "HALCYON",
      "type": "custom"
    }
  }
}
)";

// A null profiles value, and a halcyon value that is a string or an array, are replaced instead of
// refused; a missing profiles key is added after the keys already present.
INSTANTIATE_TEST_SUITE_P(
    LauncherProfiles, ProfilesShape,
    testing::Values(LayoutCase{"empty object", "{}", kOnlyHalcyon},
                    LayoutCase{"profiles null", R"({"profiles": null})", kOnlyHalcyon},
                    LayoutCase{"halcyon is a string", R"({"profiles": {"halcyon": "broken"}})", kOnlyHalcyon},
                    LayoutCase{"halcyon is an array", R"({"profiles": {"halcyon": []}})", kOnlyHalcyon},
                    LayoutCase{"profiles missing, other keys first",
                               R"({"clientToken": "abc"})", R"({
  "clientToken": "abc",
  "profiles": {
    "halcyon": {
      "created": "2025-03-02T14:03:05.000Z",
      "icon": "data:image/png;base64,iVBORw0KGgo=",
      "lastUsed": "2025-03-02T14:03:05.000Z",
      "lastVersionId": "fabric-loader-0.16.14-1.21.11",
      "name": "HALCYON",
      "type": "custom"
    }
  }
}
)"}));

struct RefusalCase {
    const char* label;
    std::string text;
    std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }

class ProfilesRefused : public testing::TestWithParam<RefusalCase> {};

// A refusal must return no text and set error to exactly the case's message.
TEST_P(ProfilesRefused, WithTheExactError) {
    std::string error;
    EXPECT_FALSE(editLauncherProfiles(GetParam().text, entry("2025-03-02T14:03:05.000Z", ""), error));
    EXPECT_EQ(error, GetParam().error);
}

// Text that does not parse to a JSON object, including an array or null root, gets kUnreadable; a
// parsed object whose profiles is neither an object nor null gets kLayout.
constexpr const char* kUnreadable = "launcher_profiles.json could not be read";
constexpr const char* kLayout = "launcher_profiles.json has an unexpected layout";

// The last case holds a raw 0xFF byte inside a string, so input that is not valid UTF-8 is refused
// as unreadable rather than repaired.
INSTANTIATE_TEST_SUITE_P(
    LauncherProfiles, ProfilesRefused,
    testing::Values(RefusalCase{"profiles is an array", R"({"profiles": [{"name": "a"}]})", kLayout},
                    RefusalCase{"profiles is a string", R"({"profiles": "none"})", kLayout},
                    RefusalCase{"profiles is a number", R"({"profiles": 0})", kLayout},
                    RefusalCase{"not JSON", "this is not json", kUnreadable},
                    RefusalCase{"cut short", R"({"profiles": {"a": {"name": )", kUnreadable},
                    RefusalCase{"empty text", "", kUnreadable},
                    RefusalCase{"only spaces", "  \n", kUnreadable},
                    RefusalCase{"an array root", R"([{"profiles": {}}])", kUnreadable},
                    RefusalCase{"null root", "null", kUnreadable},
                    RefusalCase{"invalid UTF-8 inside a string", "{\"profiles\": {\"a\": {\"name\": \"\xFF\"}}}",
                                kUnreadable}));

// The escaped characters in the input must come out as raw UTF-8 bytes, and the final search shows
// that no character anywhere is written as a backslash-u escape.
TEST(LauncherProfiles, NonAsciiIsWrittenAsUtf8) {
    // An installation named in Cyrillic and French, escaped in the input.
    const std::string text = "{\"profiles\": {\"x\": {\"name\": \"\\u041c\\u0438\\u0440 \\u00e9\"}}}";
    // A gameDir that is already UTF-8 must be written byte for byte.
    const std::string out = edit(text, entry("2025-03-02T14:03:05.000Z", "/home/\xC3\xA9l\xC3\xA8ve/.minecraft/halcyon"));
    EXPECT_NE(out.find("\"name\": \"\xD0\x9C\xD0\xB8\xD1\x80 \xC3\xA9\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"gameDir\": \"/home/\xC3\xA9l\xC3\xA8ve/.minecraft/halcyon\""), std::string::npos) << out;
    EXPECT_EQ(out.find("\\u"), std::string::npos) << out;
}

TEST(LauncherProfiles, InvalidUtf8InOurOwnValuesDoesNotThrow) {
    // A game folder whose name is not UTF-8 (possible on Linux).
    std::string error;
    std::optional<std::string> out;
    // Invalid UTF-8 in the file is refused, but invalid bytes in the entry's own values must still
    // give output; the check below expects the 0xFF byte in gameDir to come out as a fixed
    // three-byte sequence, with no exception.
    EXPECT_NO_THROW(out = editLauncherProfiles("{}", entry("2025-03-02T14:03:05.000Z", "/home/\xFF/halcyon"), error));
    ASSERT_TRUE(out.has_value()) << error;
    EXPECT_NE(out->find("\"gameDir\": \"/home/\xEF\xBF\xBD/halcyon\""), std::string::npos) << *out;
}

TEST(LauncherProfiles, FormatsTheTimeInUtcWithZeroMilliseconds) {
    // 2025-03-02 14:03:05 UTC.
    EXPECT_EQ(formatProfileTime(1740924185), "2025-03-02T14:03:05.000Z");
    // Zero maps to the start of the epoch, showing the input is whole seconds since the epoch and
    // the milliseconds are written as 000.
    EXPECT_EQ(formatProfileTime(0), "1970-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace halcyon
