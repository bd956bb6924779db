// The release server's document about the newest installer: a download
// address is only ever https on the release host.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "net/url.h"
#include "release/installer_update.h"

namespace {

constexpr const char* kHost = "releases.halcyon.example";

// An empty address passes. Any other address must parse as a URL with scheme https and a host
// exactly equal to kHost.
void checkAddress(const std::string& address) {
    if (address.empty()) return;
    const std::optional<halcyon::Url> url = halcyon::parseUrl(address);
    FUZZ_CHECK(url && url->scheme == "https" && url->host == kHost);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<halcyon::InstallerUpdate> update =
        halcyon::parseInstallerUpdate(halcyon::fuzz::asText(data, size), kHost, error);
    // A refused document must give exactly one of these two messages.
    if (!update) {
        FUZZ_CHECK(error == "not valid JSON" || error == "no version");
        return 0;
    }
    // An accepted version is never empty and starts with a digit.
    FUZZ_CHECK(!update->version.empty() && update->version.front() >= '0' && update->version.front() <= '9');
    checkAddress(update->windowsUrl);
    checkAddress(update->linuxUrl);
    return 0;
}
