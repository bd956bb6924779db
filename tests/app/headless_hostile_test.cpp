// The real program (test variant) against hostile release lists and odd
// folders: nothing is written outside the chosen folder, nothing a player owns
// is overwritten or weakened, outside text never reaches the terminal raw,
// and two installs at once both end well.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <thread>

#include "support/fabric_meta.h"
#include "support/release_lists.h"
#include "support/servers.h"
#include "support/test_support.h"

namespace halcyon::test {
namespace {
namespace fs = std::filesystem;

// Runs the test-host installer against release lists carrying hostile values and against odd or
// shared folders. It then checks the process output and the exact state of the files around the
// target. A fixture starts a FabricMeta server on a fixed port before each test. snapshot records
// every entry under a root, so a test can compare before and after and catch any write, including
// one outside the chosen folder. temporaryFiles finds leftover staging files. install can run the
// program from a given working folder, so relative --folder values can be tried. Tests loop over
// the five destinations in kDestinations.
const std::string kJar = "halcyon-1.0.3.jar";
const std::vector<std::string> kDestinations = {"folder", "modrinth", "curseforge", "minecraft", "prism"};

// Every entry under root (links not followed) with its content, "/" for a
// folder and "-> target" for a link.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    // recursive_directory_iterator doesn't follow directory links by default. A link is recorded
    // by its target text, and what lies behind it is never read.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        if (it->is_symlink()) {
            out[name] = "-> " + fs::read_symlink(it->path()).string();
        } else {
            out[name] = it->is_directory() ? "/" : readFile(it->path());
        }
    }
    return out;
}

std::vector<std::string> temporaryFiles(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string name = item.path().filename().string();
        // The search covers the whole tree and catches both the installer's .halcyon-tmp suffix
        // and a file named exactly .tmp.
        if (name.ends_with(".halcyon-tmp") || name == ".tmp") found.push_back(item.path().string());
    }
    return found;
}

// fs::status follows links, so for a link this reports the file it points to. The mask keeps only
// the permission bits.
fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

class HeadlessHostile : public testing::Test {
protected:
    void SetUp() override {
        FabricMetaOptions options;
        options.port = HALCYON_TEST_META_PORT;
        meta = std::make_unique<FabricMeta>(options);
        // An ASSERT failure in SetUp ends the test before its body runs.
        ASSERT_TRUE(meta->running());
    }

    // A chosen folder prepared as each destination expects it.
    static void prepare(const std::string& destination, const fs::path& folder) {
        fs::create_directories(folder);
        // The minecraft destination gets a launcher_profiles.json with no profiles. The other
        // destinations just get an empty folder.
        if (destination == "minecraft") writeFile(folder / "launcher_profiles.json", "{\"profiles\":{}}");
    }

    static ProcessResult install(const std::string& listUrl, const std::string& destination,
                                 const std::string& folder, const std::string& workingFolder = "") {
        std::vector<std::string> argv = {testHostInstallerPath(), "--manifest-url", listUrl, "--install-to",
                                         destination, "--folder", folder};
        if (workingFolder.empty()) return runProcess(argv, std::chrono::seconds(120));
        // sh -c takes the next argument as $0 and the rest as $@. The shell changes into
        // workingFolder, then replaces itself with the installer. The quotes keep paths containing
        // spaces as single arguments, and a relative --folder then resolves against workingFolder.
        std::vector<std::string> shell = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", workingFolder};
        shell.insert(shell.end(), argv.begin(), argv.end());
        return runProcess(shell, std::chrono::seconds(120));
    }

    std::unique_ptr<FabricMeta> meta;
};

// ---- Hostile release entries ------------------------------------------------

struct HostileCase {
    // label names the case in the trace; key is the entry field that gets overwritten with value.
    const char* label;
    std::string key;
    std::string value;
};

