/*
 * Tests parseCommandLine through a helper that builds a real-looking argv from strings and keeps
 * both the returned message (empty on success) and the filled CommandLine. A parameterised suite
 * checks the exact refusal message for malformed options. It also checks that scanning stops at
 * the first bad argument, and that the checks made after the scan come in a fixed order. The other
 * tests cover defaults, the accepted size and scale limits, key lists appending over repeated
 * options, values taken verbatim with later ones winning, and destination names.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace halcyon {
namespace {

struct Parsed {
    std::string message;
    CommandLine line;
};

Parsed parse(std::vector<std::string> args) {
    // A program name goes first, as argv[0] of a real process, so parseCommandLine gets the same
    // shape of argv a process would pass it.
    args.insert(args.begin(), "halcyon-installer");
    std::vector<const char*> argv;
    // The pointers point into args, which is neither changed nor destroyed before parse returns,
    // so they stay valid for the call.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    Parsed parsed;
    parsed.message = parseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.line);
    return parsed;
}

// Each of these messages is expected word for word, and several refusal cases share it.
constexpr const char* kSize = "--size expects WIDTHxHEIGHT, at least 860x580";
constexpr const char* kScale = "--scale expects 0.5 to 4";
constexpr const char* kKeys = "--keys expects names such as tab,shift+tab,enter,space";
constexpr const char* kInstallTo =
    "--install-to needs a destination (minecraft, curseforge, modrinth, prism, folder) and --folder";

struct RefusalCase {
    std::vector<std::string> args;
    std::string message;
};

// gtest prints a failing parameter through this; the brackets make empty or space-led arguments
// visible, such as [ 1000x640].
void PrintTo(const RefusalCase& c, std::ostream* out) {
    for (const std::string& arg : c.args) *out << "[" << arg << "] ";
}

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, GiveTheExactMessage) {
    EXPECT_EQ(parse(GetParam().args).message, GetParam().message);
}

// An option with no value counts as an unknown argument, and option names are case-sensitive with
// no "=" form. A size must be plain digits with a lower-case x, at least 860x580 and no more than
// 8192 per side. A scale must lie between 0.5 and 4 with no sign, space, hex prefix, inf or nan.
// Key lists reject unknown or capitalised names and empty items before or between commas, and
// --keys or --expect without --screenshot is refused.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refusals,
    testing::Values(
        RefusalCase{{"--screen"}, "unknown argument: --screen"},
        RefusalCase{{"--Screen", "install"}, "unknown argument: --Screen"},
        RefusalCase{{"--screen=install"}, "unknown argument: --screen=install"},
        RefusalCase{{"-h"}, "unknown argument: -h"},
        RefusalCase{{"--size", "859x580"}, kSize},
        RefusalCase{{"--size", "860x579"}, kSize},
        RefusalCase{{"--size", "1000X640"}, kSize},
        RefusalCase{{"--size", "1000x"}, kSize},
        RefusalCase{{"--size", "x640"}, kSize},
        RefusalCase{{"--size", "1000x640px"}, kSize},
        RefusalCase{{"--size", "9000x640"}, kSize},
        RefusalCase{{"--size", "+1000x640"}, kSize},
        RefusalCase{{"--size", " 1000x640"}, kSize},
        RefusalCase{{"--size", "-1000x640"}, kSize},
        RefusalCase{{"--size", ""}, kSize},
        RefusalCase{{"--scale", "0.49"}, kScale},
        RefusalCase{{"--scale", "4.01"}, kScale},
        RefusalCase{{"--scale", "inf"}, kScale},
        RefusalCase{{"--scale", "nan"}, kScale},
        RefusalCase{{"--scale", "abc"}, kScale},
        RefusalCase{{"--scale", "+2"}, kScale},
        RefusalCase{{"--scale", " 2"}, kScale},
        RefusalCase{{"--scale", "0x2"}, kScale},
        RefusalCase{{"--scale", ""}, kScale},
        RefusalCase{{"--screenshot", "a.png", "--keys", "Tab"}, kKeys},
        RefusalCase{{"--screenshot", "a.png", "--keys", "shift+"}, kKeys},
        RefusalCase{{"--screenshot", "a.png", "--keys", ",tab"}, kKeys},
        RefusalCase{{"--screenshot", "a.png", "--keys", "tab,,enter"}, kKeys},
        RefusalCase{{"--screen", "Install"}, "unknown screen: Install"},
        RefusalCase{{"--screen", ""}, "unknown screen: "},
        RefusalCase{{"--screenshot", "a.png", "--expect", "nowhere"}, "unknown screen: nowhere"},
        RefusalCase{{"--destination", "steam"}, "unknown destination: steam"},
        RefusalCase{{"--expect", "done"}, "--keys and --expect need --screenshot"},
        RefusalCase{{"--screen", "done", "--expect", "done"}, "--keys and --expect need --screenshot"},
        RefusalCase{{"--keys", "tab"}, "--keys and --expect need --screenshot"},
        RefusalCase{{"--install-to", "prism"}, kInstallTo},
        RefusalCase{{"--install-to", "steam", "--folder", "/tmp/x"}, kInstallTo},
        RefusalCase{{"--install-to", "Prism", "--folder", "/tmp/x"}, kInstallTo},
        // The scan stops at the first failure: later arguments are not looked at.
        RefusalCase{{"--size", "1x1", "--scale", "9"}, kSize},
        RefusalCase{{"--size", "1x1", "--bogus"}, kSize},
        RefusalCase{{"--bogus", "--size", "1x1"}, "unknown argument: --bogus"},
        // Checks after the scan come in their fixed order.
        RefusalCase{{"--screen", "x", "--destination", "y"}, "unknown screen: x"},
        RefusalCase{{"--destination", "y", "--expect", "done"}, "unknown destination: y"}));

TEST(CommandLine, DefaultsWithoutArguments) {
    const Parsed parsed = parse({});
    EXPECT_EQ(parsed.message, "");
    EXPECT_EQ(parsed.line.screen, "install");
    EXPECT_EQ(parsed.line.width, 1000);
    EXPECT_EQ(parsed.line.height, 640);
    // scale stays 0 when no --scale is given.
    EXPECT_EQ(parsed.line.scale, 0.0f);
    EXPECT_FALSE(parsed.line.noProfile);
    EXPECT_TRUE(parsed.line.keys.empty());
}

TEST(CommandLine, SizesAndScalesAtTheLimits) {
    struct Case {
        std::string size;
        int width, height;
    };
    // Leading zeros are accepted, and 8192 is accepted for both sides while 9000 is refused.
    for (const Case& c : {Case{"860x580", 860, 580}, Case{"8192x8192", 8192, 8192}, Case{"0860x0580", 860, 580}}) {
        const Parsed parsed = parse({"--size", c.size});
        EXPECT_EQ(parsed.message, "") << c.size;
        EXPECT_EQ(parsed.line.width, c.width) << c.size;
        EXPECT_EQ(parsed.line.height, c.height) << c.size;
    }
    struct ScaleCase {
        std::string text;
        float value;
    };
    // The scale parser accepts a leading dot, an exponent and a trailing x, though the Refusals
    // show it rejects a sign, a space, a hex prefix, inf and nan.
    for (const ScaleCase& c : {ScaleCase{"0.5", 0.5f}, ScaleCase{"4", 4.0f}, ScaleCase{"1.5e0", 1.5f},
                               ScaleCase{"2x", 2.0f}, ScaleCase{".75", 0.75f}, ScaleCase{"3E-0", 3.0f}}) {
        const Parsed parsed = parse({"--scale", c.text});
        EXPECT_EQ(parsed.message, "") << c.text;
        EXPECT_FLOAT_EQ(parsed.line.scale, c.value) << c.text;
    }
}

TEST(CommandLine, KeysAppendAcrossOptions) {
    const Parsed parsed =
        parse({"--screenshot", "a.png", "--keys", "tab,shift+tab", "--keys", "enter,", "--keys", ""});
    ASSERT_EQ(parsed.message, "");
    // Each key is a code plus a shift flag: shift+tab keeps tab's code 512 and sets the flag.
    const std::vector<ScriptedKey> expected = {{512, false}, {512, true}, {525, false}};
    EXPECT_EQ(parsed.line.keys, expected);

    const Parsed all = parse({"--screenshot", "a.png", "--keys", "left,right,up,down,space,escape"});
    ASSERT_EQ(all.message, "");
    ASSERT_EQ(all.line.keys.size(), 6u);
    // Only some positions are checked: left gives 513, down 516, space 524 and escape 526.
    EXPECT_EQ(all.line.keys[0].key, 513);
    EXPECT_EQ(all.line.keys[3].key, 516);
    EXPECT_EQ(all.line.keys[4].key, 524);
    EXPECT_EQ(all.line.keys[5].key, 526);
}

TEST(CommandLine, ValuesAreTakenUnchangedAndLaterOnesWin) {
    // The word after --folder is taken as its value even though it looks like an option, so
    // noProfile is set only by the later --no-profile. Of the two --home values, the last one
    // wins.
    const Parsed parsed = parse({"--folder", "--no-profile", "--home", "/a", "--home", "/b", "--install-to",
                                 "folder", "--manifest-url", "http://127.0.0.1:1/v1/downloads.json",
                                 "--no-profile", "--screen", "notes", "--destination", "prism"});
    ASSERT_EQ(parsed.message, "");
    EXPECT_EQ(parsed.line.folder, "--no-profile");
    EXPECT_EQ(parsed.line.home, "/b");
    EXPECT_EQ(parsed.line.installTo, "folder");
    EXPECT_EQ(parsed.line.manifestUrl, "http://127.0.0.1:1/v1/downloads.json");
    EXPECT_TRUE(parsed.line.noProfile);
    EXPECT_EQ(parsed.line.screen, "notes");
    EXPECT_EQ(parsed.line.destination, "prism");
}

TEST(CommandLine, DestinationNames) {
    EXPECT_EQ(parseDestination("minecraft"), LauncherKind::MinecraftLauncher);
    EXPECT_EQ(parseDestination("curseforge"), LauncherKind::CurseForge);
    EXPECT_EQ(parseDestination("modrinth"), LauncherKind::ModrinthApp);
    EXPECT_EQ(parseDestination("prism"), LauncherKind::PrismLauncher);
    EXPECT_EQ(parseDestination("folder"), LauncherKind::OtherFolder);
    // Only exact lower-case names match; anything else, the empty name included, gives nullopt.
    EXPECT_EQ(parseDestination("Folder"), std::nullopt);
    EXPECT_EQ(parseDestination(""), std::nullopt);
}

}  // namespace
}  // namespace halcyon
