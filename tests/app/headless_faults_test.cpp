// The real program (test variant) hit by what a player's machine can do to an
// install: a kill -9 at any moment, and a disk that fills up. Either way the
// player's own files must come through whole, and nothing may be left behind
// that the next install would not replace.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "support/fabric_meta.h"
#include "support/pack_manifests.h"
#include "support/servers.h"
#include "support/test_support.h"

namespace halcyon::test {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::string>;

const std::string kJar = "halcyon-1.0.3.jar";
const std::string kProfileId = "fabric-loader-0.16.14-1.21.11";
const std::string kProfilePath = "/v2/versions/loader/1.21.11/0.16.14/profile/json";
const std::string kTemporary = ".halcyon-tmp";
const std::string kNewInstanceCfg =
    "[General]\nConfigVersion=1.3\nInstanceType=OneSix\niconKey=fabricmc\nname=HALCYON\n";

// The launcher's own layout (4-space indent, no final newline) with other
// installations; `count` of them, so a test can make the list as big as it needs.
std::string launcherProfiles(int count) {
    nlohmann::ordered_json profiles = nlohmann::ordered_json::object();
    profiles["7f3a"] = {{"created", "2024-11-02T18:00:00.000Z"}, {"icon", "Furnace"},
                        {"lastVersionId", "latest-release"}, {"name", ""}, {"type", "latest-release"}};
    for (int i = 0; i < count; ++i) {
        profiles["c01d" + std::to_string(i)] = {{"name", "Créatif 1.20.1 n°" + std::to_string(i)},
                                                {"type", "custom"},
                                                {"lastVersionId", "1.20.1"},
                                                {"javaArgs", "-Xmx4G -XX:+UseG1GC -XX:MaxGCPauseMillis=50"},
                                                {"gameDir", "/home/player/games/créatif-" + std::to_string(i)}};
    }
    nlohmann::ordered_json list = {{"profiles", profiles},
                                   {"settings", {{"enableAdvanced", true}, {"locale", "fr-fr"}}},
                                   {"version", 3}};
    return list.dump(4);
}

const std::string kOlderBackup = R"({"profiles": {"7f3a": {"name": "", "type": "latest-release"}}, "version": 3})";

// A time stamp of the HALCYON entry ("created", kept from the first install, or "lastUsed").
std::string stampIn(const std::string& text, const char* key) {
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_object() || !list.contains("profiles") || !list["profiles"].is_object() ||
        !list["profiles"].contains("halcyon") || !list["profiles"]["halcyon"].is_object()) {
        return "";
    }
    return list["profiles"]["halcyon"].value(key, "");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A complete install's list with its time stamps taken out, for comparison.
std::string withoutTimeStamp(std::string text) {
    for (const char* key : {"created", "lastUsed"}) {
        const std::string stamp = stampIn(text, key);
        if (!stamp.empty()) text = replaced(text, stamp, "<stamp>");
    }
    return text;
}

// Every file and folder under root with its content ("/" for folders).
Files tree(const fs::path& root) {
    Files out;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        out[fs::relative(it->path(), root).string()] = it->is_directory() ? "/" : readFile(it->path());
    }
    return out;
}

// Files under root whose name marks them as a writer's temporary file.
std::vector<std::string> temporaryFiles(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& [name, content] : tree(root)) {
        if (name.ends_with(kTemporary)) out.push_back(name);
    }
    return out;
}

// The seed of the kill moments: HALCYON_FAULT_SEED when set, else a fresh one,
// printed so that a failing run can be repeated.
std::uint32_t faultSeed() {
    const char* fixed = std::getenv("HALCYON_FAULT_SEED");
    const std::uint32_t seed = fixed != nullptr ? static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10))
                                                : std::random_device{}();
    std::cout << "kill moments from HALCYON_FAULT_SEED=" << seed << "\n";
    testing::Test::RecordProperty("fault_seed", std::to_string(seed));
    return seed;
}

// Starts the program, kills it with SIGKILL after delay and returns what it
// had printed on standard output by then.
std::string runKilledAfter(const std::vector<std::string>& argv, std::chrono::microseconds delay,
                           const fs::path& outFile) {
    std::vector<std::string> args = argv;
    std::vector<char*> cArgs;
    for (std::string& arg : args) cArgs.push_back(arg.data());
    cArgs.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        if (out < 0 || null < 0) _exit(126);
        dup2(null, 0);
        dup2(out, 1);
        dup2(null, 2);
        execv(cArgs[0], cArgs.data());
        _exit(127);
    }
    if (pid < 0) return "";
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return readFile(outFile);
}

