/*
 * Checks how buildInstallPlan lays out an install for each launcher kind: the ordered step kinds,
 * labels, details and weights, and their total. Each expected plan is the three shared steps from
 * commonSteps, joined by plus to the steps for that kind. Paths on both sides go through
 * test::systemPath, so one set of expectations serves each platform. Separate tests cover the
 * modpack file path and the shortened checksum text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/build_settings.h"
#include "install/install_plan.h"
#include "support/test_support.h"

namespace halcyon {
namespace {

// kShort is "SHA-256 ", then the first 16 characters of kSha, then a UTF-8 ellipsis.
const std::string kSha = "65214215505694301d8ab0c1da9e8f1d0ed5ee8bd0a099733ba14f5770a46896";
const std::string kShort = "SHA-256 6521421550569430\xe2\x80\xa6";
// The ">=0.16.5" requirement is written as "0.16.5 or newer" in step texts.
const std::string kSummary = "Minecraft 1.21.11 with Fabric Loader 0.16.5 or newer";

// fileName stays "halcyon-1.0.3.jar" whatever version is passed, so the download detail in
// commonSteps(version) never changes.
Release release(std::string version = "1.0.3", std::string requirement = ">=0.16.5") {
    Release r;
    r.profileId = "halcyon-default";
    r.channel = "stable";
    r.minecraft = "1.21.11";
    r.loader = "fabric";
    r.version = std::move(version);
    r.fileName = "halcyon-1.0.3.jar";
    r.sizeBytes = 21044144;
    r.sha256 = kSha;
    r.sequence = 1;
    r.loaderRequirement = std::move(requirement);
    return r;
}

// Sets a fixed downloads folder, which is where the package steps of CurseForge and the Modrinth
// App place their file.
InstallDestination destination(LauncherKind kind, const std::string& path, bool createInstallation = true,
                               bool ownGameFolder = true) {
    InstallDestination d;
    d.kind = kind;
    d.path = test::systemPath(path);
    d.createInstallation = createInstallation;
    d.ownGameFolder = ownGameFolder;
    d.downloadsFolder = test::systemPath("/home/p/Downloads");
    return d;
}

struct Row {
    StepKind kind;
    std::string label;
    std::string detail;
    double weight;
};

std::string listLabel() { return std::string(settings::releaseHost) + "/v1/downloads.json"; }

// Every plan starts with these three steps, weighing 0.8 + 2.6 + 0.7 = 4.1.
std::vector<Row> commonSteps(const std::string& version = "1.0.3") {
    return {{StepKind::ReadReleaseList, "Read the release list", listLabel(), 0.8},
            {StepKind::DownloadFile, "Download HALCYON " + version, "halcyon-1.0.3.jar", 2.6},
            {StepKind::VerifyFile, "Check the file", kShort, 0.7}};
}

// Takes rows by value and returns the extended copy, so the vector from commonSteps can be passed
// in directly.
std::vector<Row> plus(std::vector<Row> rows, const std::vector<Row>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

struct PlanCase {
    const char* label;
    Release release;
    InstallDestination destination;
    std::vector<Row> rows;
    double total;
};

// Makes gtest print a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.label; }

class Plans : public testing::TestWithParam<PlanCase> {};

TEST_P(Plans, LayOutEveryStep) {
    const PlanCase& c = GetParam();
    const std::vector<InstallStep> plan = buildInstallPlan(c.release, c.destination, settings::releaseHost);
    ASSERT_EQ(plan.size(), c.rows.size());
    double total = 0.0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan[i].kind, c.rows[i].kind);
        EXPECT_EQ(plan[i].label, c.rows[i].label);
        EXPECT_EQ(plan[i].detail, test::systemPath(c.rows[i].detail));
        EXPECT_DOUBLE_EQ(plan[i].weight, c.rows[i].weight);
        // Only the download step reports byte counts, and every step in a new plan starts Pending.
        EXPECT_EQ(plan[i].showsBytes, plan[i].kind == StepKind::DownloadFile);
        EXPECT_EQ(plan[i].state, StepState::Pending);
        total += plan[i].weight;
    }
    // Compared with a tolerance because the weights are summed in floating point.
    EXPECT_NEAR(total, c.total, 1e-9);
}

// Totals: 4.1 + 1.4 + 0.6 + 0.6 = 6.7 with a launcher installation entry. Without it, or for the
// two-step package and instance kinds, it is 6.1. A plain folder adds only the 0.6 copy step,
// giving 4.7. With ownGameFolder, mods go under <path>/halcyon/mods; otherwise they go under
// <path>/mods.
INSTANTIATE_TEST_SUITE_P(
    Plan, Plans,
    testing::Values(
        PlanCase{"minecraft_own_game_folder", release(),
                 destination(LauncherKind::MinecraftLauncher, "/home/p/.minecraft"),
                 plus(commonSteps(),
                      {{StepKind::SetUpLoader, "Set up Fabric Loader", "0.16.5 or newer for Minecraft 1.21.11", 1.4},
                       {StepKind::AddToModsFolder, "Add HALCYON to the mods folder", "/home/p/.minecraft/halcyon/mods",
                        0.6},
                       {StepKind::CreateInstallation, "Create the HALCYON installation", "Minecraft Launcher", 0.6}}),
                 6.7},
        PlanCase{"minecraft_shared_game_folder", release(),
                 destination(LauncherKind::MinecraftLauncher, "/home/p/.minecraft", true, false),
                 plus(commonSteps(),
                      {{StepKind::SetUpLoader, "Set up Fabric Loader", "0.16.5 or newer for Minecraft 1.21.11", 1.4},
                       {StepKind::AddToModsFolder, "Add HALCYON to the mods folder", "/home/p/.minecraft/mods", 0.6},
                       {StepKind::CreateInstallation, "Create the HALCYON installation", "Minecraft Launcher", 0.6}}),
                 6.7},
        // Without an installation entry ownGameFolder has no say.
        PlanCase{"minecraft_without_installation", release(),
                 destination(LauncherKind::MinecraftLauncher, "/home/p/.minecraft", false, true),
                 plus(commonSteps(),
                      {{StepKind::SetUpLoader, "Set up Fabric Loader", "0.16.5 or newer for Minecraft 1.21.11", 1.4},
                       {StepKind::AddToModsFolder, "Add HALCYON to the mods folder", "/home/p/.minecraft/mods", 0.6}}),
                 6.1},
        PlanCase{"curseforge", release(), destination(LauncherKind::CurseForge, "/home/p/curseforge/minecraft"),
                 plus(commonSteps(),
                      {{StepKind::PreparePackage, "Prepare the HALCYON profile",
                        "/home/p/Downloads/HALCYON-1.0.3-curseforge.zip", 1.4},
                       {StepKind::OpenPackage, "Show it for import in CurseForge", kSummary, 0.6}}),
                 6.1},
        PlanCase{"modrinth", release(), destination(LauncherKind::ModrinthApp, "/home/p/.local/share/ModrinthApp"),
                 plus(commonSteps(),
                      {{StepKind::PreparePackage, "Prepare the HALCYON profile",
                        "/home/p/Downloads/HALCYON-1.0.3.mrpack", 1.4},
                       {StepKind::OpenPackage, "Open it in the Modrinth App", kSummary, 0.6}}),
                 6.1},
        PlanCase{"prism", release(), destination(LauncherKind::PrismLauncher, "/home/p/.local/share/PrismLauncher"),
                 plus(commonSteps(),
                      {{StepKind::CreateInstance, "Create the HALCYON instance in Prism Launcher", kSummary, 1.4},
                       {StepKind::AddToModsFolder, "Add HALCYON to the instance",
                        "/home/p/.local/share/PrismLauncher/instances/HALCYON/minecraft/mods", 0.6}}),
                 6.1},
        PlanCase{"built_in_like_into_another_folder", release(),
                 destination(LauncherKind::OtherFolder, "/media/usb/Minecraft mods"),
                 plus(commonSteps(),
                      {{StepKind::CopyToFolder, "Copy HALCYON into the folder", "/media/usb/Minecraft mods", 0.6}}),
                 4.7},
        PlanCase{"build_suffix_dropped", release("1.0.3+build.7"),
                 destination(LauncherKind::ModrinthApp, "/home/p/.local/share/ModrinthApp"),
                 plus(commonSteps("1.0.3"),
                      {{StepKind::PreparePackage, "Prepare the HALCYON profile",
                        "/home/p/Downloads/HALCYON-1.0.3.mrpack", 1.4},
                       {StepKind::OpenPackage, "Open it in the Modrinth App", kSummary, 0.6}}),
                 6.1},
        // No loader requirement: no dangling space in the texts.
        PlanCase{"no_loader_requirement", release("1.0.3", ""),
                 destination(LauncherKind::MinecraftLauncher, "/home/p/.minecraft", false),
                 plus(commonSteps(), {{StepKind::SetUpLoader, "Set up Fabric Loader", "for Minecraft 1.21.11", 1.4},
                                      {StepKind::AddToModsFolder, "Add HALCYON to the mods folder",
                                       "/home/p/.minecraft/mods", 0.6}}),
                 6.1},
        PlanCase{"no_loader_requirement_summary", release("1.0.3", ""),
                 destination(LauncherKind::PrismLauncher, "/p"),
                 plus(commonSteps(), {{StepKind::CreateInstance, "Create the HALCYON instance in Prism Launcher",
                                       "Minecraft 1.21.11 with Fabric Loader", 1.4},
                                      {StepKind::AddToModsFolder, "Add HALCYON to the instance",
                                       "/p/instances/HALCYON/minecraft/mods", 0.6}}),
                 6.1}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.label); });

// A trailing slash on the downloads folder gives no doubled separator. "+build.7" is dropped but
// "-beta.1" is kept. Any kind other than the Modrinth App gets the CurseForge zip name. An empty
// downloads folder leaves just the file name.
TEST(Plan, ModpackFileNames) {
    struct Case {
        LauncherKind kind;
        std::string version;
        std::string downloads;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {LauncherKind::ModrinthApp, "1.0.3", "/home/p/Downloads", "/home/p/Downloads/HALCYON-1.0.3.mrpack"},
        {LauncherKind::ModrinthApp, "1.0.3+build.7", "/home/p/Downloads/", "/home/p/Downloads/HALCYON-1.0.3.mrpack"},
        {LauncherKind::CurseForge, "2.0.0-beta.1", "/d", "/d/HALCYON-2.0.0-beta.1-curseforge.zip"},
        {LauncherKind::OtherFolder, "1.0.3", "/d", "/d/HALCYON-1.0.3-curseforge.zip"},
        {LauncherKind::ModrinthApp, "1.0.3", "", "HALCYON-1.0.3.mrpack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        InstallDestination d = destination(c.kind, "/unused");
        d.downloadsFolder = test::systemPath(c.downloads);
        EXPECT_EQ(modpackPath(d, release(c.version)), test::systemPath(c.expected));
    }
}

TEST(Plan, ShortChecksumIsSixteenDigitsAndAnEllipsis) {
    EXPECT_EQ(shortChecksum(kSha), kShort);
    // A digest shorter than 16 characters is kept whole and still gets the ellipsis.
    EXPECT_EQ(shortChecksum("abc"), "SHA-256 abc\xe2\x80\xa6");
    EXPECT_EQ(releaseListLabel(settings::releaseHost), listLabel());
}

}  // namespace
}  // namespace halcyon
