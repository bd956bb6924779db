#include "base/json_document.h"

namespace halcyon {

bool jsonNestingWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

JsonDocument parseJsonDocument(std::string_view text) {
    // nlohmann takes a NUL byte for the end of the input; in strict JSON it is
    // never valid (not between tokens, and not unescaped inside a string).
    if (text.find('\0') != std::string_view::npos || !jsonNestingWithin(text, kMaxJsonDepth)) {
        return JsonDocument(JsonDocument::value_t::discarded);
    }
    return JsonDocument::parse(text.begin(), text.end(), nullptr, false, false);
}

std::string jsonStringAt(const JsonDocument& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

std::string dumpJsonDocument(const JsonDocument& document) {
    return document.dump(2, ' ', false, JsonDocument::error_handler_t::replace) + "\n";
}

}  // namespace halcyon
