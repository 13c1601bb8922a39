// A poem as Unicode text, for the clipboard and for printing.
#pragma once

#include <string>

#include "data/DataFiles.h"

namespace divan {

// The lines of poem `poemNo` in reading order (couplet by couplet, the first
// line of each before the second), one a line, each ended by a line feed,
// after the poem's title and an empty line where its form's page shows
// titles: logical-order UTF-8 as the decoder gives a poem's text, so each
// line encodes to its record's bytes again; a blank record is left out.
// Reads the poem's index and line records.
std::string poemUnicode(DataFiles& files, int poemNo);

}  // namespace divan
