// The field of the Persian text entry line without the screen: the content as
// `leftPart` and `rightPart` and what each key does to it. `readTextLine`
// wraps it with the cursor, the painting and the key polling.
#pragma once

#include <array>

#include "console/Text.h"

namespace divan {

// The three tables the typing rules use, each indexed by a code 0-255.
struct EntryTables {
    const std::array<int, 256>& keyboardMap;
    const std::array<int, 256>& joinsNext;
    const std::array<int, 256>& finalFormDelta;
};

// What a key the keyboard map gives no letter for (an extended key other than
// the ones the line acts on, a lower-case letter) does: the word search's
// line inserts code 0 for it, the other lines ignore it.
enum class UnmappedKeys { insertCodeZero, ignored };

class TextEntry {
public:
    // What the caller does after a key.
    enum class Step {
        next,          // nothing changed on screen (cursor moves, ignored keys)
        redraw,        // the content changed: paint the field
        redrawFinish,  // the content changed and filled the field: paint, then finish
        finish,        // Enter, Up or Down
        escape,        // Esc: return at once, the field stays as it is
    };

    // Pre: width >= 1; the tables outlive the entry. Starts with width blanks
    // and the cursor on the rightmost cell. After `escape` the caller keeps
    // `rightPart` as the typed text.
    TextEntry(int width, const EntryTables& tables,
              UnmappedKeys unmapped = UnmappedKeys::insertCodeZero);

    // Pre: `key` is a key text: one byte, 0 and a scan code, or one UTF-8
    // character typed on the user's layout.
    Step press(const Text& key);

    // Cells from the field's left edge up to and including the cursor cell.
    const Text& leftPart() const { return leftPart_; }
    // Cells right of the cursor; the cursor's column is right column - its length.
    const Text& rightPart() const { return rightPart_; }
    // The whole field as shown, for an entry that ended normally.
    Text typedText() const { return leftPart_ + rightPart_; }

    // `word` (as typed, without blanks around it) as a blank typed after its
    // last letter would leave it: that letter in its word-final shape, a wide
    // letter with its tail. A word already closed comes back as it is.
    static Text closedWord(const Text& word, const EntryTables& tables);

private:
    bool type(int m);  // false when the key changes nothing
    bool typeUnicode(const Text& key);
    bool closesWord(int prev) const;  // a blank after `prev` writes its final shape
    void closeWord();
    void deleteAtCursor();
    void shiftIntoCursor();  // the cursor cell goes, the text left of it moves right
    void insertAtInsertionPoint(int code);
    int code(const Text& text, std::size_t i) const { return static_cast<unsigned char>(text[i]); }
    int prevCode() const { return rightPart_.empty() ? ' ' : code(rightPart_, 0); }
    int cursorCode() const { return code(leftPart_, leftPart_.size() - 1); }

    EntryTables tables_;
    UnmappedKeys unmapped_;
    Text leftPart_;
    Text rightPart_;
    bool parted_ = false;       // a non-joiner was typed after a letter without a final shape
    bool joinBlocked_ = false;  // the key being typed follows that non-joiner
};

}  // namespace divan
