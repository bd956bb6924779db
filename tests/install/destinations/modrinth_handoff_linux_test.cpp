// Handing a pack to the Modrinth App on Linux: the XDG association for
// modrinth:// addresses names the program, started without a shell.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "install/destinations/modrinth_handoff.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Whether a child of this process has ended without being collected.
bool hasZombieChild() {
    // The command name in each stat line sits in parentheses and may itself contain ')' or spaces,
    // so fields are located from the last ')': the state letter is two characters after it and the
    // parent pid starts four after it.
    for (const auto& process : fs::directory_iterator("/proc")) {
        const std::string stat = readFile(process.path() / "stat");
        const std::size_t close = stat.rfind(')');
        // Skips text with no ')' or too short to hold both fields, so the indexing below stays in
        // range.
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        const char state = stat[close + 2];
        const long parent = std::atol(stat.c_str() + close + 4);
        if (state == 'Z' && parent == getpid()) return true;
    }
    return false;
}

// A fake XDG world: HOME, config and data folders inside a temporary folder,
// so the machine's own associations never take part.
class ModrinthHandOff : public testing::Test {
protected:
    // Saves every variable the hand-off may read, with nullopt for unset ones, so TearDown can
    // restore or unset each; PATH is saved here but changed only by the tests that need it.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_CURRENT_DESKTOP", "PATH"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value == nullptr ? std::optional<std::string>() : std::string(value));
        }
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (dir / "etc-xdg").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        // Two system data folders as a colon-separated list, so a test can place its association
        // in the second one.
        setenv("XDG_DATA_DIRS", ((dir / "usr-local-share").string() + ":" + (dir / "usr-share").string()).c_str(), 1);
        // Unset so that no desktop-specific association list takes part.
        unsetenv("XDG_CURRENT_DESKTOP");
    }

    // Puts each saved variable back, or unsets it if it was absent before SetUp, so later tests
    // see the real environment.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // A program that writes its argument count and arguments, one a line,
    // and its session id to a second file.
    fs::path recorder(const fs::path& at) {
        // The script writes to a temporary file and moves it into place last, so recorded() never
        // reads a half-written record; after stripping its own stat up to the last ") ", field 4
        // is the session id, which the test compares with its own.
        writeFile(at, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                          (dir / "record.tmp").string() + "\"\n" +
                          "stat=$(cat /proc/$$/stat); stat=${stat##*) }; set -- $stat; echo \"$4\" > \"" +
                          (dir / "session.txt").string() + "\"\n/bin/mv \"" + (dir / "record.tmp").string() +
                          "\" \"" + record().string() + "\"\n");
        // The executable bits let the hand-off start the script directly through its shebang line.
        chmod(at.c_str(), 0755);
        return at;
    }

    fs::path record() const { return dir / "record.txt"; }

    // Waits (bounded) for the recorder to have run.
    std::string recorded() const {
        // Polls up to 500 times at 20 ms, about ten seconds, because the program runs detached and
        // openInModrinthApp returns before it has written anything.
        for (int i = 0; i < 500 && !fs::exists(record()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return readFile(record());
    }

    // The extra action group has its own Exec line, so a lookup that read Exec outside [Desktop
    // Entry] would start /bin/false and the record would never appear.
    void desktopEntry(const fs::path& folder, const std::string& id, const std::string& exec) {
        writeFile(folder / id, "[Desktop Entry]\nType=Application\nName=Modrinth App\nExec=" + exec +
                                   "\nMimeType=x-scheme-handler/modrinth;\n[Desktop Action New]\nExec=/bin/false\n");
    }

    TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The Exec quotes a path with spaces and adds %u and a flag, yet the program must receive exactly
// one argument, the pack path, whose spaces, quotes and $HOME show that no shell expanded it.
TEST_F(ModrinthHandOff, StartsTheRegisteredProgramWithThePackAsItsOnlyArgument) {
    const fs::path program = recorder(dir / "opt" / "Modrinth App" / "modrinth app");
    desktopEntry(dir / "data" / "applications", "ModrinthApp.desktop", "\"" + program.string() + "\" %u --flag");
    // Only the modrinth line under [Default Applications] counts; the other associations must be
    // skipped, and the ';' after the desktop id must be tolerated.
    writeFile(dir / "config" / "mimeapps.list",
              "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
              "x-scheme-handler/http=firefox.desktop\nx-scheme-handler/modrinth=ModrinthApp.desktop;\n");
    const std::string pack = (dir / "Downloads" / "HALCYON 1.0.3 \"x\" $HOME.mrpack").string();
    ASSERT_TRUE(openInModrinthApp(pack));
    EXPECT_EQ(recorded(), "1\n" + pack + "\n");
    // Detached: a session of its own, and collected once it ended.
    EXPECT_NE(readFile(dir / "session.txt"), std::to_string(getsid(0)) + "\n");
    // Polls for up to about five seconds until no ended child is left uncollected; zombie keeps
    // the last result for the check below.
    bool zombie = true;
    for (int i = 0; i < 500 && (zombie = hasZombieChild()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(zombie);
}

// The association sits in the second system data folder's mimeapps.list with CRLF line ends and
// names a desktop id that has no file first, so the lookup must pass over it and take the next id.
TEST_F(ModrinthHandOff, FindsAnAddedAssociationInTheSystemFolders) {
    const fs::path program = recorder(dir / "bin" / "modrinth-app");
    desktopEntry(dir / "usr-share" / "applications", "modrinth-app.desktop", program.string() + " %U");
    writeFile(dir / "usr-share" / "applications" / "mimeapps.list",
              "[Added Associations]\r\nx-scheme-handler/modrinth=gone.desktop;modrinth-app.desktop;\r\n");
    ASSERT_TRUE(openInModrinthApp("/tmp/pack.mrpack"));
    EXPECT_EQ(recorded(), "1\n/tmp/pack.mrpack\n");
}

// A bare Exec name is searched along PATH in order, passing over a folder that does not exist.
TEST_F(ModrinthHandOff, LooksUpABareProgramNameInPath) {
    recorder(dir / "bin" / "ModrinthApp");
    setenv("PATH", ("/nonexistent:" + (dir / "bin").string()).c_str(), 1);
    desktopEntry(dir / "data" / "applications", "modrinth.desktop", "ModrinthApp %u");
    writeFile(dir / "data" / "applications" / "defaults.list",
              "[Default Applications]\nx-scheme-handler/modrinth=modrinth.desktop\n");
    ASSERT_TRUE(openInModrinthApp("/tmp/a.mrpack"));
    EXPECT_EQ(recorded(), "1\n/tmp/a.mrpack\n");
}

// Every case must fail without starting anything; the final check that no record exists covers
// them all at once.
TEST_F(ModrinthHandOff, RefusesWhatCannotBeStarted) {
    struct Case {
        const char* label;
        std::string exec;  // empty: no desktop entry at all
        std::string mimeapps;
    };
    const fs::path notExecutable = dir / "bin" / "plain";
    writeFile(notExecutable, "#!/bin/sh\n");
    chmod(notExecutable.c_str(), 0644);
    fs::create_directories(dir / "bin" / "folder");
    const std::string registered = "[Default Applications]\nx-scheme-handler/modrinth=modrinth.desktop\n";
    const Case cases[] = {
        {"nothing registered", (dir / "bin" / "plain").string(), ""},
        {"registered but no desktop entry", "", registered},
        {"the program is missing", (dir / "bin" / "missing").string() + " %u", registered},
        {"the program is not executable", notExecutable.string() + " %u", registered},
        {"the program is a folder", (dir / "bin" / "folder").string() + " %u", registered},
        {"an unquoted path with spaces", (dir / "opt" / "Modrinth App" / "run").string() + " %u", registered},
        {"a bare name not in PATH", "no-such-modrinth-program %u", registered},
        {"only in another section", (dir / "bin" / "plain").string(),
         "[Removed Associations]\nx-scheme-handler/modrinth=modrinth.desktop\n"},
        // Both would depend on the folder the installer happens to run in.
        {"a relative path", "bin/relative-app %u", registered},
        {"a bare name only in a relative PATH folder", "relative-app %u", registered},
    };
    // Real recorder scripts exist at the unquoted path with spaces and in the relative bin folder,
    // so those cases fail because of how the command is read, not because the file is absent.
    recorder(dir / "opt" / "Modrinth App" / "run");
    recorder(dir / "bin" / "relative-app");
    // PATH holds a relative folder that resolves to dir/bin only once the working folder is
    // changed below.
    setenv("PATH", "bin:/nonexistent", 1);
    const fs::path workingFolder = fs::current_path();
    // Makes the relative Exec path and the relative PATH folder point at existing recorders, so
    // refusing them is what the cases check; the old working folder is restored after the loop.
    fs::current_path(dir.path());
    for (const Case& c : cases) {
        // Each case starts with no desktop entry and no user mimeapps.list, so nothing from the
        // previous case carries over.
        fs::remove(dir / "data" / "applications" / "modrinth.desktop");
        fs::remove(dir / "config" / "mimeapps.list");
        if (!c.exec.empty()) desktopEntry(dir / "data" / "applications", "modrinth.desktop", c.exec);
        if (!c.mimeapps.empty()) writeFile(dir / "config" / "mimeapps.list", c.mimeapps);
        EXPECT_FALSE(openInModrinthApp("/tmp/pack.mrpack")) << c.label;
    }
    fs::current_path(workingFolder);
    // The record file would exist if any case had started a recorder.
    EXPECT_FALSE(fs::exists(record()));
}

}  // namespace
}  // namespace halcyon
