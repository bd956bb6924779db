// The files a release of version 1.0.3 for Minecraft 1.21.11 with Fabric
// Loader 0.16.14 must produce, byte for byte: the two modpack manifests and a
// new Prism Launcher instance's component list and settings.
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

inline constexpr const char* kNewPrismPack = R"({
  "components": [
    {
      "important": true,
      "uid": "net.minecraft",
      "version": "1.21.11"
    },
    {
      "dependencyOnly": true,
      "uid": "net.fabricmc.intermediary",
      "version": "1.21.11"
    },
    {
      "uid": "net.fabricmc.fabric-loader",
      "version": "0.16.14"
    }
  ],
  "formatVersion": 1
}
)";

inline constexpr const char* kNewInstanceCfg =
    "[General]\nConfigVersion=1.3\nInstanceType=OneSix\niconKey=fabricmc\nname=HALCYON\n";

}  // namespace halcyon::test
