#include "tools/import/Import.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "resources/Encoder.h"
#include "resources/encoding/Fold.h"
#include "tools/import/Export.h"
#include "tools/import/Files.h"

namespace divan::import {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCategoryFile = "_cat.json";
constexpr const char* kUnknownMetre = "وزن نامعلوم";
constexpr const char* kUnnamedMetre = "در منبع نیامده";  // feet without a name

// A file of the poet's folder: a regular file inside it, of a bounded size.
template <class T, class Parse>
T parseFile(const fs::path& path, const fs::path& poetDir, Parse parse) {
    const std::string bytes = readRegularFile(path, kExportFileLimit, poetDir);
    try {
        return parse(bytes, path.string());
    } catch (const ExportError& e) {
        throw ImportError(e.what());
    }
}

bool isPoemFile(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

// One poem to read, in its form's order.
struct PoemSource {
    fs::path file;
    std::string listedIn;  // "DIR/_cat.json, Poems[3]" or "--form" for a poem file
};

// The text of one field through the normalisation, with the place named.
class TextReader {
public:
    TextReader(bool dropUnknown, TextCounts& counts) : dropUnknown_(dropUnknown), counts_(counts) {}

    std::string operator()(const std::string& text, const std::string& place) const {
        try {
            return normaliseText(text, dropUnknown_, counts_);
        } catch (const UnknownCharacter& e) {
            throw ImportError(
                place + ": " + e.what() +
                " (the display code page has none; --drop-unknown drops such characters)");
        } catch (const std::invalid_argument& e) {
            throw ImportError(place + ": " + e.what());
        }
    }

private:
    bool dropUnknown_;
    TextCounts& counts_;
};

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "FEET (NAME)" -> feet and name; without parentheses the whole is the feet.
std::pair<std::string, std::string> splitRhythm(const std::string& rhythm) {
    if (!rhythm.empty() && rhythm.back() == ')') {
        const auto open = rhythm.rfind('(');
        if (open != std::string::npos)
            return {trimmed(rhythm.substr(0, open)),
                    trimmed(rhythm.substr(open + 1, rhythm.size() - open - 2))};
    }
    return {trimmed(rhythm), {}};
}

int alphabetPlace(char32_t c) {
    static const std::u32string kAlphabet =
        U"\u0622\u0627\u0623\u0621\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u062F\u0630"
        U"\u0631\u0632\u0698\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u06A9"
        U"\u06AF\u0644\u0645\u0646\u0648\u0624\u0647\u06CC\u0626";
    if (c == U' ' || c == fold::kZwnj) return 0;
    const char32_t f = fold::fold(c);
    const auto at = kAlphabet.find(f);
    return at == std::u32string::npos ? 1000 + int(f) : 1 + int(at);
}

std::vector<int> collationKey(const std::string& utf8) {
    std::vector<int> key;
    for (char32_t c : fold::decodeUtf8(utf8)) key.push_back(alphabetPlace(c));
    return key;
}

class DivanReader {
public:
    explicit DivanReader(const ImportOptions& o)
        : o_(o), text_(o.dropUnknown, divan_.summary.text) {}

    Divan read() {
        checkPoetFolder(o_.poetDir);
        const fs::path poetFile = o_.poetDir / "poet.json";
        const Poet poet = parseFile<Poet>(poetFile, o_.poetDir, parsePoet);
        const fs::path rootFile = o_.poetDir / kCategoryFile;
        const Category root = parseFile<Category>(rootFile, o_.poetDir, parseCategory);

        divan_.poet = text_(poet.nickname.empty() ? poet.name : poet.nickname,
                            poetFile.string() + ": field Nickname");
        if (!o_.title.empty())
            divan_.title = text_(o_.title, "--title");
        else if (!root.title.empty())
            divan_.title = "دیوان " + text_(root.title, rootFile.string() + ": field Title");
        else
            divan_.title = "دیوان " + divan_.poet;
        std::istringstream description(poet.description);
        int paragraph = 0;
        for (std::string line; std::getline(description, line);) {
            ++paragraph;
            std::string p = text_(line, poetFile.string() + ": field Description, paragraph " +
                                            std::to_string(paragraph));
            if (!p.empty()) divan_.about.push_back(std::move(p));
        }

        std::array<std::vector<PoemSource>, kForms + 1> sources;
        std::set<std::string> used;
        int total = 0;
        for (int form = 1; form <= kForms; ++form) {
            for (const std::string& path : o_.forms[form]) {
                if (!used.insert(path).second)
                    throw ImportError("--form: " + path + " is given for two forms");
                if (!addSource(form, path, root, sources[form])) continue;
                divan_.summary.sources[form].push_back(path);
            }
            total += int(sources[form].size());
        }
        if (total == 0)
            throw ImportError(o_.poetDir.string() +
                              ": none of the forms' categories holds a poem (choose them with "
                              "--form N=PATH)");

        readPoems(sources, total);
        int poems = 0;
        for (int form = 1; form <= kForms; ++form) poems += int(divan_.forms[form].size());
        if (poems == 0)
            throw ImportError(o_.poetDir.string() + ": no poem of the forms has a couplet");
        arrangeMeters();
        if (int(divan_.meters.size()) > kDescribedMeters)
            throw ImportError(o_.poetDir.string() + ": the ghazals have " +
                              std::to_string(divan_.meters.size()) + " meters, at most " +
                              std::to_string(kDescribedMeters) + " fit the collection");
        findLeftOut(root, fs::path("."), used);
        return std::move(divan_);
    }

private:
    // A folder that is not a poet's is named for what it is: missing, the
    // export's root, or the folder of all poets.
    static void checkPoetFolder(const fs::path& dir) {
        std::error_code ec;
        const std::string name = dir.string();
        if (!fs::exists(dir, ec)) throw ImportError(name + ": no such folder");
        if (!fs::is_directory(dir, ec))
            throw ImportError(
                name + ": not a folder; a poet's folder of the export (poets/NAME) expected");
        if (fs::exists(dir / "poet.json", ec)) return;
        auto poets = [&](const fs::path& folder) {
            std::vector<std::string> names;
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                if (fs::exists(it->path() / "poet.json", ec))
                    names.push_back(it->path().filename().string());
            std::sort(names.begin(), names.end());
            std::string list;
            for (std::size_t i = 0; i < names.size() && i < 5; ++i)
                list += (i ? ", " : "") + names[i];
            if (names.size() > 5) list += ", ...";
            return std::pair{names.size(), list};
        };
        if (const auto [count, list] = poets(dir / "poets"); count > 0)
            throw ImportError(name + ": the export's root, not a poet's folder: a poet is " +
                              (dir / "poets").string() + "/NAME (" + std::to_string(count) +
                              " here: " + list + ")");
        if (const auto [count, list] = poets(dir); count > 0)
            throw ImportError(name + ": a folder of poets' folders, not a poet's: a poet is " +
                              name + "/NAME (" + std::to_string(count) + " here: " + list + ")");
    }

    // Adds the poems of one path to its form; false when a default path is
    // not in this poet's folder.
    bool addSource(int form, const std::string& path, const Category& root,
                   std::vector<PoemSource>& out) {
        const fs::path where = o_.poetDir / path;
        std::error_code ec;
        if (path == ".") {
            addPoems(root, o_.poetDir, out);
            return true;
        }
        if (isPoemFile(path)) {
            if (!isThere(where)) {
                if (!o_.chosen[form]) return false;
                throw ImportError(where.string() + ": missing (given for form " +
                                  std::to_string(form) + ")");
            }
            out.push_back({where, "--form " + std::to_string(form)});
            return true;
        }
        const fs::path catFile = where / kCategoryFile;
        if (!o_.chosen[form] && !isThere(catFile)) return false;
        if (o_.chosen[form] && (!isThere(where) || !fs::is_directory(where, ec)))
            throw ImportError(where.string() + ": missing, a category folder of " +
                              o_.poetDir.string() + " expected (given for form " +
                              std::to_string(form) + ")");
        addPoems(parseFile<Category>(catFile, o_.poetDir, parseCategory), where, out);
        return true;
    }

    void addPoems(const Category& c, const fs::path& folder, std::vector<PoemSource>& out) {
        const std::string catFile = (folder / kCategoryFile).string();
        for (std::size_t i = 0; i < c.poems.size(); ++i) {
            const std::string field = "Poems[" + std::to_string(i) + "].FullUrl";
            std::string name;
            try {
                name = lastSegment(c.poems[i].fullUrl, catFile, field);
            } catch (const ExportError& e) {
                throw ImportError(e.what());
            }
            out.push_back({folder / (name + ".json"), catFile + ", " + field});
        }
    }

    // One poem read on its own, as the `number`th of its form: the poem
    // (none when it has no line) and what it adds to the summary.
    struct ReadPoem {
        std::optional<ImportedPoem> poem;
        Summary counts;
    };

    // The poems of every form in order. They are read side by side on a few
    // threads, each on its own, and taken in order: the divan, its summary
    // and the progress reports are those of reading them one by one. A poem
    // that fails is read again in its turn, so that the fault told is the
    // first in order, worded as reading one by one words it.
    void readPoems(const std::array<std::vector<PoemSource>, kForms + 1>& sources, int total) {
        std::vector<std::pair<int, const PoemSource*>> work;
        for (int form = 1; form <= kForms; ++form)
            for (const PoemSource& s : sources[form]) work.emplace_back(form, &s);
        std::vector<std::optional<ReadPoem>> read(work.size());
        std::vector<char> ready(work.size(), 0);
        std::mutex lock;
        std::condition_variable readyOne;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> firstFault{work.size()};
        auto worker = [&] {
            for (std::size_t i; (i = next++) < work.size();) {
                std::optional<ReadPoem> r;
                if (i < firstFault) {
                    try {
                        r = readPoem(work[i].first, *work[i].second, 0);
                    } catch (...) {
                        std::size_t seen = firstFault;
                        while (i < seen && !firstFault.compare_exchange_weak(seen, i)) {
                        }
                    }
                }
                const std::lock_guard<std::mutex> hold(lock);
                read[i] = std::move(r);
                ready[i] = 1;
                readyOne.notify_all();
            }
        };
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t wanted = o_.threads > 0     ? std::size_t(o_.threads)
                                   : work.size() < 64 ? 1
                                                      : std::min(cores, 8u);
        const std::size_t helpers = std::min(wanted - 1, work.size());
        std::vector<std::thread> threads;
        struct Join {
            std::vector<std::thread>& threads;
            std::atomic<std::size_t>& next;
            std::size_t end;
            ~Join() {
                next = end;  // an early end leaves the rest unread
                for (std::thread& t : threads) t.join();
            }
        } join{threads, next, work.size()};
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(worker);
        if (helpers == 0) worker();
        int done = 0;
        for (std::size_t i = 0; i < work.size(); ++i) {
            {
                std::unique_lock<std::mutex> hold(lock);
                readyOne.wait(hold, [&] { return ready[i] != 0; });
            }
            const int form = work[i].first;
            // The poem's number in its form is known in its turn only.
            const int number = int(divan_.forms[form].size()) + 1;
            if (!read[i]) read[i] = readPoem(form, *work[i].second, number);
            divan_.summary.add(read[i]->counts);
            if (read[i]->poem) divan_.forms[form].push_back(std::move(*read[i]->poem));
            read[i].reset();
            if (o_.progress) o_.progress(++done, total);
        }
    }

    // Poem `s` of form `form`; `number` (0: not yet known) names it in the
    // messages, which a poem that reads well never shows.
    ReadPoem readPoem(int form, const PoemSource& s, int number) const {
        if (!isThere(s.file))
            throw ImportError(s.file.string() + ": missing (listed in " + s.listedIn + ")");
        const Poem poem = parseFile<Poem>(s.file, o_.poetDir, parsePoem);
        ReadPoem out;
        Summary& sum = out.counts;
        const TextReader normalise(o_.dropUnknown, sum.text);
        const int titlesCutBefore = sum.titlesCut;
        ImportedPoem p;
        p.file = s.file.string();
        const std::string at = p.file + ": poem " + std::to_string(number) + " of form " +
                               std::to_string(form) + " (" + formName(form) + ")";
        p.title = fittedTitle(withoutNumber(normalise(poem.title, at + ", field Title")), sum);
        p.titleCut = sum.titlesCut != titlesCutBefore;
        if (poem.rhythm) {
            p.hasMetre = true;
            p.rhythm = normalise(*poem.rhythm, at + ", field Metre.Rhythm");
        }
        auto leaveOut = [&](const Verse& v, const std::string& why) {
            p.leftOut.push_back("verse " + std::to_string(v.order) + " (" + why + ")");
            ++sum.leftOutVerses[why];
        };
        auto addLine = [&](const Verse& v, std::string text, bool centred) {
            std::string bytes = text.empty() ? std::string() : encoded(text, at, v);
            p.cells.push_back(int(bytes.size()));
            p.encoded.push_back(std::move(bytes));
            p.verses.push_back(v.order);
            p.lines.push_back(std::move(text));
            p.centred.push_back(centred);
        };
        // A couplet of two verses, centred or not; a centred verse with an
        // empty partner stands alone.
        auto addCouplet = [&](const Verse& a, const Verse& b, bool centred) {
            std::string first = line(normalise, a, at), second = line(normalise, b, at);
            if (centred && (first.empty() || second.empty())) {
                const Verse& kept = first.empty() ? b : a;
                leaveOut(first.empty() ? a : b, "empty");
                if (!first.empty() || !second.empty()) {
                    addLine(kept, first.empty() ? second : first, true);
                    addLine(kept, {}, true);
                    ++p.loneCentred;
                }
                return;
            }
            if (first.empty() || second.empty()) {
                ++sum.emptyCouplets;
                leaveOut(a, "a couplet with an empty line");
                leaveOut(b, "a couplet with an empty line");
                return;
            }
            addLine(a, std::move(first), centred);
            addLine(b, std::move(second), centred);
            p.centredCouplets += centred;
        };
        auto addLone = [&](const Verse& v) {
            std::string text = line(normalise, v, at);
            if (text.empty()) return leaveOut(v, "empty");
            addLine(v, std::move(text), true);
            addLine(v, {}, true);
            ++p.loneCentred;
        };
        const Verse* right = nullptr;         // a Right waiting for its Left
        const Verse* centredFirst = nullptr;  // a CenteredVerse1 waiting for its pair
        auto unpaired = [&](const Verse& v, const char* why) {
            ++sum.unpairedLines;
            leaveOut(v, why);
        };
        auto flush = [&] {
            if (right) unpaired(*right, "Right without its Left");
            if (centredFirst) addLone(*centredFirst);
            right = centredFirst = nullptr;
        };
        for (const Verse& v : poem.verses) {
            if (v.position == "Right") {
                flush();
                right = &v;
            } else if (v.position == "Left") {
                if (centredFirst) addLone(*centredFirst);
                centredFirst = nullptr;
                if (right)
                    addCouplet(*right, v, false);
                else
                    unpaired(v, "Left without its Right");
                right = nullptr;
            } else if (v.position == "CenteredVerse1") {
                flush();
                centredFirst = &v;
            } else if (v.position == "CenteredVerse2") {
                if (right) unpaired(*right, "Right without its Left");
                right = nullptr;
                if (centredFirst)
                    addCouplet(*centredFirst, v, true);
                else
                    addLone(v);
                centredFirst = nullptr;
            } else {
                flush();
                leaveOut(v, v.position.empty() ? "no Position" : v.position);
            }
        }
        flush();
        if (p.lines.empty()) {
            sum.poemsLeftOut.push_back(p.file + ": no couplet and no centred verse");
            return out;
        }
        ++sum.poems[form];
        sum.couplets[form] += int(p.lines.size() / 2);
        sum.centredCouplets += p.centredCouplets;
        sum.loneCentred += p.loneCentred;
        sum.centredPoems += p.centredCouplets + p.loneCentred > 0;
        sum.leftOutPoems += !p.leftOut.empty();
        if (!p.hasMetre) ++sum.withoutMetre[form];
        int wide = 0;
        for (int c : p.cells) wide += c > kWidestLine;
        sum.wideLines += wide;
        sum.widePoems += wide > 0;
        sum.widest = std::max(sum.widest, p.widest());
        if ((form == 1 || form == 4 || form == 5) && int(p.lines.size()) > kSinglePageLines)
            ++sum.longPoems;
        out.poem = std::move(p);
        return out;
    }

    static std::string line(const TextReader& normalise, const Verse& v, const std::string& at) {
        std::string text = normalise(v.text, at + ", verse " + std::to_string(v.order));
        if (!text.empty() && (text[0] == '@' || text[0] == '#'))
            throw ImportError(at + ", verse " + std::to_string(v.order) +
                              ": a line may not begin with '" + text[0] + "'");
        return text;
    }

    // The poem page's header already gives the poem's number and form, and
    // the export's number counts within its own category, which need not be
    // the poem's number here: a title that only numbers the poem ("غزل
    // شماره ۱۲") is dropped, and a numbered one keeps its name ("شماره ۳ -
    // NAME" or "شماره ۳ (NAME)" gives NAME).
    static std::string withoutNumber(const std::string& title) {
        static const std::string kNumber = "شماره ";
        const auto at = title.find(kNumber);
        if (at == std::string::npos) return title;
        if (trimmed(title.substr(0, at)).find(' ') != std::string::npos)
            return title;  // more than one word before it
        std::size_t end = at + kNumber.size();
        const std::size_t digitsFrom = end;
        auto byte = [&](std::size_t i) {
            return i < title.size() ? static_cast<unsigned char>(title[i]) : 0;
        };
        while (end < title.size()) {
            if (std::isdigit(byte(end))) {
                ++end;
            } else if ((byte(end) == 0xDB && byte(end + 1) >= 0xB0 && byte(end + 1) <= 0xB9) ||
                       (byte(end) == 0xD9 && byte(end + 1) >= 0xA0 && byte(end + 1) <= 0xA9)) {
                end += 2;  // the Persian and the Arabic-Indic digits
            } else {
                break;
            }
        }
        if (end == digitsFrom) return title;
        std::string rest = trimmed(title.substr(end));
        if (rest.empty()) return {};
        if (rest[0] == '-') return trimmed(rest.substr(1));
        if (rest.front() == '(' && rest.back() == ')')
            return trimmed(rest.substr(1, rest.size() - 2));
        return title;
    }

    // A title wider than the poem page's title row (76 cells inside the
    // frame) is cut at its end and ends in kTitleCut, so the page shows that
    // it goes on (the description file holds no control code, so the lists'
    // cut mark cannot stand there). Each character gives a cell, or is a
    // blank or a joiner between two that do, so no more than the first
    // 4 x 76 characters can remain: the cut is tried on those alone, and a
    // title of any length costs one encoding of it.
    static std::string fittedTitle(const std::string& title, Summary& sum) {
        constexpr std::size_t kTitleCells = 76;
        if (title.empty() || encodeText(title).size() <= kTitleCells) return title;
        ++sum.titlesCut;
        std::string t = title.substr(0, utf8Prefix(title, 4 * kTitleCells));
        while (!t.empty()) {
            // The last character: its continuation bytes, then its first.
            while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80)
                t.pop_back();
            if (!t.empty()) t.pop_back();
            std::string shorter = t;
            while (!shorter.empty() && shorter.back() == ' ') shorter.pop_back();
            const std::string marked = shorter + kTitleCut;
            if (encodeText(marked).size() <= kTitleCells) return marked;
        }
        return {};
    }

    // The bytes of the first `characters` characters of `utf8`.
    static std::size_t utf8Prefix(const std::string& utf8, std::size_t characters) {
        std::size_t n = 0;
        for (std::size_t at = 0; at < utf8.size(); ++at)
            if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && n++ == characters)
                return at;
        return utf8.size();
    }

