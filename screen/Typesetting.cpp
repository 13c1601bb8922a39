#include "screen/Typesetting.h"

#include <algorithm>

#include "console/Words.h"

namespace divan {

Text spacedText(Typesetting typesetting, const Text& line, std::size_t room) {
    const std::size_t first = line.find_first_not_of(' ');
    if (typesetting != Typesetting::book || first == Text::npos) return line;
    const std::size_t end = line.find_last_not_of(' ') + 1;
    const Text core = line.substr(first, end - first);
    const Text trailing = line.substr(end);
    if (first == 0)
        return spaceWords(core, room > trailing.size() ? room - trailing.size() : 0) + trailing;
    const Text spaced = spaceWords(core, end);
    return Text(end - std::min(end, spaced.size()), ' ') + spaced + trailing;
}

}  // namespace divan
