/*
 * Collects the whole response body in memory, through a sink that appends each chunk.
 */
#include "net/http.h"

namespace halcyon::net {

Result getText(const std::string& url, std::string& out, Options options) {
    out.clear();
    return fetch(url, std::move(options), [&out](const char* data, std::size_t size) {
        out.append(data, size);
        return true;
    });
}

}  // namespace halcyon::net
