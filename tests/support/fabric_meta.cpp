#include "support/fabric_meta.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

#include "net/http.h"

namespace halcyon::test {

FabricMeta::FabricMeta(FabricMetaOptions options) {
    std::vector<std::string> argv = {HALCYON_PYTHON, hostPath(sourceDir() / "tests/servers/fabric_meta.py"),
                                     "--port", std::to_string(options.port)};
    if (!options.list.empty()) argv.insert(argv.end(), {"--list", hostPath(options.list)});
    if (!options.profile.empty()) argv.insert(argv.end(), {"--profile", hostPath(options.profile)});
    // The child has 30 seconds to print a line starting "PORT "; the text returned is taken as the
    // port number, and an empty result means none was reported.
    const std::string port = child.start(argv, "PORT ", std::chrono::seconds(30));
    const int value = port.empty() ? 0 : std::atoi(port.c_str());
    // atoi yields 0 for non-numeric text, so a garbled port also lands here. ADD_FAILURE does not
    // abort, so the test goes on with listening at 0 and running() false.
    if (value <= 0 || value > 65535) {
        ADD_FAILURE() << "the Fabric meta stand-in did not start on port " << options.port;
        return;
    }
    listening = static_cast<std::uint16_t>(value);
}

std::string FabricMeta::base() const { return "http://127.0.0.1:" + std::to_string(listening); }

std::string FabricMeta::get(const std::string& path) const {
    std::string body;
    const net::Result result = net::getText(base() + path, body);
    EXPECT_TRUE(result.ok) << path << ": " << result.message;
    return body;
}

FabricMetaRequests FabricMeta::requests() const {
    // Parsing without exceptions turns a bad body into a non-object value. Both counters then keep
    // 0, whereas a missing key inside a valid object gives -1.
    const auto counts = nlohmann::json::parse(get("/requests"), nullptr, false);
    FabricMetaRequests out;
    if (counts.is_object()) {
        out.list = counts.value("list", -1);
        out.profile = counts.value("profile", -1);
    }
    return out;
}

}  // namespace halcyon::test
