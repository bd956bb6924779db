// Whether this ARM processor has the SHA-2 instructions, as the kernel reports it.
#include "files/sha256_engines.h"

#if defined(__aarch64__)

#include <asm/hwcap.h>
#include <sys/auxv.h>

namespace halcyon::sha256_engines {

bool armExtensionsPresent() { return (getauxval(AT_HWCAP) & HWCAP_SHA2) != 0; }

}  // namespace halcyon::sha256_engines

#endif
