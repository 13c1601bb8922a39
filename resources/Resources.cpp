#include "resources/Resources.h"

#include <map>
#include <stdexcept>

namespace divan {

const std::map<std::string, std::vector<std::string>, std::less<>>& letterTextTable();

const std::vector<Text>& letterTexts(std::string_view key) {
    const auto& table = letterTextTable();
    auto it = table.find(key);
    if (it == table.end()) throw std::out_of_range("no letter text \"" + std::string(key) + "\"");
    return it->second;
}

const Text& letterText(std::string_view key) {
    const auto& list = letterTexts(key);
    if (list.size() != 1)
        throw std::out_of_range("letter text \"" + std::string(key) + "\" is a list");
    return list.front();
}

}  // namespace divan
