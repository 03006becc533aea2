#pragma once

// One fuzz harness per source file. Built with GW_LIBFUZZER, the file is a
// libFuzzer target of its own; otherwise the harness registers itself with
// the corpus replay that runs in the test suite.

#include <cstddef>
#include <cstdint>

namespace gw::fuzz {

using Harness = int (*)(const std::uint8_t *data, std::size_t size);

// Adds a harness to the replay's table; its corpus is fuzz/corpus/<name>.
bool registerHarness(const char *name, Harness harness);

} // namespace gw::fuzz

#ifdef GW_LIBFUZZER
#define GW_FUZZ_TARGET(name)                                                                                           \
    static int fuzzOne(const std::uint8_t *data, std::size_t size);                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return fuzzOne(data, size); }  \
    static int fuzzOne(const std::uint8_t *data, std::size_t size)
#else
#define GW_FUZZ_TARGET(name)                                                                                           \
    static int fuzzOne(const std::uint8_t *data, std::size_t size);                                                    \
    [[maybe_unused]] static const bool registered_##name = gw::fuzz::registerHarness(#name, fuzzOne);                  \
    static int fuzzOne(const std::uint8_t *data, std::size_t size)
#endif