class HeadlessFaults : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(releases.running());
        FabricMetaOptions options;
        options.port = HALCYON_TEST_META_PORT;
        meta = std::make_unique<FabricMeta>(options);
        ASSERT_TRUE(meta->running());
    }

    std::vector<std::string> command(const std::string& destination, const fs::path& folder) const {
        return {testHostInstallerPath(), "--manifest-url", releases.url("/v1/downloads.json"),
                "--install-to",          destination,      "--folder", folder.string()};
    }

    ProcessResult install(const std::string& destination, const fs::path& folder) const {
        return runProcess(command(destination, folder), std::chrono::seconds(120));
    }

    // How long a whole install takes here: the slower of two runs (the first
    // warms the caches), so kill moments cover the whole of it.
    std::chrono::microseconds measure(const std::string& destination, const std::function<fs::path()>& fresh) {
        Clock::duration longest{};
        for (int run = 0; run < 2; ++run) {
            const fs::path folder = fresh();
            const auto started = Clock::now();
            const ProcessResult result = install(destination, folder);
            longest = std::max(longest, Clock::now() - started);
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        std::cout << destination << ": a whole install takes "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms\n";
        return std::chrono::duration_cast<std::chrono::microseconds>(longest);
    }

    // Kill moments: half spread evenly over the whole install, half over its
    // last 40 %, where the files are written.
    std::chrono::microseconds killMoment(std::mt19937& random, std::chrono::microseconds whole, int round) const {
        const double from = round % 2 == 0 ? 0.0 : 0.6;
        std::uniform_real_distribution<double> share(from, 1.05);
        return std::chrono::microseconds(static_cast<long long>(static_cast<double>(whole.count()) * share(random)));
    }

    ReleaseServer releases;
    TempDir work;
    std::unique_ptr<FabricMeta> meta;
};

// ---- kill -9 --------------------------------------------------------------

// What the files showed after one kill, counted for the test's log.
struct Outcomes {
    std::map<std::string, int> counts;
    void add(const std::string& what) { ++counts[what]; }
    void print(const std::string& destination, int kills) const {
        std::cout << destination << ": " << kills << " kills survived;";
        for (const auto& [what, count] : counts) std::cout << " " << what << " " << count << ";";
        std::cout << "\n";
    }
};