    static std::string encoded(const std::string& text, const std::string& at, const Verse& v) {
        try {
            return encodeText(text);
        } catch (const EncodeError& e) {
            throw ImportError(at + ", verse " + std::to_string(v.order) + ": " + e.what());
        }
    }

    // The ghazals' meters in presentation order: by name, then feet; the
    // unknown metre last.
    void arrangeMeters() {
        std::vector<ImportedPoem*> ghazals;
        std::vector<std::pair<std::string, std::string>> keys;
        for (ImportedPoem& p : divan_.forms[1]) {
            auto [feet, name] = splitRhythm(p.rhythm);
            if (!p.hasMetre || (feet.empty() && name.empty())) {
                p.hasMetre = false;
                feet.clear();
                name = kUnknownMetre;
            }
            keys.emplace_back(feet, p.hasMetre ? name : std::string());
            ghazals.push_back(&p);
        }
        std::vector<std::pair<std::string, std::string>> distinct(keys.begin(), keys.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::vector<Meter> meters;
        for (const auto& [feet, name] : distinct) {
            const bool unknown = feet.empty() && name.empty();
            meters.push_back({feet, unknown ? kUnknownMetre : name, unknown, 0});
        }
        // Meters the export gives feet without a name follow the named ones.
        std::stable_sort(meters.begin(), meters.end(), [](const Meter& a, const Meter& b) {
            if (a.unknown != b.unknown) return b.unknown;
            if (a.name.empty() != b.name.empty()) return b.name.empty();
            const auto ka = collationKey(a.name), kb = collationKey(b.name);
            if (ka != kb) return ka < kb;
            return collationKey(a.feet) < collationKey(b.feet);
        });
        for (std::size_t i = 0; i < ghazals.size(); ++i) {
            for (std::size_t k = 0; k < meters.size(); ++k) {
                const Meter& m = meters[k];
                if ((m.unknown && keys[i].first.empty() && keys[i].second.empty()) ||
                    (!m.unknown && m.feet == keys[i].first && m.name == keys[i].second)) {
                    ghazals[i]->meter = int(k) + 1;
                    ++meters[k].ghazals;
                    break;
                }
            }
        }
        for (Meter& m : meters)
            if (m.name.empty()) m.name = kUnnamedMetre;
        divan_.meters = std::move(meters);
    }

    // Every category of the poet that holds poems and is not one of the
    // forms' paths, for the summary.
    void findLeftOut(const Category& c, const fs::path& path, const std::set<std::string>& used) {
        const std::string name = path.lexically_normal().generic_string();
        if (!c.poems.empty() && !used.count(name)) {
            int files = 0;
            for (const Entry& e : c.poems) {
                std::string segment;
                try {
                    segment = lastSegment(e.fullUrl, "", "");
                } catch (const ExportError&) {
                }
                files += !(name == "." && used.count(segment + ".json"));
            }
            if (files > 0)
                divan_.summary.categoriesLeftOut.push_back(
                    (name == "." ? std::string("(the root folder)") : name) + " (" +
                    std::to_string(files) + (files == 1 ? " poem)" : " poems)"));
        }
        if (++depth_ > 64) return;
        for (const Entry& child : c.childCats) {
            try {
                const fs::path childPath = path / lastSegment(child.fullUrl, "", "");
                const fs::path file = o_.poetDir / childPath / kCategoryFile;
                findLeftOut(parseFile<Category>(file, o_.poetDir, parseCategory), childPath, used);
            } catch (const std::exception& e) {
                divan_.summary.warnings.push_back(e.what());
            }
        }
        --depth_;
    }

    const ImportOptions& o_;
    Divan divan_;
    TextReader text_;
    int depth_ = 0;
};

}  // namespace

