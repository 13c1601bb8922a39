// The letter texts of the system: written in UTF-8 in resources/texts.json,
// encoded into the display code page at build time.
#pragma once

#include <string_view>
#include <vector>

#include "console/Text.h"

namespace divan {

// The text stored under `key`, e.g. "mainMenu.title". A missing key is a
// fault of the build: it throws std::out_of_range naming the key.
const Text& letterText(std::string_view key);

// A list of texts, e.g. "mainMenu.items" (items in menu order).
const std::vector<Text>& letterTexts(std::string_view key);

}  // namespace divan
