// Placeholders until the reading screens land.
#include "reading/Reading.h"

namespace divan {

void singlePage(System&) {}
void pagedPage(System&) {}
void showPoem(System&) {}
Text justifyLine(System&, const Text& lineText) { return lineText; }
void firstLineList(System&) {}
void paintListRows(System&) {}
void moveListBar(System&, int) {}
void smallTypePicker(System&) {}
void askPoemNumber(System& system) { system.state.escaped = 1; }
void errorTone(System&) {}

}  // namespace divan
