#include "allocator_setup.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocator()
{
#if defined(__GLIBC__)
    // glibc raises its mmap threshold to the size of each large block freed, so
    // after the first big result every later one comes from the heap, which keeps
    // its high-water mark for the rest of the run (40 MB after a few 100 000-number
    // generations). Fixed thresholds keep large blocks out of the heap and let it
    // shrink again.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024);
#endif
}
