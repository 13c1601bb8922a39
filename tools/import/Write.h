// Writes an imported divan as a collection directory: the builder's source
// and the table-file text into a temporary directory beside the target, the
// builder run on them, the fonts copied, and only then the directory put in
// place by a rename. A failure leaves the target as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/import/Import.h"

namespace divan::import {

struct WriteOptions {
    std::filesystem::path builder;  // the data builder's program
    std::filesystem::path fonts;    // a folder holding BAH1.FNT .. BAH10.FNT, NUM0.FNT .. NUM9.FNT
    bool force = false;             // replace an existing collection
    std::filesystem::path source;   // when not empty, the source text is kept there as well
};

// Throws ImportError: the target is not free (a collection without `force`,
// or a folder of other files), the builder refused the source (its message
// with the poem the line came from), a font is missing, or a write failed.
void writeCollection(const Divan& divan, const std::filesystem::path& target,
                     const WriteOptions& options);

// The table-file text of an imported collection (the builder's ABOUT.txt).
extern const char* const kImportedTableText;

// The builder's message with its source line translated to the place the
// line came from ("SOURCE:LINE: what" -> "PLACE: what").
std::string explainBuilderMessage(const std::string& message, const std::string& sourceName,
                                  const std::vector<std::string>& origins);

}  // namespace divan::import
