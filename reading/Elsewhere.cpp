// A poem of another collection, shown on the poem page over the screen that
// asked for it, with that collection's files and forms.

#include "data/CollectionChecks.h"
#include "data/Locations.h"
#include "reading/Reading.h"

namespace divan {

// Shows the poem through the caller's own System when both directories yield the same collection
// key, and otherwise through a temporary System built on the other collection's files and tables.
// Both paths end in showPoemAt, which sets the list state for showPoem and puts it back
// afterwards.
void openPoemIn(System& from, const std::filesystem::path& directory, int form, int poem,
                int markLine) {
    if (collectionKey(directory) == collectionKey(from.files.directory())) {
        showPoemAt(from, form, poem, markLine);
        return;
    }
    MappedImages images;
    DataFiles files(directory, &images);
    checkCollectionImages(files.description(), images);
    files.loadFirstLines(images);
    const Tables tables = describedTables(fillTables(), files.description());
    System there{from.console, tables,     files,
                 {},           from.hooks, locateFonts(directory, actualSurroundings()),
                 from.store};
    // Only these two settings carry over; the rest of the new state starts fresh.
    there.state.menu = from.state.menu;
    there.state.typesetting = from.state.typesetting;
    showPoemAt(there, form, poem, markLine);
}

void showPoemAt(System& s, int form, int poem, int markLine) {
    ListState& list = s.state.list;
    // A copy, since list is a reference into the shared state that the lines below overwrite.
    const ListState before = list;
    list.currentType = form;
    list.poemIndex = poem;
    list.listTop = poem;
    list.listRow = 1;
    list.fromHitList = markLine > 0;
    list.markLineHit = markLine > 0;
    list.markCoupletHit = false;
    HitTable& hits = s.state.search.lineHits;
    const HitTable kept = hits;
    if (markLine > 0) {
        hits.clear();
        // Poem number across all forms: firstPoem 10 and poem 3 give 12.
        hits.add(s.tables.poemTypes[std::size_t(form)].firstPoem - 1 + poem, markLine);
        list.hitIndex = 1;
    }
    showPoem(s);
    hits = kept;
    list = before;
}

}  // namespace divan
