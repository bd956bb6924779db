// The real program (test variant) installing into the Minecraft Launcher,
// Prism Launcher and the two modpack destinations, against the loopback
// release server and the Fabric meta stand-in on the variant's fixed port.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <thread>

#include "support/fabric_meta.h"
#include "support/pack_manifests.h"
#include "support/servers.h"
#include "support/test_support.h"

// Declared for posix_spawn, which receives it so the spawned process keeps the test's environment.
extern char** environ;

namespace halcyon::test {
namespace {
namespace fs = std::filesystem;

// The release file name, loader version id and metadata path the installer is expected to use;
// kProfilePath is where the FabricMeta server answers the loader profile that the installer stores
// under versions.
const std::string kJar = "halcyon-1.0.3.jar";
const std::string kProfileId = "fabric-loader-0.16.14-1.21.11";
const std::string kProfilePath = "/v2/versions/loader/1.21.11/0.16.14/profile/json";

// The first line every install prints to stdout, before any step, including when it refuses.
std::string installingLine(const std::string& folder) {
    return "Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into " + folder + "\n";
}

// Each finished step is printed as two spaces, "done: " and its label, so the output of a failing
// install shows exactly how far it got.
std::string doneLines(const std::vector<std::string>& labels) {
    std::string out;
    for (const std::string& label : labels) out += "  done: " + label + "\n";
    return out;
}

// The steps every destination runs before its own; cases that fail right after them expect only
// these lines.
const std::vector<std::string> kFirstSteps = {"Read the release list", "Download HALCYON 1.0.3", "Check the file"};

std::vector<std::string> steps(std::vector<std::string> more) {
    // Returns kFirstSteps followed by the destination's own labels, in the order given.
    std::vector<std::string> all = kFirstSteps;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Every file and folder under root with its content ("/" for folders).
std::map<std::string, std::string> tree(const fs::path& root) {
    // A std::map keeps paths sorted, so names() and whole-tree comparisons always come out in one
    // order, with "halcyon" before "halcyon/mods".
    std::map<std::string, std::string> out;
    std::error_code error;
    // Any error ends the walk without throwing; a root that does not exist gives an empty map.
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string name = fs::relative(it->path(), root).string();
        // Folders map to "/", so comparing two trees checks both the layout and every file's
        // bytes.
        out[name] = it->is_directory() ? "/" : readFile(it->path());
    }
    return out;
}

std::vector<std::string> names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> out;
    for (const auto& [name, content] : files) out.push_back(name);
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Each new search starts after the inserted text, so a replacement that itself contains from
    // is not replaced again, as when %GAMEDIR% becomes a path.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A process whose program is named minecraft-launcher, as the real one is.
class FakeLauncher {
public:
    // Starts /bin/sleep through a symlink called minecraft-launcher inside folder, so a process
    // with that program name runs for 120 seconds.
    explicit FakeLauncher(const fs::path& folder) {
        const fs::path program = folder / "minecraft-launcher";
        // canonical resolves /bin/sleep to the real file, so the new link points straight at it.
        fs::create_symlink(fs::canonical("/bin/sleep"), program);
        std::string path = program.string();
        std::string seconds = "120";
        char* argv[] = {path.data(), seconds.data(), nullptr};
        // A failed spawn leaves pid at -1, which started() reports and the destructor skips.
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid = -1;
        // Until its arguments show in /proc it cannot be recognised.
        for (int i = 0; pid > 0 && i < 500 && readFile("/proc/" + std::to_string(pid) + "/cmdline").empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~FakeLauncher() {
        if (pid > 0) {
            // SIGKILL and then waitpid, so the child is gone and reaped before the temp folder
            // holding its link is removed, as the tests declare that folder first.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    bool started() const { return pid > 0; }

private:
    pid_t pid = -1;
};

// Each test gets a fresh release server, two temp folders and a FabricMeta server. work holds the
// files written for the servers and scripts, and home holds the destination folders that some
// tests build.
class HeadlessDestinations : public testing::Test {
protected:
    // Starts the stand-in on the variant's port with an optional list or profile.
    void startMeta(const std::string& list = "", const std::string& profile = "") {
        FabricMetaOptions options;
        // The port comes from the build: it is the fixed port on which the test variant of the
        // installer asks for the loader metadata.
        options.port = HALCYON_TEST_META_PORT;
        // An empty list or profile leaves the server's default answer; otherwise the text is
        // written under work and its path is handed to the server.
        if (!list.empty()) {
            writeFile(work / "list.json", list);
            options.list = (work / "list.json").string();
        }
        if (!profile.empty()) {
            writeFile(work / "profile.json", profile);
            options.profile = (work / "profile.json").string();
        }
        // The old server is destroyed first, so it is gone before the new one starts on the same
        // port.
        meta.reset();
        meta = std::make_unique<FabricMeta>(options);
        // A fatal assertion here returns only from startMeta; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(meta->running());
    }

    void SetUp() override {
        ASSERT_TRUE(releases.running());
        startMeta();
    }

    ProcessResult install(const std::string& destination, const fs::path& folder,
                          std::vector<std::string> extra = {}) {
        // Runs the test host installer against the release server's list, with the destination and
        // folder given as on a real command line. Any extra options follow them, and the run gets
        // 120 seconds.
        std::vector<std::string> argv = {testHostInstallerPath(), "--manifest-url", releases.url("/v1/downloads.json"),
                                         "--install-to", destination, "--folder", folder.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return runProcess(argv, std::chrono::seconds(120));
    }

    // Compared with == inside EXPECT_TRUE, so a mismatch does not print the bytes of two jar
    // files.
    std::string sampleJar() const { return readFile(sampleJarPath()); }

    ReleaseServer releases;
    TempDir work;
    TempDir home;
    std::unique_ptr<FabricMeta> meta;
};

// ---- Minecraft Launcher --------------------------------------------------

// The launcher's own layout: 4-space indent, no final newline.
const std::string kProfiles = R"({
    "profiles": {
        "7f3a": {
            "created": "2024-11-02T18:00:00.000Z",
            "icon": "Furnace",
            "lastUsed": "2025-02-01T09:30:00.000Z",
            "lastVersionId": "latest-release",
            "name": "",
            "type": "latest-release"
        },
        "c01d": {
            "name": "Créatif 1.20.1",
            "type": "custom",
            "lastVersionId": "1.20.1",
            "javaArgs": "-Xmx4G -XX:+UseG1GC"
        }
    },
    "settings": {
        "enableAdvanced": true,
        "locale": "fr-fr"
    },
    "version": 3
})";

// After the first install, with %GAMEDIR%, %CREATED% and %ICON% filled in.
const std::string kProfilesAfter = R"({
  "profiles": {
    "7f3a": {
      "created": "2024-11-02T18:00:00.000Z",
      "icon": "Furnace",
      "lastUsed": "2025-02-01T09:30:00.000Z",
      "lastVersionId": "latest-release",
      "name": "",
      "type": "latest-release"
    },
    "c01d": {
      "name": "Créatif 1.20.1",
      "type": "custom",
      "lastVersionId": "1.20.1",
      "javaArgs": "-Xmx4G -XX:+UseG1GC"
    },
    "halcyon": {
      "created": "%CREATED%",
      "icon": "%ICON%",
      "lastUsed": "%CREATED%",
      "lastVersionId": "fabric-loader-0.16.14-1.21.11",
      "name": "HALCYON",
      "type": "custom",
      "gameDir": "%GAMEDIR%"
    }
  },
  "settings": {
    "enableAdvanced": true,
    "locale": "fr-fr"
  },
  "version": 3
}
)";

// The fields of the halcyon entry that differ between runs, read back so the expected text can be
// built around them.
struct HalcyonEntry {
    std::string created;
    std::string lastUsed;
    std::string icon;
};

HalcyonEntry entryIn(const std::string& text) {
    // Parsing with exceptions off gives a discarded value for bad text. The entry then stays
    // empty, and the comparisons that follow fail instead of throwing.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    HalcyonEntry entry;
    if (document.is_object() && document["profiles"].is_object() && document["profiles"]["halcyon"].is_object()) {
        const auto& halcyon = document["profiles"]["halcyon"];
        entry.created = halcyon.value("created", "");
        entry.lastUsed = halcyon.value("lastUsed", "");
        entry.icon = halcyon.value("icon", "");
    }
    return entry;
}

// Fills kProfilesAfter for one run; lastUsed takes created's value too, since both are the same
// after a first install.
std::string expectedProfiles(const fs::path& minecraft, const HalcyonEntry& entry) {
    return replaced(replaced(replaced(kProfilesAfter, "%GAMEDIR%", (minecraft / "halcyon").string()), "%CREATED%",
                             entry.created),
                    "%ICON%", entry.icon);
}

const std::vector<std::string> kMinecraftSteps =
    steps({"Set up Fabric Loader", "Add HALCYON to the mods folder", "Create the HALCYON installation"});

TEST_F(HeadlessDestinations, MinecraftLauncherKeepsOtherInstallationsAndSettings) {
    const fs::path minecraft = home / ".minecraft";
    // The file is written in the launcher's 4-space layout. The expected result is 2-space
    // indented with a final newline, keeps the existing entries and settings in their order, and
    // adds halcyon last.
    writeFile(minecraft / "launcher_profiles.json", kProfiles);
    // An existing version folder must survive the install untouched.
    writeFile(minecraft / "versions" / "1.20.1" / "1.20.1.json", "{}");

    const ProcessResult result = install("minecraft", minecraft);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, installingLine(minecraft.string()) + doneLines(kMinecraftSteps) + "Installed.\n");