// Each entry is refused when the list is read, so no destination writes
// anything, inside the chosen folder or beside it.
TEST_F(HeadlessHostile, HostileEntriesChangeNothingAnywhere) {
    // The NUL case needs its explicit length of 14 (nine characters, the NUL, then four more), or
    // the string would end at the NUL.
    const std::vector<HostileCase> cases = {
        {"version climbing out of Downloads", "version", "1/../../../x"},
        {"version as a parent folder", "version", ".."},
        {"version with a terminal escape", "version", "1.0\x1b]0;owned\x07"},
        {"minecraft steering the Fabric request", "minecraft", "1.21.5/../../x"},
        {"loader with a backslash", "loader", "fabric\\..\\x"},
        {"profile id with a slash", "profileId", "halcyon-default/../x"},
        {"file name cut short by a NUL", "fileName", std::string("notes.txt\0.jar", 14)},
        {"file name with a line feed", "fileName", "halcyon\n.jar"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        ListServer server([&](const std::string& base) {
            JsonEntry entry = sampleEntry(base);
            // Every request gets the sample entry with just this one field replaced.
            entry[c.key] = c.value;
            return releaseListText({entry});
        });
        ASSERT_TRUE(server.running());
        for (const std::string& destination : kDestinations) {
            SCOPED_TRACE(destination);
            TempDir root;
            // These are decoy files at the root. The climbing values point at names such as x, and
            // a write that escaped the chosen folder would change or add an entry here.
            writeFile(root / "notes.txt", "the player's notes");
            writeFile(root / "x", "a file named x");
            // The chosen folder sits two levels below root, so climbing paths still land inside
            // root, where the snapshot can see them.
            const fs::path chosen = root / "chosen" / "deeper";
            prepare(destination, chosen);
            writeFile(chosen / "notes.txt", "notes beside the mods");
            const auto before = snapshot(root.path());

            const ProcessResult result = install(server.listUrl(), destination, chosen.string());
            EXPECT_EQ(result.exitCode, 1);
            // A refused entry produces no stdout at all, not even the Installing line.
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "No release to install: the list has none\n");
            // Comparing whole snapshots catches any new, removed or changed entry anywhere under
            // root.
            EXPECT_EQ(snapshot(root.path()), before);
        }
    }
}

// Text from the list that ends up in a message (a loader requirement no
// Fabric version meets) is printed with its control characters replaced.
TEST_F(HeadlessHostile, OutsideTextNeverReachesTheTerminalRaw) {
    ListServer server([](const std::string& base) {
        JsonEntry entry = sampleEntry(base);
        // The requirement embeds ESC and BEL sequences, which would clear the screen and set the
        // window title if printed as they are.
        entry["requirements"]["fabricLoader"] = ">=9.9\x1b[2J\x1b]0;owned\x07";
        return releaseListText({entry});
    });
    ASSERT_TRUE(server.running());
    TempDir root;
    const ProcessResult result = install(server.listUrl(), "modrinth", root.path().string());
    EXPECT_EQ(result.exitCode, 1);
    // Each control byte becomes the same three-byte sequence, while the printable text around it
    // stays. The message still shows the requirement.
    EXPECT_EQ(result.err,
              "Failed: Fabric has no loader version that matches >=9.9\xEF\xBF\xBD[2J\xEF\xBF\xBD]0;owned\xEF\xBF\xBD.\n");
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
}

// ---- Files the player owns ----------------------------------------------------

