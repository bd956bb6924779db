/*
 * Builds the steps an install shows and runs, each with a label, a detail line and a weight, plus
 * the folder and package paths those steps target. Every plan starts with reading the list,
 * downloading and checking the file; the steps after that depend on the destination kind. Weights
 * are relative shares of the progress bar. For example, a Minecraft Launcher plan with an
 * installation totals 6.7, so the 2.6 download is about 39% of it.
 */
#include "install/install_plan.h"

#include "launchers/launcher_folders.h"
#include "release/labels.h"
#include "release/versions.h"

namespace halcyon {
namespace {

// showsBytes defaults to false; in the plan below only the download step sets it.
InstallStep step(StepKind kind, std::string label, std::string detail, double weight, bool showsBytes = false) {
    InstallStep s;
    s.kind = kind;
    s.label = std::move(label);
    s.detail = std::move(detail);
    s.weight = weight;
    s.showsBytes = showsBytes;
    return s;
}

std::string loaderName(const Release& release) { return loaderLabel(release.loader); }

// A release without a loader requirement leaves no dangling space behind.
std::string withRequirement(std::string text, const std::string& requirement) {
    // With an empty requirement the text is returned unchanged; otherwise one space and the
    // requirement are added.
    if (!requirement.empty()) text += " " + requirement;
    return text;
}

std::string summary(const Release& release) {
    return withRequirement("Minecraft " + release.minecraft + " with " + loaderName(release) + " Loader",
                           requirementLabel(release.loaderRequirement));
}

std::string loaderDetail(const Release& release) {
    const std::string requirement = requirementLabel(release.loaderRequirement);
    const std::string target = "for Minecraft " + release.minecraft;
    // With no requirement this gives "for Minecraft 1.20.1"; otherwise the requirement and a space
    // come first.
    return requirement.empty() ? target : requirement + " " + target;
}

}  // namespace

std::string releaseListLabel(std::string_view releaseHost) { return std::string(releaseHost) + "/v1/downloads.json"; }

// Keeps the first 16 hex characters and adds an ellipsis; substr takes a shorter digest whole.
std::string shortChecksum(const std::string& sha256) { return "SHA-256 " + sha256.substr(0, 16) + "\u2026"; }

std::string installTargetFolder(const InstallDestination& destination) {
    switch (destination.kind) {
        case LauncherKind::MinecraftLauncher:
            // Only a new installation with its own game folder keeps mods under halcyon/mods;
            // otherwise the launcher folder's shared mods folder is used.
            if (destination.createInstallation && destination.ownGameFolder) {
                return joinPath(destination.path, {"halcyon", "mods"});
            }
            return joinPath(destination.path, {"mods"});
        case LauncherKind::PrismLauncher:
            // This fixed path serves as the plan's detail text; at run time the Prism step copies
            // into the folder that setUpPrismInstance reports.
            return joinPath(destination.path, {"instances", "HALCYON", "minecraft", "mods"});
        default:
            // Any other kind copies straight into the chosen folder.
            return joinPath(destination.path, {});
    }
}

std::string modpackPath(const InstallDestination& destination, const Release& release) {
    const std::string version = displayVersion(release.version);
    // The Modrinth App gets an .mrpack, and any other kind the CurseForge zip; for example,
    // version 1.2.0 gives "HALCYON-1.2.0.mrpack".
    const std::string name = destination.kind == LauncherKind::ModrinthApp
                                 ? "HALCYON-" + version + ".mrpack"
                                 : "HALCYON-" + version + "-curseforge.zip";
    return joinPath(destination.downloadsFolder, {name});
}

std::vector<InstallStep> buildInstallPlan(const Release& release, const InstallDestination& destination,
                                          std::string_view releaseHost) {
    std::vector<InstallStep> plan;
    plan.push_back(step(StepKind::ReadReleaseList, "Read the release list", releaseListLabel(releaseHost), 0.8));
    plan.push_back(step(StepKind::DownloadFile, "Download HALCYON " + displayVersion(release.version),
                        release.fileName, 2.6, true));
    plan.push_back(step(StepKind::VerifyFile, "Check the file", shortChecksum(release.sha256), 0.7));

    switch (destination.kind) {
        case LauncherKind::MinecraftLauncher:
            plan.push_back(step(StepKind::SetUpLoader, "Set up " + loaderName(release) + " Loader",
                                loaderDetail(release), 1.4));
            plan.push_back(step(StepKind::AddToModsFolder, "Add HALCYON to the mods folder",
                                installTargetFolder(destination), 0.6));
            // The installation step is added only when the player asked for one.
            if (destination.createInstallation) {
                plan.push_back(step(StepKind::CreateInstallation, "Create the HALCYON installation",
                                    "Minecraft Launcher", 0.6));
            }
            break;
        case LauncherKind::CurseForge:
            plan.push_back(step(StepKind::PreparePackage, "Prepare the HALCYON profile",
                                modpackPath(destination, release), 1.4));
            plan.push_back(step(StepKind::OpenPackage, "Show it for import in CurseForge", summary(release), 0.6));
            break;
        case LauncherKind::ModrinthApp:
            plan.push_back(step(StepKind::PreparePackage, "Prepare the HALCYON profile",
                                modpackPath(destination, release), 1.4));
            plan.push_back(step(StepKind::OpenPackage, "Open it in the Modrinth App", summary(release), 0.6));
            break;
        case LauncherKind::PrismLauncher:
            // CreateInstance must come before AddToModsFolder, because the install job copies the
            // jar into the mods folder that CreateInstance reports.
            plan.push_back(step(StepKind::CreateInstance, "Create the HALCYON instance in Prism Launcher",
                                summary(release), 1.4));
            plan.push_back(step(StepKind::AddToModsFolder, "Add HALCYON to the instance",
                                installTargetFolder(destination), 0.6));
            break;
        case LauncherKind::OtherFolder:
            plan.push_back(step(StepKind::CopyToFolder, "Copy HALCYON into the folder",
                                installTargetFolder(destination), 0.6));
            break;
    }
    return plan;
}

}  // namespace halcyon