    const std::string written = readFile(minecraft / "launcher_profiles.json");
    const HalcyonEntry entry = entryIn(written);
    EXPECT_TRUE(entry.icon.starts_with("data:image/png;base64,iVBORw0KGgo")) << entry.icon.substr(0, 40);
    // 24 characters, the same length as the created values already in kProfiles.
    EXPECT_EQ(entry.created.size(), 24u) << entry.created;
    EXPECT_EQ(written, expectedProfiles(minecraft, entry));
    // The backup holds the file exactly as it was before this install.
    EXPECT_EQ(readFile(minecraft / "launcher_profiles.json.halcyon-backup"), kProfiles);
    const FabricMetaRequests requests = meta->requests();
    // The list and the profile are each asked for once per install.
    EXPECT_EQ(requests.list, 1);
    EXPECT_EQ(requests.profile, 1);
    // The stand-in's body byte for byte, not a re-serialised copy.
    EXPECT_EQ(readFile(minecraft / "versions" / kProfileId / (kProfileId + ".json")), meta->get(kProfilePath));
    EXPECT_TRUE(readFile(minecraft / "halcyon" / "mods" / kJar) == sampleJar());
    // The whole tree: the jar goes into the halcyon game folder, and nothing else is added at the
    // top level.
    EXPECT_EQ(names(tree(minecraft)),
              (std::vector<std::string>{"halcyon", "halcyon/mods", "halcyon/mods/" + kJar, "launcher_profiles.json",
                                        "launcher_profiles.json.halcyon-backup", "versions", "versions/1.20.1",
                                        "versions/1.20.1/1.20.1.json", "versions/" + kProfileId,
                                        "versions/" + kProfileId + "/" + kProfileId + ".json"}));