TEST_F(HeadlessHostile, PrivateProfileListStaysPrivateAndLinkedOneStaysALink) {
    ListServer server([](const std::string&) { return std::string(); });
    ASSERT_TRUE(server.running());
    TempDir root;
    const fs::path minecraft = root / ".minecraft";
    writeFile(minecraft / "launcher_profiles.json", "{\"profiles\":{},\"authenticationDatabase\":{\"t\":\"secret\"}}");
    // The file is owner-only and holds an authentication entry. The install must keep its mode and
    // give the backup the same mode.
    fs::permissions(minecraft / "launcher_profiles.json", fs::perms(0600));

    ProcessResult result = install(server.listUrl(), "minecraft", minecraft.string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(permissionsOf(minecraft / "launcher_profiles.json"), fs::perms(0600));
    EXPECT_EQ(permissionsOf(minecraft / "launcher_profiles.json.halcyon-backup"), fs::perms(0600));

    // Kept by a dotfile manager: the link stays, its file gets the entry.
    const fs::path kept = root / "dotfiles" / "launcher_profiles.json";
    fs::create_directories(kept.parent_path());
    fs::rename(minecraft / "launcher_profiles.json", kept);
    // The real file moves under dotfiles and a relative link takes its place. The new content
    // holds a player profile that the next install must keep.
    fs::create_symlink("../dotfiles/launcher_profiles.json", minecraft / "launcher_profiles.json");
    writeFile(kept, "{\"profiles\":{\"mine\":{\"name\":\"Mine\"}}}");
    result = install(server.listUrl(), "minecraft", minecraft.string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(minecraft / "launcher_profiles.json"));
    // The entry is written into the link's target, next to the existing profile.
    EXPECT_NE(readFile(kept).find("\"halcyon\""), std::string::npos);
    EXPECT_NE(readFile(kept).find("\"mine\""), std::string::npos);
    // The target's 0600 mode survives the rewrite through the link.
    EXPECT_EQ(permissionsOf(kept), fs::perms(0600));
    // No temporary file is left anywhere under root, neither beside the link nor beside its
    // target.
    EXPECT_TRUE(temporaryFiles(root.path()).empty());
}

// A profile list nested deep enough to exhaust the stack of a recursive
// writer: the install ends with the list's usual sentence, the file as it was.
TEST_F(HeadlessHostile, DeeplyNestedLauncherFilesAreLeftAsTheyWere) {
    ListServer server([](const std::string&) { return std::string(); });
    ASSERT_TRUE(server.running());
    // The x profile holds arrays nested 60000 deep. The text closes every bracket it opens, so
    // only its depth is unusual.
    const std::string deep = "{\"profiles\":{\"x\":" + std::string(60000, '[') + std::string(60000, ']') + "}}";

    TempDir root;
    const fs::path minecraft = root / ".minecraft";
    writeFile(minecraft / "launcher_profiles.json", deep);
    ProcessResult result = install(server.listUrl(), "minecraft", minecraft.string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Failed: launcher_profiles.json could not be read. It was left as it was.\n");
    EXPECT_EQ(readFile(minecraft / "launcher_profiles.json"), deep);

    const fs::path prism = root / "PrismLauncher";
    // The instance folder already holds instance.cfg, so the install goes on to read its
    // mmc-pack.json.
    writeFile(prism / "instances" / "HALCYON" / "instance.cfg", "[General]\n");
    writeFile(prism / "instances" / "HALCYON" / "mmc-pack.json", deep);
    result = install(server.listUrl(), "prism", prism.string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Failed: the instance's mmc-pack.json could not be read.\n");
    EXPECT_EQ(readFile(prism / "instances" / "HALCYON" / "mmc-pack.json"), deep);
}

// ---- Folders given on the command line ------------------------------------------

TEST_F(HeadlessHostile, RelativeFolderBecomesAbsoluteBeforeUse) {
    ListServer server([](const std::string&) { return std::string(); });
    ASSERT_TRUE(server.running());
    TempDir root;
    writeFile(root / ".minecraft" / "launcher_profiles.json", "{\"profiles\":{}}");
    // The run starts from root with --folder ./.minecraft/, a relative path with a trailing slash.
    const ProcessResult result = install(server.listUrl(), "minecraft", "./.minecraft/", root.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The command line's own text is what the player sees.
    EXPECT_TRUE(result.out.starts_with("Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into ./.minecraft/\n"));
    const auto profiles = nlohmann::json::parse(readFile(root / ".minecraft" / "launcher_profiles.json"));
    // The stored profile holds the absolute game folder, not a path relative to where the
    // installer ran.
    EXPECT_EQ(profiles["profiles"]["halcyon"]["gameDir"], (root / ".minecraft" / "halcyon").string());
    EXPECT_TRUE(fs::is_regular_file(root / ".minecraft" / "halcyon" / "mods" / kJar));

    // A pack saved into a relative folder is reported where it really is.
    const ProcessResult pack = install(server.listUrl(), "modrinth", "packs", root.path().string());
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    EXPECT_NE(pack.out.find("Profile package: " + (root / "packs" / "HALCYON-1.0.3.mrpack").string() + "\n"),
              std::string::npos)
        << pack.out;
}

TEST_F(HeadlessHostile, FolderThatIsNotUtf8IsRefused) {
    TempDir root;
    // A lone 0xE4 byte followed by an ASCII letter is not valid UTF-8.
    const std::string folder = root.path().string() + "/G\xE4ste";
    const ProcessResult result = install("http://127.0.0.1:9/v1/downloads.json", "minecraft", folder);
    // The exit code is 2 here, not the 1 of a failed install, and nothing is printed on stdout.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "--folder expects a path written in UTF-8\n");
    // root stays empty, so the refused folder was not created.
    EXPECT_TRUE(fs::is_empty(root.path()));
}

// ---- Two installs at once -------------------------------------------------------

// Both runs end well (the second finds or updates what the first made), the
// files are whole, and no run leaves a temporary file or staging folder.
TEST_F(HeadlessHostile, TwoInstallsAtOnceBothEndWell) {
    ListServer server([](const std::string&) { return std::string(); });
    ASSERT_TRUE(server.running());
    const std::string jar = readFile(sampleJarPath());
    for (const std::string& destination : kDestinations) {
        // Five destinations with three rounds each give fifteen pairs of runs at once, each pair
        // in a fresh root.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(destination + " round " + std::to_string(round));
            TempDir root;
            const fs::path folder = root / "target";
            prepare(destination, folder);
            ProcessResult results[2];
            // One run starts on a separate thread while the other runs on this one, so both
            // processes work on the same folder at the same time. join waits for the thread's
            // result before the checks.
            std::thread other([&] { results[1] = install(server.listUrl(), destination, folder.string()); });
            results[0] = install(server.listUrl(), destination, folder.string());
            other.join();
            for (const ProcessResult& result : results) {
                EXPECT_EQ(result.exitCode, 0) << result.err;
                EXPECT_EQ(result.err, "");
            }
            // The search covers all of root, so staging left beside the target counts as well.
            EXPECT_EQ(temporaryFiles(root.path()), std::vector<std::string>{});
            if (destination == "folder") {
                EXPECT_TRUE(readFile(folder / kJar) == jar);
            }
            if (destination == "minecraft") {
                EXPECT_TRUE(readFile(folder / "halcyon" / "mods" / kJar) == jar);
                const auto profiles = nlohmann::json::parse(readFile(folder / "launcher_profiles.json"), nullptr, false);
                EXPECT_TRUE(profiles["profiles"]["halcyon"].is_object());
            }
            if (destination == "prism") {
                const fs::path instance = folder / "instances" / "HALCYON";
                EXPECT_TRUE(readFile(instance / "minecraft" / "mods" / kJar) == jar);
                EXPECT_TRUE(nlohmann::json::parse(readFile(instance / "mmc-pack.json"), nullptr, false).is_object());
                // The instances snapshot holds the HALCYON folder itself plus everything inside
                // it, one more entry than the instance snapshot. A second instance or a staging
                // folder beside it would break the equality.
                EXPECT_EQ(snapshot(folder / "instances").size(), snapshot(instance).size() + 1);
            }
        }
    }
}

}  // namespace
}  // namespace halcyon::test
