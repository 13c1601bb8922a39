// libFuzzer harness: the export's three file readers on raw bytes, then the
// text of every field they return through the normalisation and the encoder.
// A reader may refuse the bytes (ExportError) but nothing else may escape.
#include <cstdint>
#include <string>

#include "resources/Encoder.h"
#include "tools/import/Export.h"
#include "tools/import/Text.h"

namespace {

void normaliseAndEncode(const std::string& text) {
    divan::import::TextCounts counts;
    try {
        const std::string normal = divan::import::normaliseText(text, true, counts);
        // Single blanks inside only, as the source format keeps them.
        if (!normal.empty() && (normal.front() == ' ' || normal.back() == ' ')) __builtin_trap();
        if (normal.find("  ") != std::string::npos) __builtin_trap();
        (void)divan::encodeText(normal);
    } catch (const std::invalid_argument&) {
        // not UTF-8: the JSON reader lets only valid UTF-8 through, so never here
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using namespace divan::import;
    try {
        const Poem p = parsePoem(bytes, "p.json");
        normaliseAndEncode(p.title);
        if (p.rhythm) normaliseAndEncode(*p.rhythm);
        for (const Verse& v : p.verses) normaliseAndEncode(v.text);
    } catch (const ExportError&) {
    }
    try {
        const Category c = parseCategory(bytes, "_cat.json");
        for (const Entry& e : c.poems) {
            try {
                const std::string name = lastSegment(e.fullUrl, "_cat.json", "Poems");
                if (name.find('/') != std::string::npos || name == "..") __builtin_trap();
            } catch (const ExportError&) {
            }
        }
    } catch (const ExportError&) {
    }
    try {
        const Poet p = parsePoet(bytes, "poet.json");
        normaliseAndEncode(p.description);
    } catch (const ExportError&) {
    }
    return 0;
}