    // A second install keeps "created" and backs up the list as it just was.
    const ProcessResult again = install("minecraft", minecraft);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::string rewritten = readFile(minecraft / "launcher_profiles.json");
    const HalcyonEntry second = entryIn(rewritten);
    EXPECT_EQ(second.created, entry.created);
    // Timestamps of equal length in this layout compare as strings in time order, so lastUsed may
    // only stay the same or move forward.
    EXPECT_GE(second.lastUsed, entry.lastUsed);
    // The backup now holds the first install's result, not the original file.
    EXPECT_EQ(readFile(minecraft / "launcher_profiles.json.halcyon-backup"), written);
    // Putting back the old lastUsed, which equalled created, gives the first result byte for byte,
    // so lastUsed is the only field that changed.
    EXPECT_EQ(replaced(rewritten, "\"lastUsed\": \"" + second.lastUsed, "\"lastUsed\": \"" + entry.created),
              written);
}

TEST_F(HeadlessDestinations, MinecraftLauncherEditsWhicheverProfileFilesExist) {
    struct Case {
        const char* label;
        bool classic;
        bool store;
    };
    // Both cases have the store file; in the first, the classic launcher_profiles.json is missing
    // and must not be created.
    for (const Case& c : {Case{"only the Microsoft Store file", false, true}, Case{"both files", true, true}}) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string storeText = R"({"profiles": {"x": {"name": "Store", "type": "custom"}}, "version": 3})";
        if (c.classic) writeFile(folder / "launcher_profiles.json", kProfiles);
        if (c.store) writeFile(folder / "launcher_profiles_microsoft_store.json", storeText);

        const ProcessResult result = install("minecraft", folder.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, installingLine(folder.path().string()) + doneLines(kMinecraftSteps) + "Installed.\n");

        const std::string store = readFile(folder / "launcher_profiles_microsoft_store.json");
        const HalcyonEntry entry = entryIn(store);
        // The store file gets the same halcyon entry after its own entries, in the 2-space layout
        // with a final newline.
        EXPECT_EQ(store, R"({
  "profiles": {
    "x": {
      "name": "Store",
      "type": "custom"
    },
    "halcyon": {
      "created": ")" + entry.created + R"(",
      "icon": ")" + entry.icon + R"(",
      "lastUsed": ")" + entry.created + R"(",
      "lastVersionId": "fabric-loader-0.16.14-1.21.11",
      "name": "HALCYON",
      "type": "custom",
      "gameDir": ")" + (folder / "halcyon").string() + R"("
    }
  },
  "version": 3
}
)");
        EXPECT_EQ(readFile(folder / "launcher_profiles_microsoft_store.json.halcyon-backup"), storeText);
        // A missing classic file is neither created nor backed up.
        EXPECT_EQ(fs::exists(folder / "launcher_profiles.json"), c.classic);
        EXPECT_EQ(fs::exists(folder / "launcher_profiles.json.halcyon-backup"), c.classic);
        if (c.classic) {
            const std::string classic = readFile(folder / "launcher_profiles.json");
            EXPECT_EQ(classic, expectedProfiles(folder.path(), entryIn(classic)));
            EXPECT_EQ(readFile(folder / "launcher_profiles.json.halcyon-backup"), kProfiles);
        }
    }
}

