#include "search/TextEntry.h"

#include <utility>

#include "resources/encoding/Typing.h"

namespace divan {
namespace {

constexpr int kTailWide = 144;
constexpr int kTailTooth = 160;

bool isInitial(int c) { return c == 229 || c == 233 || c == 250; }
bool isMedial(int c) { return c == 228 || c == 232 || c == 249; }
bool isTail(int c) { return c == kTailWide || c == kTailTooth; }

}  // namespace

TextEntry::TextEntry(int width, const EntryTables& tables, UnmappedKeys unmapped)
    : tables_(tables), unmapped_(unmapped), leftPart_(std::size_t(width), ' ') {}

Text TextEntry::closedWord(const Text& word, const EntryTables& tables) {
    if (word.empty()) return word;
    TextEntry entry(int(word.size()) + 2, tables);
    entry.rightPart_ = word;
    entry.leftPart_.resize(2);
    if (!entry.closesWord(entry.prevCode())) return word;
    entry.closeWord();
    return entry.rightPart_;
}

TextEntry::Step TextEntry::press(const Text& key) {
    if (key.empty()) return Step::next;
    // A non-joiner parts only the letter typed right after it.
    joinBlocked_ = std::exchange(parted_, false);
    const int first = code(key, 0);
    if (first == 27) return Step::escape;
    if (first == 13 || key == keys::up || key == keys::down) return Step::finish;
    if (key == keys::right) {
        if (!rightPart_.empty()) {
            leftPart_ += rightPart_.front();
            rightPart_.erase(0, 1);
        }
        return Step::next;
    }
    if (key == keys::left) {
        if (leftPart_.size() >= 2) {
            rightPart_.insert(rightPart_.begin(), leftPart_.back());
            leftPart_.pop_back();
        }
        return Step::next;
    }
    if (key == keys::del) {
        deleteAtCursor();
    } else if (first == 8) {
        if (rightPart_.empty()) return Step::next;
        rightPart_.erase(0, 1);
        leftPart_.insert(leftPart_.begin(), ' ');
    } else if (isUnicodeKey(key)) {
        if (!typeUnicode(key)) return Step::next;
    } else {
        const int m = tables_.keyboardMap[first];
        if (m == 0 && unmapped_ == UnmappedKeys::ignored) return Step::next;
        if (!type(m)) return Step::next;
    }
    return leftPart_.empty() ? Step::redrawFinish : Step::redraw;
}

bool TextEntry::type(int m) {
    const int prev = prevCode();
    if (tables_.joinsNext[prev] == 1 &&
        !joinBlocked_) {  // after a joining letter: the joined shape
        if (isInitial(m)) m -= 1;
        if (m == 139) m = 140;
    }
    if (prev == 241 && m == 140) {  // lam then alef: the ligature
        rightPart_[0] = char(240);
        return true;
    }
    if (isTail(cursorCode()) && m == ' ') return false;  // a blank on a tail cell
    if (m == ' ' && closesWord(prev)) {
        closeWord();  // a blank closes a word that has a final shape
        return true;
    }
    insertAtInsertionPoint(m);  // everything else, code 0 included
    return true;
}

// A character of the user's own layout is typed as the key that gives it;
// a non-joiner closes a word where a blank would, and stores no blank; after
// a joining letter without a final shape (tah, zah) it parts the next letter
// typed from it, as the encoder does.
bool TextEntry::typeUnicode(const Text& key) {
    const UnicodeKey u = unicodeKeyOf(key);
    switch (u.kind) {
        case UnicodeKey::Kind::key:
        case UnicodeKey::Kind::digit:
            return type(tables_.keyboardMap[u.value]);
        case UnicodeKey::Kind::wordBreak:
            if (closesWord(prevCode())) return type(' ');
            parted_ = tables_.joinsNext[prevCode()] == 1;
            return false;
        case UnicodeKey::Kind::code:
            insertAtInsertionPoint(u.value);
            return true;
        case UnicodeKey::Kind::refused:
            break;
    }
    return false;
}

bool TextEntry::closesWord(int prev) const {
    return tables_.finalFormDelta[prev] != 0 || prev == 234 || prev == 237 || prev == 238;
}

void TextEntry::closeWord() {
    const int p = prevCode();
    const bool prevPrevJoins = rightPart_.size() > 1 && tables_.joinsNext[code(rightPart_, 1)] == 1;
    rightPart_[0] = char(p - tables_.finalFormDelta[p]);       // the final shape
    if (p == 253 && prevPrevJoins) rightPart_[0] = char(252);  // yeh after a joining letter
    if ((p >= 147 && p <= 153) || p == 234 || p == 237 || p == 238)
        insertAtInsertionPoint(kTailWide);  // the wide letters' tail
    else if (p >= 168 && p <= 175)
        insertAtInsertionPoint(kTailTooth);  // the tooth letters' tail
    if (!leftPart_.empty()) {                // the letter after the break starts a word
        int c = cursorCode();
        if (isMedial(c)) c += 1;
        if (c == 140) c = 139;
        leftPart_.back() = char(c);
    }
}

void TextEntry::insertAtInsertionPoint(int c) {
    leftPart_.erase(0, 1);
    rightPart_.insert(rightPart_.begin(), char(c));
}

void TextEntry::shiftIntoCursor() {
    leftPart_.insert(leftPart_.begin(), ' ');
    leftPart_.pop_back();
}

void TextEntry::deleteAtCursor() {
    shiftIntoCursor();  // the cell goes, the text left of it moves right
    const int p = prevCode();
    int c = cursorCode();
    if (tables_.joinsNext[p] == 1) {  // the letter now under the cursor joins the one before
        if (isInitial(c)) c -= 1;
        if (c == 139) c = 140;
        leftPart_.back() = char(c);
    }
    if (p == 241 && (cursorCode() == 139 || cursorCode() == 140)) {  // alef after lam: the ligature
        shiftIntoCursor();
        rightPart_[0] = char(240);
    }
    if (isTail(cursorCode())) shiftIntoCursor();  // a wide letter's tail goes with it
}

}  // namespace divan
