// The records that travel between the install plan, the runs and their owners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launchers/launcher_kind.h"
#include "release/release.h"

namespace halcyon {

// Asked before each transfer and chunk; true once the run is cancelled.
using CancelCheck = std::function<bool()>;

struct InstallDestination {
    LauncherKind kind = LauncherKind::OtherFolder;
    std::string path;
    bool found = false;
    bool createInstallation = true;  // Minecraft Launcher: add an installation entry
    bool ownGameFolder = true;       // Minecraft Launcher: that entry gets its own game folder
    std::string downloadsFolder;     // where modpack files are saved
};

struct InstallRequest {
    Release release;
    InstallDestination destination;
    ReleaseSource source;
    std::string profileIcon;  // "data:image/png;base64,..." URL
    std::function<bool(const std::string&)> openUrl;  // empty in the headless mode
    bool handOffPackage = false;
    std::string fabricMeta;  // base address of Fabric's meta service, no trailing slash
};

enum class StepKind : std::int32_t {
    ReadReleaseList = 0,
    DownloadFile = 1,
    VerifyFile = 2,
    SetUpLoader = 3,
    AddToModsFolder = 4,
    CreateInstallation = 5,
    CreateInstance = 6,
    PreparePackage = 7,
    OpenPackage = 8,
    CopyToFolder = 9,
};

// A failing step stays Active; the run's failed flag says the rest.
enum class StepState : std::int32_t { Pending = 0, Active = 1, Complete = 2 };

struct InstallStep {
    StepKind kind = StepKind::ReadReleaseList;
    std::string label;
    std::string detail;
    double weight = 0.0;
    bool showsBytes = false;
    StepState state = StepState::Pending;
};

struct InstallProgress {
    std::vector<InstallStep> steps;
    float fraction = 0.0f;
    std::string status;
    bool finished = false;
    bool failed = false;
    std::string message;
    std::string packagePath;
    bool packageOpened = false;
    std::string versionLabel;
};

}  // namespace halcyon
