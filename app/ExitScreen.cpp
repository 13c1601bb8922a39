#include "app/ExitScreen.h"

#include <cmath>

#include "resources/Resources.h"
#include "screen/Colours.h"
#include "screen/KeyLoop.h"
#include "screen/Painters.h"

namespace divan {

int dissolveStep(double r) { return int(std::floor(r * 200)) * 10 + 1; }

DissolveParameters dissolveParameters(double r1, double r2, double r3, double r4) {
    return {dissolveStep(r1), int(std::floor(r2 * 16 + 1)), int(std::floor(r3 * 16 + 1)),
            int(std::floor(r4 * 48 + 176))};
}

// The step is odd and no multiple of 5, so it shares no factor with
// 2000 = 2^4 x 5^3: writes 0-1999 reach every cell once, write 2000 cell 0.
int dissolveCell(int i, int step) { return int((long(i) * step) % kScreenCells); }

CellColours dissolveColours(int p, const DissolveParameters& parameters) {
    // Backgrounds 8-15 show as the background 8 lower.
    return {p % parameters.foregroundModulus, (p % parameters.backgroundModulus) & 7};
}

void dissolvePass(Console& c, int step, int code, const DissolveParameters* colour) {
    const Text glyph(1, char(code));
    for (int i = 0; i <= kScreenCells; ++i) {
        int p = dissolveCell(i, step);
        if (colour) {
            CellColours cc = dissolveColours(p, *colour);
            c.setColours(cc.foreground, cc.background);
        }
        c.moveCursor(p / kColumns + 1, p % kColumns + 1);
        c.writeText(glyph);
    }
}

namespace {

void showAnswers(Console& c, int exitChoice) {
    const Text& leave = letterText(texts::exitScreen::leave);
    const Text& stay = letterText(texts::exitScreen::stay);
    setColours(c, colours::kBoxText);
    c.moveCursor(18, 30);
    c.writeText(leave + Text(14, ' ') + stay);
    setColours(c, colours::kChosenAnswer);
    if (exitChoice == 0) {
        c.moveCursor(18, 47);
        c.writeText(stay);
    } else {
        c.moveCursor(18, 30);
        c.writeText(leave);
    }
}

[[noreturn]] void dissolve(System& system) {
    Console& c = system.console;
    c.seedRandom(c.secondsSinceMidnight());
    // Four draws in this order: step, foreground and background moduli, glyph.
    double r1 = c.randomUnit();
    double r2 = c.randomUnit();
    double r3 = c.randomUnit();
    double r4 = c.randomUnit();
    DissolveParameters parameters = dissolveParameters(r1, r2, r3, r4);
    dissolvePass(c, parameters.step, parameters.glyph, &parameters);
    c.waitKeyOrSeconds(1);
    dissolvePass(c, dissolveStep(c.randomUnit()), ' ', nullptr);
    setColours(c, colours::kEndOfRun);
    system.files.close();
    throw SystemEnd{0};
}

}  // namespace

void showExitScreen(System& system) {
    Console& c = system.console;
    int exitChoice = 0;
    drawBox(c, 2, 15, colours::kBoxText);
    c.moveCursor(17, 30);
    c.writeText(letterText(texts::exitScreen::question));
    const Highlight answers{2, keys::left, keys::right,
                            [&c](int choice) { showAnswers(c, choice); }};
    const Text key = moveHighlight(system, answers, exitChoice, [](const Text& key) {
        return key == keys::esc || key == keys::enter;
    });
    // Esc stays, whichever answer is highlighted.
    if (key == keys::enter && exitChoice == 1) dissolve(system);
    c.setColours(std::nullopt, colours::kScreenGround);
    for (int row = 15; row <= 20; ++row) {
        c.moveCursor(row, 3);
        c.writeLine(Text(75, ' '));
    }
}

}  // namespace divan
