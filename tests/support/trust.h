// The test certificate authority, trusted by the HTTP client of this system.
#pragma once

#include <filesystem>
#include <string>

namespace halcyon::test {

// Makes the client trust certificates signed by the authority in caCertificate
// (PEM); false with the reason when it cannot.
bool trustTestAuthority(const std::filesystem::path& caCertificate, std::string& error);

}  // namespace halcyon::test