TEST_F(HeadlessFaults, MinecraftLauncherSurvivesKillsAtAnyMoment) {
    const fs::path minecraft = work / ".minecraft";
    const std::string before = launcherProfiles(3);
    const nlohmann::json installations = nlohmann::json::parse(before).at("profiles");
    const Files others = {{"versions/1.20.1/1.20.1.json", "{\"id\": \"1.20.1\"}"}, {"options.txt", "lang:fr_fr\n"}};
    const auto fresh = [&] {
        fs::remove_all(minecraft);
        writeFile(minecraft / "launcher_profiles.json", before);
        writeFile(minecraft / "launcher_profiles.json.halcyon-backup", kOlderBackup);
        for (const auto& [name, content] : others) writeFile(minecraft / name, content);
        return minecraft;
    };
    const std::chrono::microseconds whole = measure("minecraft", fresh);
    const std::string complete = withoutTimeStamp(readFile(minecraft / "launcher_profiles.json"));
    ASSERT_NE(complete, before);
    const std::string loaderProfile = meta->get(kProfilePath);
    const std::string jar = readFile(sampleJarPath());
    const std::string versionFile = "versions/" + kProfileId + "/" + kProfileId + ".json";
    const std::string jarFile = "halcyon/mods/" + kJar;

    std::mt19937 random(faultSeed());
    Outcomes outcomes;
    constexpr int kKills = 100;
    for (int round = 0; round < kKills; ++round) {
        fresh();
        const auto moment = killMoment(random, whole, round);
        SCOPED_TRACE("kill " + std::to_string(round) + " after " + std::to_string(moment.count()) + " us");
        runKilledAfter(command("minecraft", minecraft), moment, work / "out.txt");
        const Files after = tree(minecraft);

        // The list parses and holds every installation it held, and HALCYON's only complete.
        const std::string list = after.at("launcher_profiles.json");
        ASSERT_TRUE(list == before || withoutTimeStamp(list) == complete) << list;
        const auto parsed = nlohmann::json::parse(list, nullptr, false);
        ASSERT_TRUE(parsed.is_object() && parsed.contains("profiles")) << list;
        for (const auto& [id, profile] : installations.items()) {
            ASSERT_TRUE(parsed.at("profiles").contains(id)) << id;
            EXPECT_EQ(parsed.at("profiles").at(id), profile) << id;
        }
        // The backup is always there: the older one, or the list as it was just before.
        const std::string backup = after.at("launcher_profiles.json.halcyon-backup");
        EXPECT_TRUE(backup == kOlderBackup || backup == before) << backup;
        EXPECT_FALSE(nlohmann::json::parse(backup, nullptr, false).is_discarded());
        if (list != before) {
            EXPECT_EQ(backup, before);
        }

        // Every other file is the player's own, or one of ours complete, or a
        // temporary file under the one name a re-run writes again.
        for (const auto& [name, content] : after) {
            if (others.contains(name)) {
                EXPECT_EQ(content, others.at(name)) << name;
            } else if (name == versionFile) {
                EXPECT_EQ(content, loaderProfile) << name;
            } else if (name == jarFile) {
                EXPECT_TRUE(content == jar) << name << " holds " << content.size() << " bytes";
            } else if (content != "/" && name != "launcher_profiles.json" &&
                       name != "launcher_profiles.json.halcyon-backup") {
                EXPECT_TRUE(name == versionFile + kTemporary || name == jarFile + kTemporary ||
                            name == "launcher_profiles.json" + kTemporary ||
                            name == "launcher_profiles.json.halcyon-backup" + kTemporary)
                    << name;
            }
        }
        if (list != before) {
            EXPECT_TRUE(after.contains(versionFile) && after.contains(jarFile)) << "an entry without its files";
        }
        if (HasFailure()) break;
        outcomes.add(list != before                 ? "list updated"
                     : backup == before             ? "backup written"
                     : after.contains(jarFile)      ? "jar in place"
                     : after.contains(versionFile)  ? "loader profile in place"
                     : after.contains("versions/" + kProfileId) || after.contains("halcyon")
                         ? "writing began"
                         : "nothing written");
        if (!temporaryFiles(minecraft).empty()) outcomes.add("temporary file left");
    }
    outcomes.print("Minecraft Launcher", kKills);

    // A re-run over whatever the last kill left completes and leaves no temporary file.
    const ProcessResult again = install("minecraft", minecraft);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(withoutTimeStamp(readFile(minecraft / "launcher_profiles.json")), complete);
    EXPECT_EQ(temporaryFiles(minecraft), std::vector<std::string>{});
}

TEST_F(HeadlessFaults, PrismInstanceSurvivesKillsAtAnyMoment) {
    const fs::path data = work / "PrismLauncher";
    const fs::path instances = data / "instances";
    const Files other = {{"Other/instance.cfg", "[General]\nname=Other\n"},
                         {"Other/mmc-pack.json", "{\"components\": [], \"formatVersion\": 1}"},
                         {"Other/minecraft/mods/sodium.jar", "other mod"}};
    const auto fresh = [&] {
        fs::remove_all(data);
        for (const auto& [name, content] : other) writeFile(instances / name, content);
        return data;
    };
    const std::chrono::microseconds whole = measure("prism", fresh);
    const Files complete = tree(instances / "HALCYON");
    ASSERT_EQ(complete.at("instance.cfg"), kNewInstanceCfg);
    ASSERT_EQ(complete.at("mmc-pack.json"), kNewPrismPack);
    ASSERT_TRUE(complete.at("minecraft/mods/" + kJar) == readFile(sampleJarPath()));

    std::mt19937 random(faultSeed());
    Outcomes outcomes;
    constexpr int kKills = 60;
    for (int round = 0; round < kKills; ++round) {
        fresh();
        const auto moment = killMoment(random, whole, round);
        SCOPED_TRACE("kill " + std::to_string(round) + " after " + std::to_string(moment.count()) + " us");
        runKilledAfter(command("prism", data), moment, work / "out.txt");

        // The instances folder holds the other instance as it was, HALCYON's
        // complete or not at all, and at most a staging folder of ours.
        // Once in place the instance gets the jar again through the safe writer,
        // whose temporary file a kill may leave beside the complete one.
        if (fs::exists(instances / "HALCYON")) {
            Files instance = tree(instances / "HALCYON");
            instance.erase("minecraft/mods/" + kJar + kTemporary);
            EXPECT_TRUE(instance == complete);
        }
        for (const auto& [name, content] : tree(instances)) {
            const std::string top = name.substr(0, name.find('/'));
            if (top == "Other") {
                EXPECT_EQ(content, other.contains(name) ? other.at(name) : "/") << name;
            } else if (top != "HALCYON") {
                EXPECT_EQ(top, ".tmp") << name;
                EXPECT_TRUE(name == ".tmp" || name.starts_with(".tmp/halcyon-")) << name;
            }
        }
        if (HasFailure()) break;
        outcomes.add(fs::exists(instances / "HALCYON") ? "instance in place"
                     : fs::exists(instances / ".tmp")  ? "staging began"
                                                       : "nothing written");
        if (fs::exists(instances / ".tmp")) outcomes.add("staging folder left");
    }
    outcomes.print("Prism Launcher", kKills);
}

