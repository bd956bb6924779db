/*
 * Builds JSON release-list entries and documents for the tests, and a release server that serves
 * such a list. Entries use ordered_json, so the dumped text keeps keys in the order written here.
 * ListServer fixes its port before anything starts, so the list maker can be given the base
 * address the server will answer on; the list is written into its own TempDir and handed to
 * ReleaseServer as the file it serves.
 */
#include "support/release_lists.h"

#include "app/build_settings.h"

namespace halcyon::test {

JsonEntry sampleEntry(const std::string& base) {
    // The URL embeds the same SHA-256 as the entry, under /artifacts/sha256/, where the release
    // server serves each jar under its own hash.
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

JsonEntry listEntryOf(const Release& release) {
    return {{"profileId", release.profileId},
            {"channel", release.channel},
            {"minecraft", release.minecraft},
            {"loader", release.loader},
            {"releaseId", release.releaseId},
            {"version", release.version},
            {"fileName", release.fileName},
            {"url", release.url},
            {"sha256", release.sha256},
            {"sizeBytes", release.sizeBytes},
            {"sequence", release.sequence},
            {"publishedAt", release.publishedAt},
            {"expiresAt", release.expiresAt},
            {"requirements",
             {{release.loader + "Loader", release.loaderRequirement}, {"java", release.javaRequirement}}},
            {"changelog", {{"en_us", release.changelog}}}};
}

std::string releaseListOf(const std::vector<Release>& releases) {
    std::vector<JsonEntry> entries;
    for (const Release& release : releases) entries.push_back(listEntryOf(release));
    return releaseListText(entries);
}

std::string releaseListText(const std::vector<JsonEntry>& entries) {
    const nlohmann::ordered_json list = {{"schemaVersion", 1}, {"downloads", entries}};
    // Two-space indentation plus a final newline.
    return list.dump(2) + "\n";
}

ListServer::ListServer(const std::function<std::string(const std::string& base)>& makeList, std::uint16_t port)
    : port(port) {
    ReleaseServerOptions options;
    options.port = port;
    // base() reads port, which the initializer list has already set, and dir is constructed before
    // this body runs, so both are ready here.
    const std::string list = makeList(base());
    // An empty text leaves options.list empty, so the server falls back to its own default list.
    if (!list.empty()) {
        writeFile(dir / "downloads.json", list);
        options.list = (dir / "downloads.json").string();
    }
    server = std::make_unique<ReleaseServer>(options);
}

// The default port argument still applies, so a free loopback port is chosen here too.
ListServer::ListServer() : ListServer([](const std::string&) { return std::string(); }) {}

}  // namespace halcyon::test
