// libFuzzer harness: the index field reader, the index record parser and the
// meter list cut, on raw bytes.
#include <cstdint>
#include <string>

#include "data/DataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)divan::readIndexField(bytes);
    (void)divan::parsePoemIndex(bytes);
    for (int m = 0; m <= 38; ++m) {
        divan::Text list = divan::meterList(bytes, m);
        if (list.size() > bytes.size()) __builtin_trap();
    }
    return 0;
}
