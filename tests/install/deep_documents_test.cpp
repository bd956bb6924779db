// Every JSON document the program reads, from the disk or the network, nested
// deep enough to exhaust the stack of anything that recurses per level: each
// reader refuses it with its usual sentence instead of crashing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/build_settings.h"
#include "install/destinations/fabric_loader.h"
#include "install/destinations/minecraft_launcher.h"
#include "install/destinations/prism_launcher.h"
#include "release/installer_update.h"
#include "release/release.h"

namespace halcyon {
namespace {

// Builds the prefix, depth opening brackets, depth closing brackets and the suffix. For example,
// depth 3 with the prefix {"components": and the suffix } gives {"components":[[[]]]}, so the only
// odd thing about the document is how deeply the arrays nest.
std::string deep(const std::string& prefix, std::size_t depth, const std::string& suffix) {
    return prefix + std::string(depth, '[') + std::string(depth, ']') + suffix;
}

// Describes one document the program reads: a name for the trace, the text wrapped around the
// nesting, the reader under test and the exact refusal it must give.
struct Reader {
    const char* document;
    std::string prefix;  // the deep array sits inside an otherwise valid document
    std::string suffix;
    std::function<bool(const std::string&, std::string&)> read;  // false with the error
    // The full sentence expected in error after a refusal, compared with EXPECT_EQ, so a longer
    // message with extra detail would fail.
    std::string error;
};

TEST(DeepDocuments, AreRefusedWithTheDocumentsUsualSentence) {
    const std::vector<Reader> readers = {
        {"launcher_profiles.json", R"({"profiles":{"a":{"name":)", "}}}",
         [](const std::string& text, std::string& error) {
             // The lambdas only report whether a value came back, because the tests look at
             // nothing but refusal and the error text.
             return editLauncherProfiles(text, LauncherProfileEntry{}, error).has_value();
         },
         "launcher_profiles.json could not be read"},
        {"mmc-pack.json", R"({"components":)", "}",
         [](const std::string& text, std::string& error) {
             return updatePrismPack(text, "1.21.11", "0.16.14", error).has_value();
         },
         "the instance's mmc-pack.json could not be read"},
        {"Fabric's loader list", R"([{"loader":{"version":"0.16.14","stable":true},"x":)", "}]",
         [](const std::string& text, std::string& error) {
             return selectLoaderVersion(text, "", error).has_value();
         },
         "Fabric's version list could not be read"},
        {"Fabric's launcher profile", R"({"id":"fabric-loader-0.16.14-1.21.11","libraries":)", "}",
         [](const std::string& text, std::string& error) { return readProfileId(text, error).has_value(); },
         "Fabric's launcher profile could not be read"},
        {"the release list", R"({"schemaVersion":1,"downloads":)", "}",
         [](const std::string& text, std::string& error) {
             return parseReleaseList(text, defaultReleaseSource(settings::releaseHost), 0, error).has_value();
         },
         "the release list is not valid JSON"},
        {"the installer update document", R"({"version":"9.9.9","x":)", "}",
         [](const std::string& text, std::string& error) { return parseInstallerUpdate(text, settings::releaseHost, error).has_value(); },
         "not valid JSON"},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.document);
        // Each depth is about a hundred times the one before. The last one builds a text of
        // 4,000,000 brackets plus the prefix and suffix.
        for (const std::size_t depth : {std::size_t{600}, std::size_t{60000}, std::size_t{2000000}}) {
            std::string error;
            // Streaming depth labels any failure with the depth that caused it. SCOPED_TRACE adds
            // the document's name.
            EXPECT_FALSE(reader.read(deep(reader.prefix, depth, reader.suffix), error)) << depth;
            EXPECT_EQ(error, reader.error);
        }
        // A modest depth is still read.
        std::string error;
        // The result is deliberately not checked, because this document may still be refused for
        // other reasons. The only requirement is that the refusal is not the deep-document
        // sentence.
        reader.read(deep(reader.prefix, 8, reader.suffix), error);
        EXPECT_NE(error, reader.error);
    }
}

}  // namespace
}  // namespace halcyon
