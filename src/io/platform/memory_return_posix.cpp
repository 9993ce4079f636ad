#include "io/platform/memory_return.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryReturn {

void GiveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);  // other C libraries give freed pages back by themselves
#endif
}

}  // namespace MemoryReturn
