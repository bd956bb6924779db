// The manifests a pack of version 1.0.3 for Minecraft 1.21.11 with Fabric
// Loader 0.16.14 must hold, byte for byte.
#pragma once

namespace halcyon::test {

inline constexpr const char* kModrinthIndex = R"({
  "formatVersion": 1,
  "game": "minecraft",
  "versionId": "1.0.3",
  "name": "HALCYON",
  "summary": "HALCYON for Minecraft 1.21.11",
  "files": [],
  "dependencies": {
    "minecraft": "1.21.11",
    "fabric-loader": "0.16.14"
  }
}
)";

inline constexpr const char* kCurseForgeManifest = R"({
  "minecraft": {
    "version": "1.21.11",
    "modLoaders": [
      {
        "id": "fabric-0.16.14",
        "primary": true
      }
    ]
  },
  "manifestType": "minecraftModpack",
  "manifestVersion": 1,
  "name": "HALCYON",
  "version": "1.0.3",
  "author": "HALCYON",
  "files": [],
  "overrides": "overrides"
}
)";

}  // namespace halcyon::test
