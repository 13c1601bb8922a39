#include "app/Library.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/CollectionChecks.h"
#include "data/DataFiles.h"
#include "data/FileRead.h"
#include "reading/Reading.h"
#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/Fit.h"
#include "screen/Fonts.h"
#include "screen/KeyLoop.h"
#include "screen/Pages.h"
#include "screen/Painters.h"
#include "screen/RowList.h"
#include "screen/Typesetting.h"
#include "search/CrossSearch.h"
#include "search/Search.h"

namespace divan {
namespace fs = std::filesystem;

namespace {

// The rows of a list screen's bar keys that move its bar (and stay), with
// `rest` after them.
std::vector<KeyRow> listRows(RowList& list, std::vector<KeyRow> rest) {
    std::vector<KeyRow> rows;
    for (const Text& key : {keys::up, keys::down, keys::pgUp, keys::pgDn})
        rows.push_back({key, [&list, key] { return list.move(key) && false; }});
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

constexpr int kFirstRow = 6;  // the tables' rows 6 to 22
constexpr int kRowCount = 17;
constexpr int kRowWidth = 78;  // columns 2 to 79

// Fields from left to right, each fitted to its cells, one blank between.
Text fields(std::initializer_list<std::pair<Text, int>> parts) {
    Text row;
    for (const auto& [text, cells] : parts) {
        if (!row.empty()) row += ' ';
        row += fitLine(text, cells);
    }
    return fitLine(row, kRowWidth);
}

// A Persian field as the lists show their lines: in book, a blank at every
// word boundary that its cells leave room for.
Text spacedField(const System& s, const Text& text, int cells) {
    return spacedText(s.state.typesetting, text, std::size_t(cells));
}

Text number(int n) { return n > 0 ? std::to_string(n) : "-"; }

// An ASCII message shown as it stands: any other byte would take a glyph.
Text plainText(const std::string& message) {
    Text t = message;
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return t;
}

// The frame, the screen's name framed on row 2, its heading band on row 4.
void drawTableScreen(System& s, int page, TextKey name, const Text& heading) {
    Console& c = s.console;
    usePage(s, page);
    drawFrame(c, colours::kScreenFrame);
    const Text title = "----*( " + letterText(name) + " )*----";
    setColours(c, colours::kScreenText);
    c.moveCursor(2, 41 - int(title.size()) / 2);
    c.writeText(title);
    setColours(c, colours::kHeadingBand);
    c.moveCursor(4, 2);
    c.writeText(fitLine(heading, kRowWidth));
}

void paintTableRow(System& s, int row, const Text& text, bool bar) {
    Console& c = s.console;
    setColours(c, bar ? colours::kHighlightBar : colours::kListRow);
    c.moveCursor(row, 2);
    c.writeText(text);
}

}  // namespace

void showMessageBox(System& s, TextKey heading, const std::string& fault) {
    Console& c = s.console;
    drawBox(c, 4, 8, colours::kBoxText);
    const Text& head = letterText(heading);
    c.moveCursor(10, 41 - int(head.size()) / 2);
    c.writeText(head);
    setColours(c, colours::kBoxValue);
    Text rest = plainText(fault);
    for (int row = 11; row <= 13 && !rest.empty(); ++row) {
        std::size_t cut = rest.size() <= 68 ? rest.size() : rest.rfind(' ', 68);
        if (cut == Text::npos || cut == 0) cut = std::min<std::size_t>(68, rest.size());
        c.moveCursor(row, 7);
        c.writeText(rest.substr(0, cut));
        rest = rest.substr(std::min(rest.size(), cut + 1));
    }
    c.moveCursor(std::nullopt, std::nullopt, 0);
    waitForEscOrEnter(s);
}

namespace {

Text titleOf(const LibraryEntry& e) {
    if (!e.description) return plainText(e.name);
    if (!e.description->described || e.description->title.empty())
        return letterText(texts::titleScreen::title);
    return e.description->title;
}

Text poetOf(const LibraryEntry& e) {
    if (!e.description) return "?";
    if (!e.description->described) return letterText(texts::library::samplePoet);
    return e.description->poet;
}

// The five form names of the built-in tables, form 5 first (screen order).
std::array<Text, 5> formNames() {
    std::array<Text, 5> names;
    for (int f = 1; f <= 5; ++f)
        names[std::size_t(5 - f)] = builtInTables().poemTypes[std::size_t(f)].typeName;
    return names;
}

}  // namespace

std::vector<LibraryEntry> libraryEntries(const Surroundings& world, const Tables& builtIn) {
    std::vector<LibraryEntry> entries;
    std::set<std::string> seen;
    auto add = [&](const std::string& name, const fs::path& directory) {
        if (!seen.insert(collectionKey(directory)).second) return;
        LibraryEntry e{name, directory, std::nullopt, {}};
        try {
            e.description = checkCollection(directory, builtIn);
        } catch (const std::exception& error) {
            e.fault = error.what();
        }
        entries.push_back(std::move(e));
    };
    for (const NamedCollection& c : installedCollections(world)) add(c.name, c.directory);
    for (const std::optional<fs::path>& sample :
         {installedSample(world), std::optional<fs::path>(world.buildDataDirectory)}) {
        if (sample && !sample->empty() && world.holdsCollection(*sample)) {
            add("sample", *sample);
            break;
        }
    }
    return entries;
}

void checkWholeCollection(const fs::path& directory, const Surroundings& world) {
    checkCollectionDirectory(directory);
    checkFontFiles(locateFonts(directory, world));
    MappedImages images;
    DataFiles files(directory, &images);
    checkCollectionImages(files.description(), images);
}

void showLibrary(System& s) {
    const Surroundings world = actualSurroundings();
    const std::vector<LibraryEntry> entries = libraryEntries(world, builtInTables());
    const std::string current = collectionKey(s.files.directory());
    const auto names = formNames();
    const LetterTexts headings = letterTexts(texts::library::headings);
    const Text heading = fields({{names[0], 5},
                                 {names[1], 5},
                                 {names[2], 5},
                                 {names[3], 5},
                                 {names[4], 5},
                                 {headings[1], 17},
                                 {headings[0], 30}});
    RowList list(kFirstRow, kRowCount, int(entries.size()), [&](int row, int i, bool bar) {
        if (i < 0) return paintTableRow(s, row, Text(kRowWidth, ' '), false);
        const LibraryEntry& e = entries[std::size_t(i)];
        auto count = [&](int form) {
            return e.description ? number(e.description->forms[std::size_t(form)].poemCount)
                                 : Text();
        };
        paintTableRow(s, row,
                      fields({{count(5), 5},
                              {count(4), 5},
                              {count(3), 5},
                              {count(2), 5},
                              {count(1), 5},
                              {e.description ? spacedField(s, poetOf(e), 17) : poetOf(e), 17},
                              {e.description ? spacedField(s, titleOf(e), 30) : titleOf(e), 30}}),
                      bar);
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (collectionKey(entries[i].directory) == current) list.place(int(i));
    // Del: a front end that keeps the user's collections itself may forget
    // one of them (not the one open); it asks the user first.
    std::set<std::string> users;
    for (const NamedCollection& c : installedCollections(world))
        users.insert(collectionKey(c.directory));
    auto forget = [&] {
        if (entries.empty() || !s.console.forgetsCollections()) return;
        const std::string key = collectionKey(entries[std::size_t(list.chosen())].directory);
        if (users.count(key) && key != current)
            s.console.forgetCollection(entries[std::size_t(list.chosen())].directory.string());
    };
    // A front end that names the collection shown names none meanwhile.
    bool open = true;
    while (open) {
        if (s.console.placesWanted()) {
            ReaderPlace library;
            library.library = true;
            s.console.setPlace(std::move(library));
        }
        drawTableScreen(s, pages::kLibrary, texts::library::name, heading);
        list.draw();
        drawHelpBar(s.console, Bar::library);
        auto moving = [&](const Text& key) {
            if (key == keys::del) forget();
            return list.move(key) && false;
        };
        runKeys(s, Bar::library,
                {leaving(keys::esc, open),
                 {keys::up, [&] { return moving(keys::up); }},
                 {keys::down, [&] { return moving(keys::down); }},
                 {keys::function(3),
                  [&] {
                      showBookmarks(s);
                      return true;
                  }},
                 {keys::function(4),
                  [&] {
                      crossSearch(s, entries);
                      return true;
                  }},
                 {keys::enter,
                  [&] {
                      if (entries.empty()) return false;
                      const LibraryEntry& e = entries[std::size_t(list.chosen())];
                      if (collectionKey(e.directory) == current) {
                          open = false;
                          return true;
                      }
                      try {
                          checkWholeCollection(e.directory, world);
                      } catch (const DataError& error) {
                          showMessageBox(s, texts::library::damaged, error.what());
                          return true;
                      }
                      throw CollectionSwitch{e.directory};
                  }}},
                moving);
    }
    if (s.console.placesWanted()) s.console.setPlace({});
}

namespace {

// The collections the bookmarks name, each opened once for the screen.
class Shelves {
public:
    struct Shelf {
        std::unique_ptr<DataFiles> files;
        std::string fault;
    };
    Shelf& at(const std::string& directory) {
        auto [it, made] = shelves_.try_emplace(directory);
        if (made) {
            try {
                it->second.files = std::make_unique<DataFiles>(directory);
            } catch (const std::exception& e) {
                it->second.fault = e.what();
            }
        }
        return it->second;
    }

private:
    std::map<std::string, Shelf> shelves_;
};

// The first line of poem `number` of `form`, as its list shows it.
Text firstLine(DataFiles& files, int form, int number) {
    const Description& d = files.description();
    if (form < 1 || form > 5 || number < 1 || number > d.forms[std::size_t(form)].poemCount)
        return "?";
    const PoemIndexRecord r =
        files.readPoemIndex(d.forms[std::size_t(form)].firstPoem - 1 + number);
    return files.readLineRecord(r.firstRecord);
}

}  // namespace

void showBookmarks(System& s) {
    Shelves shelves;
    // Read again after every poem opened: a bookmark may have gone there.
    auto current = [&] { return s.store ? s.store->bookmarks() : std::vector<PoemPlace>{}; };
    std::vector<PoemPlace> marks = current();
    const LetterTexts headings = letterTexts(texts::bookmarks::headings);
    const Text heading =
        fields({{headings[2], 40}, {headings[1], 6}, {Text(), 5}, {headings[0], 24}});
    RowList list(kFirstRow, kRowCount, int(marks.size()), [&](int row, int i, bool bar) {
        if (i < 0) return paintTableRow(s, row, Text(kRowWidth, ' '), false);
        const PoemPlace& m = marks[std::size_t(i)];
        Shelves::Shelf& shelf = shelves.at(m.collection);
        if (!shelf.files) {
            return paintTableRow(
                s, row,
                fields({{"?", 40}, {number(m.poem), 6}, {"", 5}, {plainText(m.collection), 24}}),
                bar);
        }
        const Description& d = shelf.files->description();
        const Text poet = d.described ? d.poet : letterText(texts::library::samplePoet);
        const Text form = m.form >= 1 && m.form <= 5 ? d.forms[std::size_t(m.form)].name : Text();
        paintTableRow(s, row,
                      fields({{spacedField(s, firstLine(*shelf.files, m.form, m.poem), 37), 40},
                              {number(m.poem), 6},
                              {spacedField(s, form, 5), 5},
                              {spacedField(s, poet, 24), 24}}),
                      bar);
    });
    while (true) {
        drawTableScreen(s, pages::kBookmarks, texts::bookmarks::name, heading);
        list.draw();
        if (marks.empty()) {
            const Text& none = letterText(texts::bookmarks::empty);
            setColours(s.console, colours::kBoxValue);
            s.console.moveCursor(12, 41 - int(none.size()) / 2);
            s.console.writeText(none);
        }
        drawHelpBar(s.console, Bar::list);
        // Del removes the chosen bookmark; Home and End move the bar.
        auto other = [&](const Text& key) {
            return key == keys::del ? !marks.empty() : list.move(key) && false;
        };
        const Text key = runKeys(s, Bar::list,
                                 listRows(list, {{keys::esc, [] { return true; }},
                                                 {keys::enter, [&] { return !marks.empty(); }}}),
                                 other);
        if (key == keys::esc) return;
        const PoemPlace m = marks[std::size_t(list.chosen())];
        if (key == keys::del) {
            if (s.store && s.store->isBookmarked(m)) s.store->toggleBookmark(m);
        } else {
            try {
                openPoemIn(s, m.collection, m.form, m.poem);
            } catch (const DataError& error) {
                showMessageBox(s, texts::library::damaged, error.what());
            }
        }
        marks = current();
        list.reset(int(marks.size()));
    }
}

namespace {

// The hits of one search, as many as fit, paged.
void showCrossHits(System& s, const CrossResult& result, const Text& word, const Text& second) {
    const LetterTexts headings = letterTexts(texts::crossSearch::headings);
    const Text heading =
        fields({{Text(), 41}, {headings[2], 4}, {headings[1], 6}, {Text(), 5}, {headings[0], 18}});
    const Text count = " " + std::to_string(result.hits.size()) + " " +
                       letterText(texts::crossSearch::hitsLabel) + "  " + word +
                       (second.empty() ? Text() : "  " + second);
    RowList list(kFirstRow, kRowCount, int(result.hits.size()), [&](int row, int i, bool bar) {
        if (i < 0) return paintTableRow(s, row, Text(kRowWidth, ' '), false);
        const CrossHit& h = result.hits[std::size_t(i)];
        const SearchedCollection& c = result.collections[std::size_t(h.collection)];
        const Description& d = c.description;
        const std::string_view stored = c.line(h.record);
        const std::size_t start = stored.find_first_not_of(' ');
        const Text line = start == std::string_view::npos ? Text() : Text(stored.substr(start));
        const Text shown = fitLine(spacedField(s, line, 41), 41);
        const Text poet = d.described ? d.poet : letterText(texts::library::samplePoet);
        paintTableRow(s, row,
                      fields({{shown, 41},
                              {std::to_string((h.line + 1) / 2), 4},
                              {number(h.number), 6},
                              {spacedField(s, d.forms[std::size_t(h.form)].name, 5), 5},
                              {spacedField(s, poet, 18), 18}}),
                      bar);
        // The words marked where the shown line holds them.
        for (const auto& [w, colour] : {std::pair{&word, colours::kFirstWordMark},
                                        std::pair{&second, colours::kSecondWordMark}}) {
            const std::size_t at = w->empty() ? Text::npos : shown.find(*w);
            if (at == Text::npos) continue;
            s.console.setColours(colour);
            s.console.moveCursor(row, 2 + int(at));
            s.console.writeText(*w);
        }
    });
    while (true) {
        drawTableScreen(s, pages::kCrossHits, texts::crossSearch::name, heading);
        setColours(s.console, colours::kScreenLabel);
        s.console.moveCursor(3, 41 - int(count.size()) / 2);
        s.console.writeText(count);
        list.draw();
        drawHelpBar(s.console, Bar::list);
        const Text key = runKeys(
            s, Bar::list,
            listRows(list, {{keys::esc, [] { return true; }}, {keys::enter, [] { return true; }}}),
            [&](const Text& k) { return list.move(k) && false; });
        if (key == keys::esc) return;
        const CrossHit& h = result.hits[std::size_t(list.chosen())];
        try {
            openPoemIn(s, result.collections[std::size_t(h.collection)].directory, h.form, h.number,
                       h.line);
        } catch (const DataError& error) {
            showMessageBox(s, texts::library::damaged, error.what());
        }
    }
}

Text trimmedText(const Text& t) {
    const std::size_t a = t.find_first_not_of(' ');
    if (a == Text::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The word just typed as it is meant: a last letter left in its joined shape
// (no closing blank typed) is closed, so the word is found where it stands
// whole, before a blank, a mark or the line's end, not where a longer word
// goes on from it.
Text searchedWord(const System& s, const Text& typed) {
    const Tables& t = s.tables;
    return TextEntry::closedWord(trimmedText(typed),
                                 {t.keyboardMap, t.joinsNext, t.finalFormDelta});
}

}  // namespace

void crossSearch(System& s, const std::vector<LibraryEntry>& entries) {
    std::vector<fs::path> directories;
    for (const LibraryEntry& e : entries)
        if (e.description) directories.push_back(e.directory);
    Console& c = s.console;
    while (true) {
        usePage(s, pages::kCrossPrompt);
        c.copyPage(pages::kLibrary, pages::kCrossPrompt);
        drawBox(c, 5, 13);
        // A prompt ending in column 71 and the entry line under it.
        auto ask = [&](const Text& prompt, int row) {
            setColours(c, colours::kBoxText);
            c.moveCursor(row, 72 - int(prompt.size()));
            c.writeText(prompt);
            return readTextLine(s, 71, row + 1, 30, UnmappedKeys::ignored);
        };
        const std::optional<Text> first = ask(letterText(texts::crossSearch::prompt), 15);
        if (!first) return;
        const Text word = searchedWord(s, *first);
        if (word.size() < 2) continue;
        // A second word, which the lines must hold as well; Enter alone for none.
        const std::optional<Text> more = ask(letterText(texts::crossSearch::secondPrompt), 18);
        if (!more) continue;
        const Text second = searchedWord(s, *more);
        const CrossResult result = searchCollections(directories, word, builtInTables(), second);
        if (result.hits.empty()) {
            const Text& none = letterText(texts::crossSearch::noHit);
            setColours(c, colours::kBoxValue);
            c.moveCursor(20, 41 - int(none.size()) / 2);
            c.writeText(none);
            c.moveCursor(std::nullopt, std::nullopt, 0);
            waitForEsc(s);
            continue;
        }
        showCrossHits(s, result, word, second);
    }
}

}  // namespace divan
