#include "release/release.h"

namespace halcyon {

// Builds a source whose list and accepted files both come from the given host over HTTPS.
ReleaseSource defaultReleaseSource(std::string_view releaseHost) {
    ReleaseSource source;
    source.listUrl = "https://" + std::string(releaseHost) + "/v1/downloads.json";
    source.releaseHost = std::string(releaseHost);
    return source;
}

}  // namespace halcyon
