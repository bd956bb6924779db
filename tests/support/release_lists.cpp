#include "support/release_lists.h"

#include "app/build_settings.h"

namespace halcyon::test {

JsonEntry sampleEntry(const std::string& base) {
    const std::string sha = settings::builtInSha256;
    return {{"profileId", "halcyon-default"},
            {"channel", "stable"},
            {"minecraft", "1.21.11"},
            {"loader", "fabric"},
            {"version", "1.0.3"},
            {"fileName", "halcyon-1.0.3.jar"},
            {"url", base + "/artifacts/sha256/" + sha + "/halcyon-1.0.3.jar"},
            {"sha256", sha},
            {"sizeBytes", 21044144},
            {"sequence", 1},
            {"requirements", {{"fabricLoader", ">=0.16.5"}}}};
}

std::string releaseListText(const std::vector<JsonEntry>& entries) {
    const nlohmann::ordered_json list = {{"schemaVersion", 1}, {"downloads", entries}};
    return list.dump(2) + "\n";
}

ListServer::ListServer(const std::function<std::string(const std::string& base)>& makeList, std::uint16_t port)
    : port(port) {
    ReleaseServerOptions options;
    options.port = port;
    const std::string list = makeList(base());
    if (!list.empty()) {
        writeFile(dir / "downloads.json", list);
        options.list = (dir / "downloads.json").string();
    }
    server = std::make_unique<ReleaseServer>(options);
}

}  // namespace halcyon::test
