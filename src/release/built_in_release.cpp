/*
 * Builds a fixed Release whose fields are constants except sha256, copied as given, and url, which
 * joins releaseHost, that digest and the file name.
 */
#include "release/built_in_release.h"


namespace halcyon {

Release builtInRelease(std::string_view releaseHost, std::string_view sha256) {
    Release release;
    release.profileId = "halcyon-default";
    release.channel = "stable";
    release.minecraft = "1.21.11";
    release.loader = "fabric";
    release.releaseId = "halcyon-default-stable-1";
    release.version = "1.0.3";
    release.fileName = "halcyon-1.0.3.jar";
    release.sha256 = std::string(sha256);
    // Nothing checks sha256 here, so whatever text is passed ends up in the path as it is.
    release.url = "https://" + std::string(releaseHost) + "/artifacts/sha256/" + release.sha256 + "/" +
                  release.fileName;
    release.sizeBytes = 21044144;
    release.sequence = 1;
    release.loaderRequirement = ">=0.16.5";
    release.changelog = "HALCYON 1.0.3 for Minecraft 1.21.11 with Fabric.";
    return release;
}

}  // namespace halcyon
