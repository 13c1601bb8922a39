// The protocol every screen follows: it draws on the page of its level,
// waits for a key, and a screen that draws over another keeps the page
// below on the save page until it leaves.
#pragma once

#include <functional>
#include <vector>

#include "screen/HelpBars.h"
#include "screen/Pages.h"
#include "screen/System.h"

namespace divan {

// Polls until a key arrives.
inline Text waitKey(System& system) {
    Text key;
    while (key.empty()) key = system.console.pollKey();
    return key;
}

// The next key of a number or text entry; a front end that asks where the
// reader is learns that typing is awaited (the web page opens its keyboard).
inline Text waitEntryKey(System& system) {
    Console& c = system.console;
    if (c.placesWanted()) {
        ReaderPlace typing;
        typing.entry = true;
        typing.library = c.place().library;
        c.setPlace(std::move(typing));
    }
    return waitKey(system);
}

// Makes `page` the screen's level: menuLevel, and the page written and shown.
inline void usePage(System& system, int page) {
    system.state.menu.menuLevel = page;
    system.console.selectPage(page);
}

// The page of menuLevel, copied to the save page when it is made. restore()
// copies it back and shows it again: what was below reappears unchanged.
class SavedPage {
public:
    explicit SavedPage(System& system) : system_(system), page_(system.state.menu.menuLevel) {
        system_.console.copyPage(page_, pages::kSave);
    }
    void restore() {
        system_.console.copyPage(pages::kSave, page_);
        usePage(system_, page_);
    }

private:
    System& system_;
    int page_;
};

// A screen as a table of keys: what each key its help bar names does. The
// action returns true when the screen stops waiting for keys.
struct KeyRow {
    Text key;
    std::function<bool()> act;
};

// The row of the key that leaves a screen redrawn in a loop while `open`.
inline KeyRow leaving(const Text& key, bool& open) {
    return {key, [&open] {
                open = false;
                return true;
            }};
}

// The most keys a bar may name for runKeys (the list, paged reading and
// library bars name six).
inline constexpr std::size_t kMostBarKeys = 8;

// Waits for the keys that `bar` names and runs the row of each; a key the
// bar does not name does nothing, so the bar and the keys that act cannot
// drift apart. Returns the key whose action stopped the wait. A key of the
// bar without a row is a fault of the screen: std::logic_error.
Text runKeys(System& system, Bar bar, const std::vector<KeyRow>& rows);
// As above; every key the bar does not name goes to `other` (the keys a
// screen takes beyond its bar: Home, End, digits), which returns true when
// the screen stops waiting.
Text runKeys(System& system, Bar bar, const std::vector<KeyRow>& rows,
             const std::function<bool(const Text&)>& other);

// Waits for the keys of the Esc-only bar: Esc.
void waitForEsc(System& system);
// Waits for the keys of the Esc and Enter bar; returns the one pressed.
Text waitForEscOrEnter(System& system);

// A highlight over items 0..count-1 that two keys move one item back or
// on, wrapping around at both ends.
struct Highlight {
    int count;
    Text back;
    Text on;
    // Shows the highlight on an item, with whatever is redrawn beside it
    // (every caller gives one).
    std::function<void(int)> show = {};
    // Takes the highlight off an item before it moves; none when `show`
    // redraws every item.
    std::function<void(int)> hide = {};
    // After each move, before the new item is shown.
    std::function<void(int)> moved = {};
};

// Shows the highlight on `item` and moves it with its two keys; every other
// key goes to `other`, which returns true when the wait ends. Returns that
// key, with `item` the item highlighted then.
Text moveHighlight(System& system, const Highlight& highlight, int& item,
                   const std::function<bool(const Text&)>& other);

}  // namespace divan
