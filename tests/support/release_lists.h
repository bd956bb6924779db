// Release lists for the tests: entries built from the sample release, the
// list document around them, and a loopback server whose list names itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "release/release.h"
#include "support/servers.h"
#include "support/test_support.h"

namespace halcyon::test {

using JsonEntry = nlohmann::ordered_json;

// One stable entry of the default profile for the sample jar served at base
// ("http://127.0.0.1:<port>").
JsonEntry sampleEntry(const std::string& base);

// Every field of a release as the list writes it.
JsonEntry listEntryOf(const Release& release);

// {"schemaVersion": 1, "downloads": [entries...]}
std::string releaseListText(const std::vector<JsonEntry>& entries);
std::string releaseListOf(const std::vector<Release>& releases);

// A release server on a port chosen up front, so that its list can name it.
class ListServer {
public:
    // makeList gets the server's base address; an empty list means the default one.
    explicit ListServer(const std::function<std::string(const std::string& base)>& makeList,
                        std::uint16_t port = freeLoopbackPort());
    ListServer();  // the server's default list

    bool running() const { return server->running(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string listUrl() const { return base() + "/v1/downloads.json"; }
    ReleaseServer& releaseServer() { return *server; }

private:
    std::uint16_t port;
    TempDir dir;
    std::unique_ptr<ReleaseServer> server;
};

}  // namespace halcyon::test
