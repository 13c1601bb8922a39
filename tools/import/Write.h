// Writes an imported divan as a collection directory: the data builder run
// on its source into a temporary directory beside the target, the fonts
// copied, and only then the directory put in place by a rename. A failure
// leaves the target as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/import/Import.h"

namespace divan::import {

struct WriteOptions {
    // A folder holding BAH1.FNT .. BAH10.FNT and NUM0.FNT .. NUM9.FNT; empty:
    // the fonts the reader itself would take (the sample's), when it finds any.
    std::filesystem::path fonts;
    bool force = false;            // replace an existing collection
    bool createParents = false;    // make the target's parent folders (the user's collections)
    std::filesystem::path source;  // when not empty, the source text is kept there as well
};

// Throws ImportError: the target is not free (a collection without `force`,
// or a folder of other files), the builder refused the source (its message
// with the poem the line came from), a font is missing, or a write failed.
void writeCollection(const Divan& divan, const std::filesystem::path& target,
                     const WriteOptions& options);

// The table-file text of an imported collection: the builder's paragraphs
// ("" an empty line, "=" a centred heading, {name} a figure).
const std::vector<std::string>& importedTableText();

// The builder's message with its source line translated to the place the
// line came from ("SOURCE:LINE: what" -> "PLACE: what").
std::string explainBuilderMessage(const std::string& message, const std::string& sourceName,
                                  const Divan& divan, const std::vector<SourcePlace>& places);

}  // namespace divan::import
