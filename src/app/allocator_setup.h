#pragma once
// How the C library's allocator hands memory back, set before anything is allocated.

// Large blocks (a 600 000-character base set, its layout, the text copies made
// while it is tidied and counted) go back to the system when freed.
void TuneAllocator();
