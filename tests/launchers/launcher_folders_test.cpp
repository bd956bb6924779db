/*
 * Tests launcher folder detection on POSIX paths. detectLauncherFolders yields one LauncherFolder
 * per LauncherKind. Its path is the first candidate that exists as a folder, or the first
 * candidate when none does, and found tells which. The parameterized suite builds folders and
 * blocking regular files under a fake home, then checks the chosen entry and that detection wrote
 * nothing. Further tests cover the $HOME and $XDG_DATA_HOME fallbacks, detection with no home,
 * folderEntry's checks on a chosen path and joinPath's rules.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launchers/launcher_folders.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
using test::ScopedEnv;
namespace fs = std::filesystem;

// Candidate paths relative to the home; the cases below fix the order of preference among those of
// one kind.
constexpr const char* kMinecraft = ".minecraft";
constexpr const char* kMinecraftFlatpak = ".var/app/com.mojang.Minecraft/.minecraft";
constexpr const char* kModrinth = ".local/share/ModrinthApp";
constexpr const char* kTheseus = ".local/share/com.modrinth.theseus";
constexpr const char* kModrinthFlatpak = ".var/app/com.modrinth.ModrinthApp/data/ModrinthApp";
constexpr const char* kPrism = ".local/share/PrismLauncher";
constexpr const char* kPrismFlatpak = ".var/app/org.prismlauncher.PrismLauncher/data/PrismLauncher";

std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> names;
    // Full paths, sorted; used only to compare the disk before and after detection.
    for (const auto& entry : fs::recursive_directory_iterator(root)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct DetectionCase {
    const char* label;
    std::vector<std::string> folders;  // made under the home
    std::vector<std::string> files;    // regular files made under the home
    LauncherKind kind;
    std::string expected;  // relative to the home
    // Whether expected is reported as existing; the false cases still expect the first candidate
    // as the path.
    bool found;
};

// Lets gtest print a case by its label instead of dumping its bytes.
void PrintTo(const DetectionCase& c, std::ostream* out) { *out << c.label; }

class LauncherFolderDetection : public testing::TestWithParam<DetectionCase> {};

TEST_P(LauncherFolderDetection, FirstExistingCandidateWins) {
    const DetectionCase& c = GetParam();
    test::TempDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    for (const std::string& folder : c.folders) fs::create_directories(home / folder);
    // A regular file at a candidate path must not count as found, and detection moves on to the
    // next candidate.
    for (const std::string& file : c.files) test::writeFile(home / file, "not a folder");
    const std::vector<std::string> before = treeOf(dir.path());

    // The real environment must not matter when a home is given.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "elsewhere").c_str());
    // A non-empty home is passed, so the XDG_DATA_HOME set just above must play no part.
    const LauncherFolders folders = detectLauncherFolders(home.string());

    // Entries are indexed by the kind's integer value.
    const LauncherFolder& entry = folders[static_cast<int>(c.kind)];
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(entry.path, (home / c.expected).string());
    EXPECT_EQ(entry.found, c.found);
    // Detection must only look: the tree is the same as before the call.
    EXPECT_EQ(treeOf(dir.path()), before) << "detection changed the disk";
}

// The cases that create several candidates prove order, not mere existence. For example,
// modrinth_all expects kModrinth even though kTheseus and the .var/app path also exist, and
// modrinth_theseus_before_flatpak puts kTheseus ahead of the .var/app path.
INSTANTIATE_TEST_SUITE_P(
    LauncherFolder, LauncherFolderDetection,
    testing::Values(
        DetectionCase{"minecraft_none", {}, {}, LauncherKind::MinecraftLauncher, kMinecraft, false},
        DetectionCase{"minecraft_plain", {kMinecraft}, {}, LauncherKind::MinecraftLauncher, kMinecraft, true},
        DetectionCase{"minecraft_flatpak_only", {kMinecraftFlatpak}, {}, LauncherKind::MinecraftLauncher,
                      kMinecraftFlatpak, true},
        DetectionCase{"minecraft_both", {kMinecraftFlatpak, kMinecraft}, {}, LauncherKind::MinecraftLauncher,
                      kMinecraft, true},
        DetectionCase{"minecraft_file_then_flatpak", {kMinecraftFlatpak}, {kMinecraft},
                      LauncherKind::MinecraftLauncher, kMinecraftFlatpak, true},
        DetectionCase{"minecraft_file_only", {}, {kMinecraft}, LauncherKind::MinecraftLauncher, kMinecraft, false},
        DetectionCase{"curseforge_none", {}, {}, LauncherKind::CurseForge, "curseforge/minecraft", false},
        DetectionCase{"curseforge_found", {"curseforge/minecraft"}, {}, LauncherKind::CurseForge,
                      "curseforge/minecraft", true},
        DetectionCase{"curseforge_file", {}, {"curseforge/minecraft"}, LauncherKind::CurseForge,
                      "curseforge/minecraft", false},
        DetectionCase{"modrinth_none", {}, {}, LauncherKind::ModrinthApp, kModrinth, false},
        DetectionCase{"modrinth_all", {kModrinthFlatpak, kTheseus, kModrinth}, {}, LauncherKind::ModrinthApp,
                      kModrinth, true},
        DetectionCase{"modrinth_theseus_only", {kTheseus}, {}, LauncherKind::ModrinthApp, kTheseus, true},
        DetectionCase{"modrinth_theseus_before_flatpak", {kModrinthFlatpak, kTheseus}, {},
                      LauncherKind::ModrinthApp, kTheseus, true},
        DetectionCase{"modrinth_flatpak_only", {kModrinthFlatpak}, {}, LauncherKind::ModrinthApp, kModrinthFlatpak,
                      true},
        DetectionCase{"prism_none", {}, {}, LauncherKind::PrismLauncher, kPrism, false},
        DetectionCase{"prism_plain", {kPrism, kPrismFlatpak}, {}, LauncherKind::PrismLauncher, kPrism, true},
        DetectionCase{"prism_flatpak_only", {kPrismFlatpak}, {}, LauncherKind::PrismLauncher, kPrismFlatpak, true},
        DetectionCase{"prism_file_then_flatpak", {kPrismFlatpak}, {kPrism}, LauncherKind::PrismLauncher,
                      kPrismFlatpak, true}),
    [](const testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.label); });

TEST(LauncherFolder, EntriesAreInKindOrderAndAnotherFolderStaysEmpty) {
    test::TempDir dir;
    const LauncherFolders folders = detectLauncherFolders(dir.path().string());
    // Entry i has kind i for every kind below kLauncherKindCount, which the kind-indexed lookups
    // in these tests rely on.
    for (int i = 0; i < kLauncherKindCount; ++i) EXPECT_EQ(static_cast<int>(folders[i].kind), i);
    const LauncherFolder& other = folders[static_cast<int>(LauncherKind::OtherFolder)];
    // OtherFolder gets an empty path and is never found.
    EXPECT_EQ(other.path, "");
    EXPECT_FALSE(other.found);
}

TEST(LauncherFolder, LinkToAFolderCounts) {
    test::TempDir dir;
    fs::create_directories(dir / "games/minecraft");
    fs::create_directories(dir / "home");
    // A symlink to a folder counts as found, so the existence check follows links.
    fs::create_directory_symlink(dir / "games/minecraft", dir / "home/.minecraft");
    const LauncherFolders folders = detectLauncherFolders((dir / "home").string());
    EXPECT_TRUE(folders[static_cast<int>(LauncherKind::MinecraftLauncher)].found);
}

// Without --home: $HOME, and the data folder from $XDG_DATA_HOME when it is absolute.
TEST(LauncherFolder, EnvironmentGivesHomeAndDataFolder) {
    test::TempDir dir;
    const fs::path home = dir / "home";
    const fs::path xdg = dir / "xdg";
    fs::create_directories(home / kMinecraft);
    fs::create_directories(home / kPrism);
    fs::create_directories(xdg / "ModrinthApp");

    struct Case {
        const char* label;
        const char* xdgValue;
        fs::path modrinth;
        bool modrinthFound;
        fs::path prism;
        bool prismFound;
    };
    // Only an absolute XDG_DATA_HOME moves the ModrinthApp and PrismLauncher data folders. With
    // it, ModrinthApp is found under xdg, while PrismLauncher now points under xdg, where nothing
    // exists, so home's kPrism folder is ignored. Unset, empty or relative values fall back to
    // home/.local/share.
    const std::vector<Case> cases = {
        {"absolute XDG_DATA_HOME", xdg.c_str(), xdg / "ModrinthApp", true, xdg / "PrismLauncher", false},
        {"no XDG_DATA_HOME", nullptr, home / kModrinth, false, home / kPrism, true},
        {"empty XDG_DATA_HOME", "", home / kModrinth, false, home / kPrism, true},
        {"relative XDG_DATA_HOME is ignored", "xdg", home / kModrinth, false, home / kPrism, true},
    };
    // HOME points at the fake home for every case; the Minecraft folder below it never depends on
    // XDG_DATA_HOME.
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // nullptr and "" are separate cases, an unset variable and one set to an empty string.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        // The empty argument means no home override, so the environment decides.
        const LauncherFolders folders = detectLauncherFolders("");
        EXPECT_EQ(folders[static_cast<int>(LauncherKind::MinecraftLauncher)].path, (home / kMinecraft).string());
        EXPECT_TRUE(folders[static_cast<int>(LauncherKind::MinecraftLauncher)].found);
        EXPECT_EQ(folders[static_cast<int>(LauncherKind::ModrinthApp)].path, c.modrinth.string());
        EXPECT_EQ(folders[static_cast<int>(LauncherKind::ModrinthApp)].found, c.modrinthFound);
        EXPECT_EQ(folders[static_cast<int>(LauncherKind::PrismLauncher)].path, c.prism.string());
        EXPECT_EQ(folders[static_cast<int>(LauncherKind::PrismLauncher)].found, c.prismFound);
    }
}

// Without any home the candidates are relative and never found, even when
// they exist relative to the working directory.
TEST(LauncherFolder, NoHomeFindsNothing) {
    test::TempDir dir;
    fs::create_directories(dir / kMinecraft);
    const fs::path previous = fs::current_path();
    // The working directory moves into dir, where .minecraft exists, to show that a relative
    // candidate is not resolved against it.
    fs::current_path(dir.path());
    ScopedEnv homeEnv("HOME", nullptr);
    ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
    const LauncherFolders folders = detectLauncherFolders("");
    // Restored before the checks, and before TempDir removes the folder the working directory
    // points into.
    fs::current_path(previous);
    // With no HOME the candidate is the bare relative name.
    EXPECT_EQ(folders[static_cast<int>(LauncherKind::MinecraftLauncher)].path, kMinecraft);
    EXPECT_FALSE(folders[static_cast<int>(LauncherKind::MinecraftLauncher)].found);
}

TEST(LauncherFolder, ChosenFolderEntries) {
    test::TempDir dir;
    fs::create_directories(dir / "Games/mc");
    fs::create_directories(dir / "mods");
    fs::create_directories(dir / "back\\slash");
    test::writeFile(dir / "file.jar", "x");
    const std::string root = dir.path().string();

    struct Case {
        const char* label;
        std::string path;
        bool found;
    };
    // folderEntry keeps the path exactly as given. found is true only for absolute paths naming an
    // existing folder: relative paths, a file, a backslash used as a separator and a name with an
    // embedded NUL are all not found. The explicit length 12 keeps the NUL and the "/x" after it
    // in the string.
    const std::vector<Case> cases = {
        {"existing folder", root + "/Games/mc", true},
        {"trailing slash kept", root + "/Games/mc/", true},
        {"backslash is part of the name", root + "/back\\slash", true},
        {"backslash not a separator", root + "\\Games", false},
        {"missing folder", root + "/Games/nope", false},
        {"a file", root + "/file.jar", false},
        {"relative, existing from the working directory", "mods", false},
        {"dot relative", "./mods", false},
        {"empty", "", false},
        {"NUL inside the name", root + std::string("/Games/mc\0/x", 12), false},
    };
    const fs::path previous = fs::current_path();
    // Makes "mods" exist relative to the working directory, so the relative cases fail for being
    // relative, not for being missing.
    fs::current_path(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LauncherFolder entry = folderEntry(LauncherKind::PrismLauncher, c.path);
        EXPECT_EQ(entry.kind, LauncherKind::PrismLauncher);
        EXPECT_EQ(entry.path, c.path);
        EXPECT_EQ(entry.found, c.found);
    }
    fs::current_path(previous);
}

TEST(LauncherFolder, JoinPathRules) {
    struct Case {
        std::string base;
        std::vector<std::string> parts;
        std::string expected;
    };
    // joinPath puts a single '/' between pieces and does not double an existing trailing slash. It
    // drops an empty base, restarts at an absolute part and leaves backslashes alone, so a base
    // with backslashes just gets "/mods" appended.
    const std::vector<Case> cases = {
        {"/home/p", {".minecraft"}, "/home/p/.minecraft"},
        {"/home/p", {"halcyon", "mods"}, "/home/p/halcyon/mods"},
        {"/home/p/", {"mods"}, "/home/p/mods"},
        {"/", {"mods"}, "/mods"},
        {"", {"HALCYON-1.0.3.mrpack"}, "HALCYON-1.0.3.mrpack"},
        {"/home/p", {}, "/home/p"},
        {"/home/p", {"/media/usb", "mods"}, "/media/usb/mods"},
        {"relative", {"a"}, "relative/a"},
        {"C:\\Games", {"mods"}, "C:\\Games/mods"},
        {"/home/p", {"a\\b"}, "/home/p/a\\b"},
        {"/home/p", {"\xc3\xbc"}, "/home/p/\xc3\xbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(joinPath(c.base, c.parts), c.expected);
    }
}

}  // namespace
}  // namespace halcyon
