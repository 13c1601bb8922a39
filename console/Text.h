// Texts and key texts: the byte strings every layer passes around.
#pragma once

#include <string>

namespace divan {

// A byte string in the display code page, in screen order (first byte is the
// leftmost cell). Key texts use the same type: "", one byte, or 0 + scan code.
using Text = std::string;

// The key texts of the extended keys (0 followed by the scan code).
namespace keys {
inline const Text up{'\0', char(72)};
inline const Text down{'\0', char(80)};
inline const Text left{'\0', char(75)};
inline const Text right{'\0', char(77)};
inline const Text pgUp{'\0', char(73)};
inline const Text pgDn{'\0', char(81)};
inline const Text home{'\0', char(71)};
inline const Text end{'\0', char(79)};
inline const Text ins{'\0', char(82)};
inline const Text del{'\0', char(83)};
inline const Text f5{'\0', char(63)};
inline const Text f6{'\0', char(64)};
inline const Text enter{"\r"};
inline const Text esc{"\x1b"};
inline const Text backspace{"\b"};
inline const Text tab{"\t"};
inline const Text ctrlC{"\x03"};  // copies the poem shown
// F1-F10 are scan codes 59-68, F11 and F12 are 133 and 134.
inline Text function(int n) {
    int scan = n <= 10 ? 58 + n : 122 + n;
    return Text{'\0', char(scan)};
}
}  // namespace keys

}  // namespace divan
