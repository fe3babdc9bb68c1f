#include "base/MallocArenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Sixteen threads allocating at once, each holding its block until all have one: unlimited,
// glibc would give most of them an arena of their own.
int arenasAfterBusyThreads() {
    constexpr int kThreads = 16;
    std::barrier together(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&together] {
            auto block = std::make_unique<char[]>(64 * 1024);
            block[0] = 1;
            together.arrive_and_wait();
        });
    for (auto& thread : threads) thread.join();
    return base::mallocArenaCount();
}

TEST(MallocArenas, BusyThreadsShareTheLimitedArenas) {
    if (std::getenv("MALLOC_ARENA_MAX")) GTEST_SKIP() << "MALLOC_ARENA_MAX is set from outside";
    base::limitMallocArenas();
    // Arenas made before the limit (other tests of this program, run in one process) stay.
    const int before = base::mallocArenaCount();
    if (before == 0) GTEST_SKIP() << "this C library does not report its arenas";
    EXPECT_LE(arenasAfterBusyThreads(), std::max(before, base::kMallocArenas));
}

}  // namespace
