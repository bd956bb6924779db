/*
 * Linux builds offer the Linux address, empty when none passed.
 */
#include "release/installer_update.h"

namespace halcyon {

const std::string& downloadForThisSystem(const InstallerUpdate& update) { return update.linuxUrl; }

}  // namespace halcyon
