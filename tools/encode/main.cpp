// Shows how a text is stored in the display code page, for writing letter
// texts of an exact byte length:
//   divan_encode [--poem] [TEXT...]     (no TEXT: one text per line of stdin)
// Prints per text: the byte length, the bytes in hex (screen order, leftmost
// cell first) and the decoded text. Letter texts keep their kashidas;
// --poem drops them as the poem text does.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "resources/Encoder.h"

namespace {

bool show(const std::string& text, divan::EncodeOptions options) {
    try {
        const std::string bytes = divan::encodeText(text, options);
        std::printf("%zu\t", bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            std::printf(i ? " %02x" : "%02x", static_cast<unsigned char>(bytes[i]));
        std::printf("\t%s\n", divan::decodeText(bytes).c_str());
        return true;
    } catch (const divan::EncodeError& e) {
        std::fflush(stdout);
        std::cerr << "divan_encode: " << e.what() << "\n";
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    divan::EncodeOptions options{.keepKashida = true};
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--poem")
            options.keepKashida = false;
        else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: divan_encode [--poem] [TEXT...]\n"
                         "  prints for each text (or each line of stdin): length, hex bytes in\n"
                         "  screen order, and the text decoded back\n";
            return 0;
        } else
            texts.push_back(arg);
    }
    bool ok = true;
    if (texts.empty()) {
        for (std::string line; std::getline(std::cin, line);) ok = show(line, options) && ok;
    } else {
        for (const auto& text : texts) ok = show(text, options) && ok;
    }
    return ok ? 0 : 1;
}