TEST_F(HeadlessDestinations, MinecraftLauncherWithoutAnInstallationEntry) {
    const fs::path minecraft = home / ".minecraft";
    writeFile(minecraft / "launcher_profiles.json", kProfiles);
    // With --no-profile, the running launcher process does not stop the install.
    FakeLauncher launcher(work.path());  // no entry, so the open launcher does not matter
    ASSERT_TRUE(launcher.started());

    const ProcessResult result = install("minecraft", minecraft, {"--no-profile"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Without an entry, the step that creates the installation is left out.
    EXPECT_EQ(result.out, installingLine(minecraft.string()) +
                              doneLines(steps({"Set up Fabric Loader", "Add HALCYON to the mods folder"})) +
                              "Installed.\n");
    // The profile list is not rewritten, and the tree below shows it gets no backup.
    EXPECT_EQ(readFile(minecraft / "launcher_profiles.json"), kProfiles);
    // Without an entry, the jar goes into the folder's own mods, not into halcyon/mods.
    EXPECT_TRUE(readFile(minecraft / "mods" / kJar) == sampleJar());
    EXPECT_EQ(names(tree(minecraft)),
              (std::vector<std::string>{"launcher_profiles.json", "mods", "mods/" + kJar, "versions",
                                        "versions/" + kProfileId,
                                        "versions/" + kProfileId + "/" + kProfileId + ".json"}));
}

TEST_F(HeadlessDestinations, MinecraftLauncherRefusesBeforeChangingAnything) {
    struct Case {
        const char* label;
        bool launcherOpen;
        bool profiles;
        std::string message;
    };
    // Both refusals come before any step finishes: stdout holds only the installing line and the
    // folder tree is unchanged.
    const Case cases[] = {
        {"the launcher is open", true, true,
         "The Minecraft Launcher is open. Close it, then install again: it rewrites its list of installations when "
         "it closes, which would remove HALCYON's."},
        {"no list of installations yet", false, false,
         "The Minecraft Launcher hasn't created its list of installations in this folder yet. Open the launcher "
         "once, close it, and install again. Nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        TempDir programs;
        writeFile(folder / "options.txt", "lang:en_us\n");
        if (c.profiles) writeFile(folder / "launcher_profiles.json", kProfiles);
        // Each case's launcher lives in its own temp folder and is killed when the case ends, so
        // the next case runs without it.
        std::unique_ptr<FakeLauncher> launcher;
        if (c.launcherOpen) {
            launcher = std::make_unique<FakeLauncher>(programs.path());
            ASSERT_TRUE(launcher->started());
        }
        const auto before = tree(folder.path());
        const ProcessResult result = install("minecraft", folder.path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, installingLine(folder.path().string()));
        EXPECT_EQ(result.err, "Failed: " + c.message + "\n");
        EXPECT_EQ(tree(folder.path()), before);
    }
}

struct ProfileFileCase {
    const char* label;
    std::string content;
    std::string message;
};

TEST_F(HeadlessDestinations, MinecraftLauncherLeavesAnUnusableProfileFileAsItWas) {
    // An unusable profile file is found only after the loader and mods steps are done. The file
    // itself stays as it was, and a backup with the same content has still been written, even for
    // an empty file.
    const ProfileFileCase cases[] = {
        {"not JSON", "profiles = none\n",
         "launcher_profiles.json could not be read. It was left as it was."},
        {"empty", "", "launcher_profiles.json could not be read. It was left as it was."},
        {"profiles is an array", R"({"profiles": [{"name": "a"}], "version": 3})",
         "launcher_profiles.json has an unexpected layout. It was left as it was."},
    };
    for (const ProfileFileCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        writeFile(folder / "launcher_profiles.json", c.content);
        const ProcessResult result = install("minecraft", folder.path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, installingLine(folder.path().string()) +
                                  doneLines(steps({"Set up Fabric Loader", "Add HALCYON to the mods folder"})));
        EXPECT_EQ(result.err, "Failed: " + c.message + "\n");
        EXPECT_EQ(readFile(folder / "launcher_profiles.json"), c.content);
        EXPECT_TRUE(fs::is_regular_file(folder / "launcher_profiles.json.halcyon-backup"));
        EXPECT_EQ(readFile(folder / "launcher_profiles.json.halcyon-backup"), c.content);
    }
}

struct MetaCase {
    const char* label;
    std::string list;     // "" for the stand-in's default
    std::string profile;  // "" for the stand-in's default
    std::string message;
};

TEST_F(HeadlessDestinations, MinecraftLauncherRefusesBadFabricAnswers) {
    const std::string goodList = R"([{"loader": {"version": "0.16.14", "stable": true}}])";
    const std::string unexpectedId = "Fabric's launcher profile has an unexpected id.";
    // The list must be a JSON array; elements without a string loader version are passed over, and
    // when none is left the error names the required range. Profile ids with a slash, backslash,
    // colon or leading full stop are refused as unexpected, and a profile without an id is refused
    // as unreadable.
    const MetaCase cases[] = {
        {"a list that is an object", R"({"loader": {"version": "0.16.14", "stable": true}})", "",
         "Fabric's version list could not be read."},
        {"a list that is not JSON", "<html>502</html>", "", "Fabric's version list could not be read."},
        {"a list of odd elements only",
         R"([7, "0.16.14", null, {"loader": "0.16.14"}, {"loader": {"version": 16}}, {"intermediary": {}}])", "",
         "Fabric has no loader version that matches >=0.16.5."},
        // Unchecked, this id would write <folder>/halcyon-evil.json, outside "versions".
        {"an id with a slash", goodList, R"({"id": "../halcyon-evil", "inheritsFrom": "1.21.11"})", unexpectedId},
        {"an id with a backslash", goodList, R"({"id": "fabric\\loader"})", unexpectedId},
        {"an id with a colon", goodList, R"({"id": "fabric:loader"})", unexpectedId},
        {"an id with a leading full stop", goodList, R"({"id": ".fabric-loader"})", unexpectedId},
        {"a profile without an id", goodList, R"({"inheritsFrom": "1.21.11"})",
         "Fabric's launcher profile could not be read."},
    };
    for (const MetaCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case restarts the server with its own list and profile.
        startMeta(c.list, c.profile);
        TempDir folder;
        writeFile(folder / "launcher_profiles.json", kProfiles);
        const ProcessResult result = install("minecraft", folder.path());
        EXPECT_EQ(result.exitCode, 1);
        // The failure comes right after the first steps, before the loader step finishes.
        EXPECT_EQ(result.out, installingLine(folder.path().string()) + doneLines(kFirstSteps));
        EXPECT_EQ(result.err, "Failed: " + c.message + "\n");
        // Nothing is written: no versions folder and no backup, only the original file.
        EXPECT_EQ(names(tree(folder.path())), std::vector<std::string>{"launcher_profiles.json"});
        EXPECT_EQ(readFile(folder / "launcher_profiles.json"), kProfiles);
    }
}

// ---- Prism Launcher ------------------------------------------------------

const std::vector<std::string> kPrismSteps =
    steps({"Create the HALCYON instance in Prism Launcher", "Add HALCYON to the instance"});

const std::string kNewPack = kNewPrismPack;

TEST_F(HeadlessDestinations, PrismCreatesANewInstanceWhereTheConfigSays) {
    struct Case {
        const char* label;
        std::string config;  // "%ELSEWHERE%" is another folder; "" without prismlauncher.cfg
        std::string instances;  // relative to the data folder, or starting with %ELSEWHERE%
    };
    // With no config, the instances folder is used. A quoted absolute InstanceDir on CRLF lines is
    // used without its quotes, and a relative one is taken under the data folder. An empty one
    // falls back to instances, and so does an InstanceDir written with spaces around the equals
    // sign.
    const Case cases[] = {
        {"no prismlauncher.cfg", "", "instances"},
        {"quoted absolute InstanceDir", "[General]\r\nInstanceDir=\"%ELSEWHERE%/My Games\"\r\nLanguage=fr\r\n",
         "%ELSEWHERE%/My Games"},
        {"relative InstanceDir", "[General]\nInstanceDir=Instanzen\n", "Instanzen"},
        {"empty InstanceDir", "[General]\nInstanceDir=\nLanguage=en\n", "instances"},
        {"spaces around the equals sign", "[General]\nInstanceDir = custom\n", "instances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Restarted in each case so that the request counts start from zero.
        startMeta();
        TempDir data;
        TempDir elsewhere;
        const std::string config = replaced(c.config, "%ELSEWHERE%", elsewhere.path().string());
        if (!config.empty()) writeFile(data / "prismlauncher.cfg", config);
        const std::string where = replaced(c.instances, "%ELSEWHERE%", elsewhere.path().string());
        // Absolute locations are used as they are, relative ones under the data folder.
        const fs::path instances = fs::path(where).is_absolute() ? fs::path(where) : data.path() / where;

        const ProcessResult result = install("prism", data.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, installingLine(data.path().string()) + doneLines(kPrismSteps) + "Installed.\n");
        const auto files = tree(instances);
        // A new instance keeps its game files in a minecraft folder, beside instance.cfg and
        // mmc-pack.json.
        EXPECT_EQ(names(files), (std::vector<std::string>{"HALCYON", "HALCYON/instance.cfg", "HALCYON/minecraft",
                                                          "HALCYON/minecraft/mods", "HALCYON/minecraft/mods/" + kJar,
                                                          "HALCYON/mmc-pack.json"}));
        EXPECT_EQ(readFile(instances / "HALCYON" / "instance.cfg"), kNewInstanceCfg);
        EXPECT_EQ(readFile(instances / "HALCYON" / "mmc-pack.json"), kNewPack);
        EXPECT_TRUE(readFile(instances / "HALCYON" / "minecraft" / "mods" / kJar) == sampleJar());
        // The loader list is asked for once and the launcher profile never, as this destination
        // writes none.
        EXPECT_EQ(meta->requests().list, 1);
        EXPECT_EQ(meta->requests().profile, 0);
    }
}

TEST_F(HeadlessDestinations, PrismUpdatesAnExistingInstanceInPlace) {
    // An existing instance under the data folder, with a .minecraft game folder, an older jar,
    // another mod and an options file.
    const fs::path data = home / ".local/share/PrismLauncher";
    const fs::path instance = data / "instances" / "HALCYON";
    const std::string config = "[General]\nConfigVersion=1.3\nInstanceType=OneSix\nname=HALCYON\nJvmArgs=-Xmx6G\n";
    const std::string pack = R"({
    "components": [
        {"cachedName": "Minecraft", "important": true, "uid": "net.minecraft", "version": "1.21.4"},
        {"cachedName": "LWJGL 3", "dependencyOnly": true, "uid": "org.lwjgl3", "version": "3.3.3"},
        {"cachedName": "Intermediary Mappings", "dependencyOnly": true, "uid": "net.fabricmc.intermediary", "version": "1.21.4"},
        {"cachedName": "Fabric Loader", "uid": "net.fabricmc.fabric-loader", "version": "0.16.9"},
        {"cachedName": "Fabric API", "uid": "net.fabricmc.fabric-api", "version": "0.110.0"}
    ],
    "formatVersion": 1
})";
    writeFile(instance / "instance.cfg", config);
    writeFile(instance / "mmc-pack.json", pack);
    writeFile(instance / ".minecraft" / "mods" / "halcyon-1.0.2.jar", "old");
    writeFile(instance / ".minecraft" / "mods" / "sodium.jar", "other");
    writeFile(instance / ".minecraft" / "options.txt", "fov:90\n");

    const ProcessResult result = install("prism", data);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, installingLine(data.string()) + doneLines(kPrismSteps) + "Installed.\n");
    // instance.cfg is left exactly as it was.
    EXPECT_EQ(readFile(instance / "instance.cfg"), config);
    // Only the versions of the net.minecraft, intermediary and loader components change. The other
    // components keep their order and fields, and the file comes back 2-space indented with a
    // final newline.
    EXPECT_EQ(readFile(instance / "mmc-pack.json"), R"({
  "components": [
    {
      "cachedName": "Minecraft",
      "important": true,
      "uid": "net.minecraft",
      "version": "1.21.11"
    },
    {
      "cachedName": "LWJGL 3",
      "dependencyOnly": true,
      "uid": "org.lwjgl3",
      "version": "3.3.3"
    },
    {
      "cachedName": "Intermediary Mappings",
      "dependencyOnly": true,
      "uid": "net.fabricmc.intermediary",
      "version": "1.21.11"
    },
    {
      "cachedName": "Fabric Loader",
      "uid": "net.fabricmc.fabric-loader",
      "version": "0.16.14"
    },
    {
      "cachedName": "Fabric API",
      "uid": "net.fabricmc.fabric-api",
      "version": "0.110.0"
    }
  ],
  "formatVersion": 1
}
)");
    // The older jar is replaced by the new one, while the other mod and options.txt stay; the jar
    // goes into the existing .minecraft folder.
    EXPECT_EQ(names(tree(instance)),
              (std::vector<std::string>{".minecraft", ".minecraft/mods", ".minecraft/mods/" + kJar,
                                        ".minecraft/mods/sodium.jar", ".minecraft/options.txt", "instance.cfg",
                                        "mmc-pack.json"}));
    EXPECT_TRUE(readFile(instance / ".minecraft" / "mods" / kJar) == sampleJar());
    // The staging folder under instances is removed after the update.
    EXPECT_FALSE(fs::exists(data / "instances" / ".tmp"));
}

