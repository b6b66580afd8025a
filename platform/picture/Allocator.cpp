/*
 * Sets two glibc malloc limits for the whole process; without glibc it does nothing.
 */
#include "platform/picture/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc systems
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocatorForTurns()
{
#if defined(__GLIBC__)
    // Setting this by hand also stops glibc from adjusting the threshold itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}
