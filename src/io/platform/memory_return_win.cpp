#include "io/platform/memory_return.h"

#include <malloc.h>
#include <windows.h>

namespace MemoryReturn {

void GiveBack()
{
    _heapmin();
    HeapCompact(GetProcessHeap(), 0);
}

}  // namespace MemoryReturn
