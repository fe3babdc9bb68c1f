/*
 * Caps the number of glibc malloc arenas and counts those in use; with another C library the cap
 * does nothing and the count is 0.
 */
#include "base/MallocArenas.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void limitMallocArenas() {
#if defined(__GLIBC__)
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, kMallocArenas);
#endif
}

int mallocArenaCount() {
#if defined(__GLIBC__)
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return 0;
    malloc_info(0, out);
    // fclose flushes the stream and settles text and size, so both are read only after it; the
    // buffer is then ours to free.
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    int count = 0;
    for (auto at = report.find("<heap nr="); at != std::string::npos; at = report.find("<heap nr=", at + 1)) ++count;
    return count;
#else
    return 0;
#endif
}

}  // namespace base
