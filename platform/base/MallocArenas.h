#pragma once
// glibc gives every thread that allocates an arena of its own, up to eight per processor, and an
// arena keeps what was freed in it. With the app's queues, the network threads and the demo
// server's workers (about 80 threads) the simulator's window held 400 MiB after 20 minutes of use
// for a live heap that never passed 50 MiB; with four arenas it stays near 130 MiB.
namespace base {

// Call first thing in main, before any thread starts. A MALLOC_ARENA_MAX given in the environment
// is left in force.
void limitMallocArenas();

// How many arenas malloc uses now (0 where the C library does not say).
int mallocArenaCount();

inline constexpr int kMallocArenas = 4;

}  // namespace base