void Summary::add(const Summary& o) {
    for (int form = 0; form <= kForms; ++form) {
        poems[form] += o.poems[form];
        couplets[form] += o.couplets[form];
        withoutMetre[form] += o.withoutMetre[form];
        sources[form].insert(sources[form].end(), o.sources[form].begin(), o.sources[form].end());
    }
    wideLines += o.wideLines;
    widePoems += o.widePoems;
    widest = std::max(widest, o.widest);
    longPoems += o.longPoems;
    titlesCut += o.titlesCut;
    centredCouplets += o.centredCouplets;
    loneCentred += o.loneCentred;
    centredPoems += o.centredPoems;
    for (const auto& [why, count] : o.leftOutVerses) leftOutVerses[why] += count;
    leftOutPoems += o.leftOutPoems;
    unpairedLines += o.unpairedLines;
    emptyCouplets += o.emptyCouplets;
    poemsLeftOut.insert(poemsLeftOut.end(), o.poemsLeftOut.begin(), o.poemsLeftOut.end());
    categoriesLeftOut.insert(categoriesLeftOut.end(), o.categoriesLeftOut.begin(),
                             o.categoriesLeftOut.end());
    warnings.insert(warnings.end(), o.warnings.begin(), o.warnings.end());
    text.add(o.text);
}

