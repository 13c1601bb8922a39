#include "search/CrossSearch.h"

#include <algorithm>
#include <cstring>

#include "data/DataFiles.h"
#include "data/FileRead.h"

namespace divan {

std::string_view SearchedCollection::line(int record) const {
    const std::size_t length = std::size_t(description.verseRecord);
    const std::size_t at = std::size_t(record - 1) * length;
    if (record < 1 || at + length > verse.size()) return {};
    return std::string_view(verse).substr(at, length);
}

namespace {

// More than the poem text of the largest divan many times over.
constexpr std::size_t kReadLimit = std::size_t(1) << 30;

// Where each poem's lines lie: its first record and count, by first record.
struct PoemSpan {
    int first;
    int lines;
    int poemNo;
};

std::vector<PoemSpan> poemSpans(const Description& d, const std::string& index) {
    std::vector<PoemSpan> spans;
    const std::size_t length = std::size_t(d.index.length());
    for (int n = 1; n <= d.poemTotal && std::size_t(n) * length <= index.size(); ++n) {
        const PoemIndexRecord r = parsePoemIndex(
            std::string_view(index).substr(std::size_t(n - 1) * length, length), d.index);
        if (r.lineCount >= 1) spans.push_back({r.firstRecord, r.lineCount, n});
    }
    std::sort(spans.begin(), spans.end(),
              [](const PoemSpan& a, const PoemSpan& b) { return a.first < b.first; });
    return spans;
}

void scan(const SearchedCollection& c, int which, const std::vector<PoemSpan>& spans,
          std::string_view word, std::string_view second, std::vector<CrossHit>& hits) {
    const std::size_t length = std::size_t(c.description.verseRecord);
    const char* text = c.verse.data();
    const std::size_t size = c.verse.size() - c.verse.size() % length;
    std::size_t from = 0;
    while (from < size) {
        const void* found = memmem(text + from, size - from, word.data(), word.size());
        if (!found) break;
        const std::size_t at = std::size_t(static_cast<const char*>(found) - text);
        const std::size_t record = at / length;  // from 0
        if (at + word.size() > (record + 1) * length) {
            from = at + 1;  // across two records: no line holds it
            continue;
        }
        from = (record + 1) * length;  // one hit a line
        const int r = int(record) + 1;
        if (!second.empty() && c.line(r).find(second) == std::string_view::npos) continue;
        auto span = std::upper_bound(spans.begin(), spans.end(), r,
                                     [](int rec, const PoemSpan& s) { return rec < s.first; });
        if (span == spans.begin()) continue;
        --span;
        if (r >= span->first + span->lines) continue;  // a record of no poem
        const int form = c.description.formOf(span->poemNo);
        if (form == 0) continue;
        const int number = span->poemNo - c.description.forms[std::size_t(form)].firstPoem + 1;
        hits.push_back({which, span->poemNo, form, number, r - span->first + 1, r});
    }
}

}  // namespace

CrossResult searchCollections(const std::vector<std::filesystem::path>& directories,
                              std::string_view word, const Tables& builtIn,
                              std::string_view second) {
    CrossResult result;
    for (const std::filesystem::path& directory : directories) {
        SearchedCollection c{directory, {}, {}, {}};
        std::string index;
        try {
            c.description = readDescription(directory, builtIn);
            c.verse = CollectionFile(directory, kVerseFile).readWhole(kReadLimit);
            index = CollectionFile(directory, kIndexFile).readWhole(kReadLimit);
        } catch (const std::exception& e) {
            c.fault = e.what();
            c.verse.clear();
        }
        result.collections.push_back(std::move(c));
        const SearchedCollection& kept = result.collections.back();
        if (kept.fault.empty() && kept.description.verseRecord > 0)
            scan(kept, int(result.collections.size()) - 1, poemSpans(kept.description, index), word,
                 second, result.hits);
    }
    return result;
}

}  // namespace divan
