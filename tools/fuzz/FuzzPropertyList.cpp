// The property-list reader: never crashes, and whatever it accepts is written and read back as
// the same tree (the store must never write what it cannot read at the next start).
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "base/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto tree = base::PropertyList::parse(text);
    if (!tree) return 0;
    std::string error;
    auto written = base::PropertyList::serialize(*tree, &error);
    if (!written) {
        std::fprintf(stderr, "accepted but not writable: %s\n", error.c_str());
        FUZZ_CHECK(written);
    }
    auto back = base::PropertyList::parse(*written, &error);
    if (!back) {
        std::fprintf(stderr, "written but not readable: %s\n", error.c_str());
        FUZZ_CHECK(back);
    }
    // Compared as text, so a NaN equals itself.
    FUZZ_CHECK(base::PropertyList::serialize(*back) == written);
    return 0;
}
