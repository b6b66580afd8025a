#pragma once
// The memory allocator's settings for turning photos, set once by the program's entry (and by
// benchmarks), never from library code.

// libjpeg allocates a turn's coefficient arrays (megabytes for a camera picture) anew for every
// picture. glibc maps such blocks fresh and unmaps them on release, so each turn paid for
// faulting in zeroed pages, more than the turn itself. This raises glibc's mmap threshold to
// 32 MB and its trim threshold to 128 MB so the blocks are reused from the heap. Nothing
// elsewhere.
void TuneAllocatorForTurns();
