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

// Throws ImportError when the target is not free: a collection without
// `force`, a folder that holds anything but a collection's files (also with
// `force`), a file; or when the source file is there without `force`. Run
// before the poet is read; writeCollection checks again.
void checkTargets(const std::filesystem::path& target, const WriteOptions& options);

// Builds the collection beside the target and puts it (and the source text)
// in place only when everything succeeded; first clears what interrupted
// imports left in the target's folder. Throws ImportError: the target is
// not free (see checkTargets), the builder refused the source (its message
// with the poem the line came from), a font is missing or damaged, or a
// write failed (with the system's reason). Nothing the import did not write
// is removed.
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