TEST_F(HeadlessDestinations, PrismRefusesWhatItCannotSafelyChange) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> files;  // under instances/HALCYON
        std::string message;                       // %INSTANCES% is the instances folder
    };
    // A pack whose root is an array is unreadable. A HALCYON folder holding other files, or an
    // empty one, is refused with "File exists", so such a folder is not taken over as an instance.
    const Case cases[] = {
        {"an mmc-pack.json whose root is an array",
         {{"instance.cfg", "[General]\nname=HALCYON\n"}, {"mmc-pack.json", R"([{"uid": "net.minecraft"}])"}},
         "the instance's mmc-pack.json could not be read."},
        {"a HALCYON folder that is not an instance", {{"notes.txt", "mine"}},
         "couldn't add the instance to %INSTANCES% (File exists)."},
        {"an empty HALCYON folder", {}, "couldn't add the instance to %INSTANCES% (File exists)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir data;
        const fs::path instances = data / "instances";
        // The HALCYON folder exists in every case, even when no file is written into it.
        fs::create_directories(instances / "HALCYON");
        for (const auto& [name, content] : c.files) writeFile(instances / "HALCYON" / name, content);
        const auto before = tree(instances / "HALCYON");

        const ProcessResult result = install("prism", data.path());
        EXPECT_EQ(result.exitCode, 1);
        // Each refusal comes right after the first steps, and the folder's contents stay as they
        // were.
        EXPECT_EQ(result.out, installingLine(data.path().string()) + doneLines(kFirstSteps));
        EXPECT_EQ(result.err, "Failed: " + replaced(c.message, "%INSTANCES%", instances.string()) + "\n");
        EXPECT_EQ(tree(instances / "HALCYON"), before);
        // No staging folder is left behind.
        EXPECT_TRUE(!fs::exists(instances / ".tmp") || fs::is_empty(instances / ".tmp"));
    }
}

