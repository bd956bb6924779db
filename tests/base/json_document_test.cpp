#include <gtest/gtest.h>

#include <string>

#include "base/json_document.h"

namespace halcyon {
namespace {

std::string nested(std::size_t depth, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Copying or writing a document recurses once per level, so a deep enough
// one would exhaust the stack: it must be refused before it is ever built.
TEST(JsonDocument, RefusesDocumentsNestedTooDeep) {
    EXPECT_FALSE(parseJsonDocument(nested(kMaxJsonDepth)).is_discarded());
    EXPECT_TRUE(parseJsonDocument(nested(kMaxJsonDepth + 1)).is_discarded());
    EXPECT_TRUE(parseJsonDocument(nested(60000, "{\"a\":", "}")).is_discarded());
    EXPECT_TRUE(parseJsonDocument("{\"profiles\":" + nested(200000) + "}").is_discarded());
}

TEST(JsonDocument, CountsOnlyBracketsOutsideStrings) {
    const std::string brackets(5000, '[');
    const JsonDocument document = parseJsonDocument("{\"name\":\"" + brackets + "\\\"{\"}");
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document["name"], brackets + "\"{");

    EXPECT_TRUE(jsonNestingWithin("[[\"]]]]\"]]", 2));
    EXPECT_FALSE(jsonNestingWithin("[[[\"\\\\\"[]]]", 3));  // an escaped backslash ends before the quote
    EXPECT_TRUE(jsonNestingWithin("]]]][[", 2));            // broken text is the parser's to refuse
}

TEST(JsonDocument, RefusesNulCommentsAndBrokenText) {
    for (const std::string& text : {std::string("{}\0junk", 7), std::string("{\"a\":\"x\0\"}", 9),
                                   std::string("{} // note"), std::string("{"), std::string("")}) {
        EXPECT_TRUE(parseJsonDocument(text).is_discarded()) << text;
    }
}

TEST(JsonDocument, WritesKeysInOrderWithTwoSpacesAndAFinalNewline) {
    JsonDocument document = parseJsonDocument(R"({"z":1,"a":{"k":[true,null]}})");
    document["m"] = "G\xE4ste";  // not UTF-8: replaced, never thrown
    EXPECT_EQ(dumpJsonDocument(document),
              "{\n  \"z\": 1,\n  \"a\": {\n    \"k\": [\n      true,\n      null\n    ]\n  },\n"
              "  \"m\": \"G\xEF\xBF\xBDste\"\n}\n");
}

}  // namespace
}  // namespace halcyon
