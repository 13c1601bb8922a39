// Placeholder until the real encoder lands: ASCII passes through.
#include "resources/Encoder.h"

namespace divan {

Text encodeText(std::string_view utf8, EncodeOptions) {
    for (unsigned char c : utf8)
        if (c >= 128) throw EncodeError("no code yet for non-ASCII text: " + std::string(utf8));
    return Text(utf8);
}

std::string decodeText(std::string_view bytes) { return std::string(bytes); }

}  // namespace divan