const char* formName(int form) {
    static constexpr const char* kNames[] = {"",         "ghazals", "qasidas",
                                             "masnavis", "qit'as",  "ruba'is"};
    return form >= 1 && form <= kForms ? kNames[form] : "";
}

FormMap defaultFormMap() {
    FormMap m;
    m[1] = {"ghazal", "divan/ghazals", "shams/ghazalsh"};
    m[2] = {"ghaside", "mavaez/ghasides"};
    m[3] = {"masnavi.json", "saghiname.json", "mavaez/masnaviat"};
    m[4] = {"ghete", "mavaez/ghete2"};
    m[5] = {"robaee2", "divan/robaees", "shams/robaeesh", "robaee"};
    return m;
}

void applyFormOption(FormMap& map, std::array<bool, kForms + 1>& chosen,
                     const std::string& option) {
    const auto eq = option.find('=');
    const std::string number = option.substr(0, eq);
    if (eq == std::string::npos || number.size() != 1 || number[0] < '1' || number[0] > '5')
        throw ImportError("--form " + option + ": N=PATH[,PATH] with N from 1 to 5 expected");
    const int form = number[0] - '0';
    std::vector<std::string> paths;
    std::string rest = option.substr(eq + 1);
    for (std::size_t start = 0; start <= rest.size() && !rest.empty();) {
        const auto comma = std::min(rest.find(',', start), rest.size());
        std::string path = rest.substr(start, comma - start);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (path.empty() || path.front() == '/')
            throw ImportError("--form " + option + ": a path inside the poet's folder expected");
        paths.push_back(fs::path(path).lexically_normal().generic_string());
        start = comma + 1;
    }
    map[form] = std::move(paths);
    chosen[form] = true;
}

int ImportedPoem::widest() const {
    return cells.empty() ? 0 : *std::max_element(cells.begin(), cells.end());
}

Divan readDivan(const ImportOptions& options) { return DivanReader(options).read(); }

bool persianLess(const std::string& a, const std::string& b) {
    return collationKey(a) < collationKey(b);
}

}  // namespace divan::import
