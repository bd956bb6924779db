// The user's own folders, as the platform layer knows them.
#pragma once

#include <string>

namespace halcyon {

// The Downloads folder, "" when the system names none.
std::string userDownloadsFolder();

}  // namespace halcyon