TEST_F(HeadlessFaults, PacksSurviveKillsAtAnyMoment) {
    struct Case {
        const char* destination;
        std::string fileName;
    };
    const Case cases[] = {{"modrinth", "HALCYON-1.0.3.mrpack"}, {"curseforge", "HALCYON-1.0.3-curseforge.zip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const fs::path downloads = work / "Downloads";
        const auto fresh = [&] {
            fs::remove_all(downloads);
            writeFile(downloads / c.fileName, "an older pack");
            writeFile(downloads / "notes.txt", "mine");
            return downloads;
        };
        const std::chrono::microseconds whole = measure(c.destination, fresh);
        const std::string complete = readFile(downloads / c.fileName);
        ASSERT_GT(complete.size(), fs::file_size(sampleJarPath()));

        std::mt19937 random(faultSeed());
        Outcomes outcomes;
        constexpr int kKills = 30;
        for (int round = 0; round < kKills; ++round) {
            fresh();
            const auto moment = killMoment(random, whole, round);
            SCOPED_TRACE("kill " + std::to_string(round) + " after " + std::to_string(moment.count()) + " us");
            runKilledAfter(command(c.destination, downloads), moment, work / "out.txt");

            const Files after = tree(downloads);
            const std::string pack = after.at(c.fileName);
            EXPECT_TRUE(pack == "an older pack" || pack == complete) << "a pack of " << pack.size() << " bytes";
            EXPECT_EQ(after.at("notes.txt"), "mine");
            for (const auto& [name, content] : after) {
                EXPECT_TRUE(name == c.fileName || name == "notes.txt" || name == c.fileName + kTemporary) << name;
            }
            if (HasFailure()) break;
            outcomes.add(pack == complete ? "new pack" : "older pack");
            if (after.contains(c.fileName + kTemporary)) outcomes.add("temporary file left");
        }
        outcomes.print(c.destination, kKills);
    }
}

// ---- a full disk ------------------------------------------------------------

// Runs argv in a mount namespace of its own, where `disk` is a small fresh
// tmpfs holding a copy of `fixture` as disk/dest with only `room` bytes free.
// Afterwards disk/dest is copied out to `after`, since the tmpfs goes with
// the namespace.
constexpr const char* kFullDiskScript = R"(
set -e
disk=$1 fixture=$2 after=$3 room=$4
shift 4
# Keeps the mount from reaching the parent namespace. Inside a chroot, whose
# root is no mount point, this fails; the build root's namespace is private already.
mount --make-rprivate / 2>/dev/null || true
mount -t tmpfs -o size=48m halcyon-full "$disk"
mkdir "$disk/dest"
cp -a "$fixture/." "$disk/dest/"
free=$(df -B1 --output=avail "$disk" | tail -n 1)
fallocate -l $((free - room)) "$disk/filler"
set +e
"$@"
code=$?
cp -a "$disk/dest/." "$after/"
exit $code
)";

