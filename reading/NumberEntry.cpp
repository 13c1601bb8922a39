// The poem number dialog: digits only, checked against the form's range on
// Enter, wrong keys answered by a blinking message and falling beeps.
#include <algorithm>

#include "reading/Reading.h"
#include "resources/Resources.h"
#include "resources/encoding/Typing.h"
#include "screen/Colours.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {
namespace {

constexpr int kFieldColumn = 38;
constexpr int kFieldWidth = 35;

void clearField(Console& c) {
    c.setColours(std::nullopt, colours::kFieldGround);
    c.moveCursor(20, kFieldColumn);
    c.writeBlanks(kFieldWidth);
}

}  // namespace

void errorTone(System& s) {
    Console& c = s.console;
    setColours(c, colours::kRefusal);
    c.moveCursor(24, 34);
    c.writeText(letterText(texts::errorTone::message));
    for (int f = 4000; f >= 2000; f -= 200) {
        c.tone(f, 0.1);
        c.tone(25000, 3);
    }
    c.moveCursor(24, 34);
    c.writeBlanks(15);
}

bool askPoemNumber(System& s) {
    Console& c = s.console;
    SharedState& st = s.state;
    const PoemType& form = currentForm(s);
    SavedPage below(s);
    drawBox(c, 2, 17, colours::kBoxText);
    c.moveCursor(19, 23);
    c.writeText("<");
    c.writeNumber(form.poemCount, false);
    c.writeText(letterText(texts::askPoemNumber::rangeWord) + " 1>  " +
                letterText(texts::askPoemNumber::entryWord) + " " + form.typeName + " " +
                letterText(texts::askPoemNumber::numberWord));
    c.writeLine("");
    clearField(c);
    st.list.poemIndex = 0;
    int typed = 0;
    while (true) {
        setColours(c, colours::kBoxValue);
        c.moveCursor(20, kFieldColumn + typed, 1);
        const Text key =
            digitKey(waitEntryKey(s));  // the digits of the user's own layout count too
        if (key == keys::esc) {
            below.restore();
            return false;
        }
        if (key == keys::enter) {
            if (st.list.poemIndex >= 1 && st.list.poemIndex <= form.poemCount) return true;
            errorTone(s);
            clearField(c);
            st.list.poemIndex = 0;
            typed = 0;
            continue;
        }
        // A digit typed into a full field is refused like any wrong key.
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && typed < kFieldWidth) {
            c.writeLine(key);
            // However many digits follow, a number past every form's count
            // stays past it (and refused on Enter) without overflowing.
            constexpr long long kPastAnyCount = 1000000000;
            st.list.poemIndex =
                int(std::min(kPastAnyCount, st.list.poemIndex * 10LL + (key[0] - '0')));
            ++typed;
            continue;
        }
        errorTone(s);
    }
}

}  // namespace divan
