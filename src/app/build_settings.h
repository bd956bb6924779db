// Values chosen when the program is built (CMake cache variables).
#pragma once

namespace halcyon::settings {

extern const char* const releaseHost;    // release server host name
extern const char* const webAddress;     // product web address, shown in the user agent
extern const char* const appId;          // reverse-domain application identifier
extern const char* const fabricMeta;     // Fabric meta service base address, no trailing slash
extern const char* const builtInSha256;  // SHA-256 of the built-in release's jar

}  // namespace halcyon::settings