TEST_F(HeadlessFaults, AFullDiskEndsWithTheWriteMessageAndKeepsThePlayersFiles) {
    if (runProcess({"/usr/bin/unshare", "--mount", "--propagation", "unchanged", "/bin/true"}).exitCode != 0) {
        GTEST_SKIP() << "cannot make a mount namespace here";
    }
    const std::uint64_t jarSize = fs::file_size(sampleJarPath());
    // Big enough that a shortfall of half of it is far above the tmpfs's page rounding.
    const std::string profiles = launcherProfiles(2500);
    ASSERT_GT(profiles.size(), 512u * 1024);
    const std::uint64_t listSize = profiles.size();
    const std::string head = "  done: Read the release list\n  done: Download HALCYON 1.0.3\n  done: Check the file\n";

    struct Case {
        const char* label;
        const char* destination;
        Files fixture;
        std::uint64_t room;
        std::string doneAfterHead;  // steps done after the first three
        std::string failedFile;     // relative to the destination folder; a regular expression
        Files added;                // files the failed run leaves complete ("<any>" for any content)
    };
    const Files minecraftFiles = {{"launcher_profiles.json", profiles}, {"options.txt", "lang:fr_fr\n"}};
    const std::string versionFile = "versions/" + kProfileId + "/" + kProfileId + ".json";
    const Case cases[] = {
        {"folder: the jar does not fit",
         "folder",
         {{"halcyon-1.0.2.jar", "the older jar"}, {"sodium.jar", "other mod"}},
         1 << 20,
         "",
         kJar,
         {}},
        {"Minecraft Launcher: the jar does not fit",
         "minecraft",
         minecraftFiles,
         1 << 20,
         "  done: Set up Fabric Loader\n",
         "halcyon/mods/" + kJar,
         {{versionFile, "<any>"}}},
        {"Minecraft Launcher: the backup of the list does not fit",
         "minecraft",
         minecraftFiles,
         jarSize + listSize / 2,
         "  done: Set up Fabric Loader\n  done: Add HALCYON to the mods folder\n",
         "launcher_profiles\\.json\\.halcyon-backup",
         {{versionFile, "<any>"}, {"halcyon/mods/" + kJar, "<any>"}}},
        {"Minecraft Launcher: the new list does not fit",
         "minecraft",
         minecraftFiles,
         jarSize + listSize + listSize / 2,
         "  done: Set up Fabric Loader\n  done: Add HALCYON to the mods folder\n",
         "launcher_profiles\\.json",
         {{versionFile, "<any>"}, {"halcyon/mods/" + kJar, "<any>"}, {"launcher_profiles.json.halcyon-backup", profiles}}},
        {"Prism Launcher: the new instance does not fit",
         "prism",
         {{"instances/Other/instance.cfg", "[General]\nname=Other\n"},
          {"instances/Other/minecraft/mods/sodium.jar", "other mod"}},
         1 << 20,
         "",
         "instances/\\.tmp/halcyon-[0-9]+-[0-9a-f]{16}/minecraft/mods/" + replaced(kJar, ".", "\\."),
         {}},
        {"Modrinth App: the pack does not fit",
         "modrinth",
         {{"HALCYON-1.0.3.mrpack", "an older pack"}, {"notes.txt", "mine"}},
         1 << 20,
         "",
         "HALCYON-1\\.0\\.3\\.mrpack",
         {}},
        {"CurseForge: the pack does not fit",
         "curseforge",
         {{"HALCYON-1.0.3-curseforge.zip", "an older pack"}},
         1 << 20,
         "",
         "HALCYON-1\\.0\\.3-curseforge\\.zip",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir fixture;
        TempDir disk;
        TempDir after;
        for (const auto& [name, content] : c.fixture) writeFile(fixture / name, content);
        const fs::path dest = disk / "dest";
        std::vector<std::string> argv = {"/usr/bin/unshare",   "--mount",           "--propagation",
                                         "unchanged",           "/bin/sh",           "-c",
                                         kFullDiskScript,       "sh",                disk.path().string(),
                                         fixture.path().string(), after.path().string(), std::to_string(c.room)};
        for (const std::string& arg : command(c.destination, dest)) argv.push_back(arg);
        const ProcessResult result = runProcess(argv, std::chrono::seconds(120));

        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into " + dest.string() + "\n" + head +
                                  c.doneAfterHead);
        const std::regex message("Failed: couldn't write " + dest.string() + "/" + c.failedFile +
                                 " \\(is the disk full or the folder read-only\\?\\)\n");
        EXPECT_TRUE(std::regex_match(result.err, message)) << result.err;

        // The player's files are as they were; ours are complete; nothing else is left but folders.
        const Files left = tree(after.path());
        for (const auto& [name, content] : left) {
            if (c.fixture.contains(name)) {
                EXPECT_TRUE(content == c.fixture.at(name)) << name << " changed";
            } else if (c.added.contains(name)) {
                if (c.added.at(name) != "<any>") {
                    EXPECT_TRUE(content == c.added.at(name)) << name;
                }
            } else {
                EXPECT_EQ(content, "/") << name << " was left behind";
            }
        }
        for (const auto& [name, content] : c.fixture) EXPECT_TRUE(left.contains(name)) << name << " is gone";
        for (const auto& [name, content] : c.added) EXPECT_TRUE(left.contains(name)) << name << " is missing";
        EXPECT_FALSE(left.contains("instances/.tmp")) << "a staging folder was left";
    }
}

}  // namespace
}  // namespace halcyon::test
