#include "search/Scan.h"

#include "search/Hits.h"

namespace divan {

HitTable scanLineHits(DataFiles& files, const PoemType& form, const ScanWords& words, bool either,
                      HitTable hits, const ScanProgress& progress) {
    hits.clear();
    const WordFinder firstWord(words.first), secondWord(words.second);
    files.dropBlocks();  // every search reads the records afresh
    for (int n = form.firstPoem; n < form.firstPoem + form.poemCount; ++n) {
        if (progress) progress(n);
        const PoemIndexRecord index = files.readPoemIndex(n);
        const int first = index.firstRecord;
        const int count = index.lineCount;
        for (int h = first; h < first + count; ++h) {
            const std::string_view line = files.lineRecord(h);
            if (firstWord.position(line) > 0 || (either && secondWord.position(line) > 0))
                hits.add(n, h - first + 1);
        }
    }
    return hits;
}

BothWordsHits scanBothWords(DataFiles& files, const PoemType& form, const ScanWords& words,
                            BothWordsHits hits, const ScanProgress& progress) {
    hits.lines.clear();
    hits.couplets.clear();
    hits.poems.clear();
    const WordFinder firstWord(words.first), secondWord(words.second);
    Text joined;         // a couplet's two lines, one after the other
    files.dropBlocks();  // every search reads the records afresh
    for (int n = form.firstPoem; n < form.firstPoem + form.poemCount; ++n) {
        bool seenFirst = false, seenSecond = false, seenTogether = false;
        if (progress) progress(n);
        const PoemIndexRecord index = files.readPoemIndex(n);
        const int f = index.firstRecord, lines = index.lineCount;
        for (int k = 0; k < lines; ++k) {
            const std::string_view line = files.lineRecord(f + k);
            const int p1 = firstWord.position(line);
            const int p2 = secondWord.position(line);
            seenFirst = seenFirst || p1 > 0;
            seenSecond = seenSecond || p2 > 0;
            if (p1 > 0 && p2 > 0) {
                hits.lines.add(n, k + 1);
                seenTogether = true;
            } else if ((p1 > 0) != (p2 > 0) && k % 2 == 0 && k + 1 < lines) {
                // A line opening a couplet: both words in its two lines joined.
                // A poem's odd last line has no partner and opens no couplet.
                // The line is copied before its partner is read, which may
                // take the next block of the file.
                joined.assign(line);
                joined.append(files.lineRecord(f + k + 1));
                if (firstWord.position(joined) > 0 && secondWord.position(joined) > 0) {
                    seenTogether = true;
                    hits.couplets.add(n, k + 1);
                }
            }
        }
        if (!seenTogether && seenFirst && seenSecond) hits.poems.add(n);
    }
    return hits;
}

}  // namespace divan
