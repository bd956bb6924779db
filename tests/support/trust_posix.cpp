#include "support/trust.h"

namespace halcyon::test {

// The build root's set-up put the authority into the system's store, which libcurl reads.
bool trustTestAuthority(const std::filesystem::path&, std::string&) { return true; }

}  // namespace halcyon::test
