// The loopback Fabric meta stand-in (tests/servers/fabric_meta.py).
#pragma once

#include <cstdint>
#include <string>

#include "support/test_support.h"

namespace halcyon::test {

struct FabricMetaOptions {
    std::uint16_t port = 0;  // 0 picks a free port; the test program variant expects HALCYON_TEST_META_PORT
    std::string list;        // file served as every loader list instead of the default
    std::string profile;     // file served as every launcher profile instead of the default
};

struct FabricMetaRequests {
    int list = 0;
    int profile = 0;
};

class FabricMeta {
public:
    // Starts at once; a failure to start is reported to GoogleTest and leaves running() false.
    explicit FabricMeta(FabricMetaOptions options = {});
    FabricMeta(const FabricMeta&) = delete;
    FabricMeta& operator=(const FabricMeta&) = delete;

    bool running() const { return listening != 0; }
    std::uint16_t port() const { return listening; }
    std::string base() const;  // http://127.0.0.1:<port>

    // The stand-in's own answer for a path, fetched with a plain client.
    std::string get(const std::string& path) const;
    FabricMetaRequests requests() const;

private:
    ChildProcess child;
    std::uint16_t listening = 0;
};

}  // namespace halcyon::test
