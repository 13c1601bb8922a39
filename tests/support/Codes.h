// Byte strings of the display code page as lists of codes, for readable
// expectations and failure messages.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace divan::test {

inline std::vector<int> codes(const std::string& bytes) {
    return std::vector<int>(reinterpret_cast<const unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
}

inline std::string hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%s%02x", out.empty() ? "" : " ", c);
        out += b;
    }
    return out;
}

}  // namespace divan::test