// ---- Modrinth App and CurseForge packs ----------------------------------

struct PackCase {
    const char* destination;
    std::string fileName;
    std::string manifestName;
    std::string manifest;
    std::string lastStep;
};

// fileName is the pack expected in the downloads folder, manifestName its first entry, manifest
// that entry's exact bytes, and lastStep the destination's final step label.
const PackCase kPacks[] = {
    {"modrinth", "HALCYON-1.0.3.mrpack", "modrinth.index.json", kModrinthIndex,
     "Open it in the Modrinth App"},
    {"curseforge", "HALCYON-1.0.3-curseforge.zip", "manifest.json", kCurseForgeManifest,
     "Show it for import in CurseForge"},
};

// Python's zipfile reads the archive independently: names, flags, method,
// dates, the manifest and the jar (compared by digest).
constexpr const char* kZipCheck = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for info in z.infolist():
        print(info.filename, info.flag_bits, info.compress_type, info.date_time, info.file_size)
    manifest = z.read(z.infolist()[0].filename)
    sys.stdout.write("manifest-json " + json.dumps(json.loads(manifest), sort_keys=True) + "\n")
    sys.stdout.write("manifest-bytes " + hashlib.sha256(manifest).hexdigest() + "\n")
    sys.stdout.write("jar " + hashlib.sha256(z.read(z.infolist()[1].filename)).hexdigest() + "\n")
)";

