/*
 * Keeps one User-Agent text behind a mutex; setUserAgent replaces it and userAgent returns a copy
 * under the lock.
 */
#include <mutex>

#include "net/http.h"

namespace halcyon::net {
namespace {

std::mutex agentLock;
std::string agent = "HalcyonInstaller";

}  // namespace

void setUserAgent(std::string text) {
    std::lock_guard guard(agentLock);
    agent = std::move(text);
}

std::string userAgent() {
    std::lock_guard guard(agentLock);
    return agent;
}

}  // namespace halcyon::net
