// The start-up checks of a collection directory, with or without its
// description file.
#pragma once

#include <filesystem>

#include "data/DataFiles.h"
#include "data/Description.h"

namespace divan {

// The checks of a described collection on file contents held in memory.
void checkDescribedImages(const Description& description, const DataViews& images);

// The checks of the collection's own kind on its files held in memory: a
// described collection against its description, any other by the
// built-in tables (checkDataImages).
void checkCollectionImages(const Description& description, const DataViews& images);

// Checks the collection in `directory` as the reader will read it and
// returns its description: the built-in one (and the checks of
// checkDataFiles) when the directory has no description file. Throws
// DataError on the first fault.
Description checkCollection(const std::filesystem::path& directory, const Tables& tables);

}  // namespace divan
