#pragma once
// Freed memory handed back to the system at once. After a large job (a preview of
// millions of rows) the C library would otherwise keep its high-water mark for the
// rest of the run.

namespace MemoryReturn {

void GiveBack();

}  // namespace MemoryReturn