TEST_F(HeadlessDestinations, PacksAreValidArchivesWithExactManifests) {
    for (const PackCase& c : kPacks) {
        SCOPED_TRACE(c.destination);
        startMeta();
        TempDir downloads;
        // A file with the pack's name already exists; the install replaces it, and the tree check
        // below shows nothing else is left beside it.
        writeFile(downloads / c.fileName, "an older pack");
        const fs::path pack = downloads / c.fileName;

        const ProcessResult result = install(c.destination, downloads.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // After the steps, the pack's full path is printed on its own line.
        EXPECT_EQ(result.out, installingLine(downloads.path().string()) +
                                  doneLines(steps({"Prepare the HALCYON profile", c.lastStep})) +
                                  "Profile package: " + pack.string() + "\nInstalled.\n");
        EXPECT_EQ(names(tree(downloads.path())), std::vector<std::string>{c.fileName});
        EXPECT_EQ(meta->requests().list, 1);

        // unzip -t tests every entry of the archive.
        const ProcessResult unzipTest = runProcess({"/usr/bin/unzip", "-t", pack.string()});
        EXPECT_EQ(unzipTest.exitCode, 0) << unzipTest.out << unzipTest.err;
        EXPECT_NE(unzipTest.out.find("No errors detected"), std::string::npos) << unzipTest.out;

        // zipinfo: both entries stored, dated 1980-01-01 00:00, in this order.
        const ProcessResult info = runProcess({"/usr/bin/zipinfo", pack.string()});
        EXPECT_EQ(info.exitCode, 0) << info.err;
        // Each entry must be stored without compression, with the fixed timestamp, and the
        // manifest must come before the jar.
        const std::size_t manifestLine = info.out.find(" stor 80-Jan-01 00:00 " + c.manifestName + "\n");
        const std::size_t jarLine = info.out.find(" stor 80-Jan-01 00:00 overrides/mods/" + kJar + "\n");
        EXPECT_NE(manifestLine, std::string::npos) << info.out;
        EXPECT_NE(jarLine, std::string::npos) << info.out;
        EXPECT_LT(manifestLine, jarLine) << info.out;
        EXPECT_NE(info.out.find("2 files"), std::string::npos) << info.out;

        // unzip -p writes the entry to stdout, so the manifest's bytes can be compared exactly.
        const ProcessResult extracted = runProcess({"/usr/bin/unzip", "-p", pack.string(), c.manifestName});
        EXPECT_EQ(extracted.out, c.manifest);

        writeFile(work / "check.py", kZipCheck);
        // HALCYON_PYTHON is the interpreter the build provides.
        const ProcessResult python = runProcess({HALCYON_PYTHON, (work / "check.py").string(), pack.string()});
        ASSERT_EQ(python.exitCode, 0) << python.err;
        // The expected manifest is written out so that the same Python serialisation and the same
        // SHA-256 routine are applied to both sides.
        writeFile(work / "manifest.json", c.manifest);
        const auto parsed = nlohmann::json::parse(c.manifest);
        const std::string size = std::to_string(c.manifest.size());
        // The expected output repeats the script's line format: per entry its name, flags, method,
        // date and size, then the manifest as sorted JSON, its digest and the jar's digest. The
        // sorted JSON comes from a second Python run, whose print supplies that line's newline.
        EXPECT_EQ(python.out, c.manifestName + " 2048 0 (1980, 1, 1, 0, 0, 0) " + size + "\n" + "overrides/mods/" +
                                  kJar + " 2048 0 (1980, 1, 1, 0, 0, 0) " +
                                  std::to_string(fs::file_size(sampleJarPath())) + "\n" + "manifest-json " +
                                  runProcess({HALCYON_PYTHON, "-c",
                                              "import json,sys; print(json.dumps(json.load(open(sys.argv[1])), "
                                              "sort_keys=True))",
                                              (work / "manifest.json").string()})
                                      .out +
                                  "manifest-bytes " + sha256OfFile((work / "manifest.json").string()) + "\n" + "jar " +
                                  sha256OfFile(sampleJarPath()) + "\n");
        // The manifest itself names the pack HALCYON.
        EXPECT_EQ(parsed["name"], "HALCYON");
    }
}

}  // namespace
}  // namespace halcyon::test
