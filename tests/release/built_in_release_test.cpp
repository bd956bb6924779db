/*
 * Checks the release built into the program in three ways: its fixed field values, that it
 * survives a round trip through the release-list parser and picker, and that its size and SHA-256
 * match the sample jar on disk as measured by an external program. Each test calls builtInRelease
 * with the build settings' host and digest, and compares the value whole through Release's
 * equality.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/build_settings.h"
#include "release/built_in_release.h"
#include "support/release_lists.h"
#include "release/release.h"
#include "support/test_support.h"

namespace halcyon {
namespace {

using Json = nlohmann::ordered_json;

// The release written out the way the release server would list it.

TEST(BuiltInRelease, HasItsFixedValues) {
    const Release release = builtInRelease(settings::releaseHost, settings::builtInSha256);
    EXPECT_EQ(release.profileId, "halcyon-default");
    EXPECT_EQ(release.channel, "stable");
    EXPECT_EQ(release.minecraft, "1.21.11");
    EXPECT_EQ(release.loader, "fabric");
    EXPECT_EQ(release.releaseId, "halcyon-default-stable-1");
    EXPECT_EQ(release.version, "1.0.3");
    EXPECT_EQ(release.fileName, "halcyon-1.0.3.jar");
    EXPECT_EQ(release.url, std::string("https://") + settings::releaseHost + "/artifacts/sha256/" +
                               settings::builtInSha256 + "/halcyon-1.0.3.jar");
    EXPECT_EQ(release.sizeBytes, 21044144u);
    EXPECT_EQ(release.sha256, settings::builtInSha256);
    EXPECT_EQ(release.publishedAt, "");
    EXPECT_EQ(release.expiresAt, "");
    EXPECT_EQ(release.sequence, 1u);
    EXPECT_EQ(release.loaderRequirement, ">=0.16.5");
    EXPECT_EQ(release.javaRequirement, "");
    EXPECT_EQ(release.changelog, "HALCYON 1.0.3 for Minecraft 1.21.11 with Fabric.");
    EXPECT_EQ(builtInRelease(settings::releaseHost, settings::builtInSha256), release);  // a fresh, equal value on every call
}

TEST(BuiltInRelease, PassesTheReleaseListsEntryChecks) {
    const Release release = builtInRelease(settings::releaseHost, settings::builtInSha256);
    // Makes the release the only entry of a schemaVersion 1 list document, so the parser applies
    // the same entry checks a served list would get.
    const Json document{{"schemaVersion", 1}, {"downloads", Json::array({test::listEntryOf(release)})}};
    const ReleaseSource source = defaultReleaseSource(settings::releaseHost);
    ASSERT_EQ(source.releaseHost, settings::releaseHost);
    std::string error;
    // A fixed clock keeps the outcome independent of the machine's current time.
    const std::int64_t now = 1748779200;  // 2025-06-01T12:00:00Z
    const std::optional<ReleaseList> list = parseReleaseList(document.dump(2), source, now, error);
    ASSERT_TRUE(list.has_value()) << error;
    ASSERT_EQ(list->size(), 1u);
    // Equality after the round trip shows that the list entry format neither drops nor changes any
    // field of the built-in value.
    EXPECT_EQ(list->front(), release);
    const std::optional<Release> picked = pickRelease(*list, source.profileId);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, release);
}

TEST(BuiltInRelease, NamesTheSampleJarsDigest) {
    const std::string path = test::sampleJarPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(std::filesystem::file_size(path), 21044144u);

    // An independent reader: coreutils' sha256sum prints "<digest>  <path>".
    const test::ProcessResult result = test::runProcess({"/usr/bin/sha256sum", test::hostPath(path)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream words(result.out);
    std::string digest;
    words >> digest;
    // A SHA-256 digest in hex is 64 characters. A first word of any other length means the tool
    // printed something unexpected, so the comparison below would tell nothing.
    ASSERT_EQ(digest.size(), 64u) << result.out;

    EXPECT_EQ(digest, settings::builtInSha256);
    const Release release = builtInRelease(settings::releaseHost, settings::builtInSha256);
    EXPECT_EQ(release.sha256, digest);
    EXPECT_EQ(release.sizeBytes, std::filesystem::file_size(path));
    const std::string marker = "/artifacts/sha256/" + digest + "/" + release.fileName;
    // Without this guard, the unsigned subtraction below would wrap around and substr would throw
    // std::out_of_range instead of failing the check.
    ASSERT_GE(release.url.size(), marker.size());
    EXPECT_EQ(release.url.substr(release.url.size() - marker.size()), marker);
}

}  // namespace
}  // namespace halcyon
