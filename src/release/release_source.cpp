#include "app/build_settings.h"
#include "release/release.h"

namespace halcyon {

ReleaseSource::ReleaseSource()
    : listUrl(std::string("https://") + settings::releaseHost + "/v1/downloads.json"),
      profileId("halcyon-default"),
      releaseHost(settings::releaseHost) {}

}  // namespace halcyon
