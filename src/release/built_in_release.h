// The release the program carries for the screenshot mode.
#pragma once

#include "release/release.h"

namespace halcyon {

Release builtInRelease();

}  // namespace halcyon
