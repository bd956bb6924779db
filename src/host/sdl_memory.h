// How SDL gets its memory.
#pragma once

namespace halcyon {

// Hands SDL allocation functions that ask for large pages behind blocks of
// several MiB (the window's buffer, textures, a read-back frame): SDL fills
// such a block right after allocating it, and on small pages that costs a
// page fault every 4 KiB. Call before anything else of SDL; calling again
// changes nothing.
void useLargePagesForSdl();

}  // namespace halcyon
