// Generates a sample collection source: a deterministic, seeded stand-in for
// a real edition, with hemistichs made of a Persian vocabulary.
//   divan_gencollection --seed N --vocabulary FILE [--texts TEXTS.json] [--ascii]
//                       [--described] [--forms G,Q,M,T,R] [--meters K]
//                       [--widest W] [--longest C] OUT.txt
// Without options it writes the bundled sample: the forms, counts, meters
// and widths of the built-in tables, in the classic source format. With
// --described it writes a described source (@collection, @sample, @about,
// @metre): --forms gives the poems per form, --meters the number of meters,
// --widest the widest W (up to 71: wider lines are shown stacked) and
// --longest the most couplets of a ghazal.
// With --ascii the words are written in a plain Latin transliteration
// instead (a collection for trying the tools on ASCII alone).
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/Format.h"
#include "resources/Encoder.h"

using divan::kDescribedLineBytes;
using divan::kDescribedMeters;
using divan::kDescribedPoemLines;
using divan::kWidestLine;

namespace {

// The bundled sample's figures: poems per form, couplets per form and the
// ghazals of each of its 37 meters. They are the sample's own: the reader's
// built-in tables hold the same numbers, and the data builder checks that
// they agree.
constexpr int kSamplePoems[6] = {0, 495, 5, 2, 34, 42};
constexpr int kCoupletTotal[6] = {0, 4175, 162, 87, 137, 84};
constexpr int kSampleMeters = 37;
constexpr int kSampleMeterGhazals[38] = {0, 4, 19, 11, 7,  34, 30, 44, 6,  1,  1, 1,  3,
                                         3, 1, 2,  32, 4,  35, 32, 46, 17, 10, 4, 20, 1,
                                         2, 5, 1,  34, 38, 19, 2,  1,  9,  11, 1, 4};
constexpr int kLowestWidth = 24;

// splitmix64: the same sequence on every platform for a given seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0..n-1. Pre: n > 0.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    bool chance(double p) { return unit() < p; }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (int i = int(v.size()) - 1; i > 0; --i) std::swap(v[i], v[below(i + 1)]);
    }
    // An index drawn with the given weights.
    int weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights) total += w;
        double x = unit() * total;
        for (std::size_t i = 0; i < weights.size(); ++i)
            if ((x -= weights[i]) < 0) return int(i);
        return int(weights.size()) - 1;
    }

private:
    std::uint64_t state_;
};

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
        out += c;
        i += extra + 1;
    }
    return out;
}

// A Latin stand-in for a Persian word, one letter for one letter.
std::string transliterate(const std::string& utf8) {
    static const std::map<char32_t, char> letters{
        {0x627, 'a'}, {0x622, 'A'}, {0x628, 'b'}, {0x67E, 'p'},  {0x62A, 't'}, {0x62B, 's'},
        {0x62C, 'j'}, {0x686, 'c'}, {0x62D, 'h'}, {0x62E, 'x'},  {0x62F, 'd'}, {0x630, 'z'},
        {0x631, 'r'}, {0x632, 'z'}, {0x698, 'J'}, {0x633, 's'},  {0x634, 'S'}, {0x635, 's'},
        {0x636, 'z'}, {0x637, 't'}, {0x638, 'z'}, {0x639, 'e'},  {0x63A, 'q'}, {0x641, 'f'},
        {0x642, 'q'}, {0x6A9, 'k'}, {0x6AF, 'g'}, {0x644, 'l'},  {0x645, 'm'}, {0x646, 'n'},
        {0x648, 'v'}, {0x647, 'h'}, {0x6CC, 'y'}, {0x200C, '-'}, {0x20, ' '}};
    std::string out;
    for (char32_t c : decode(utf8)) {
        if (c < 0x80) {
            out += char(c);
        } else if (auto it = letters.find(c); it != letters.end()) {
            out += it->second;
        }
    }
    return out;
}

struct Word {
    std::string text;
    double weight;
};

class Vocabulary {
public:
    Vocabulary(const std::string& path, bool ascii) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error(path + ": cannot be read");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::vector<std::string> parts;
            for (std::string p; fields >> p;) parts.push_back(p);
            if (parts.size() < 3 || parts.back().size() != 1)
                throw std::runtime_error(path + ":" + std::to_string(n) +
                                         ": WORD WEIGHT KIND wanted");
            std::string word = parts[0];
            for (std::size_t i = 1; i + 2 < parts.size(); ++i) word += " " + parts[i];
            if (ascii) word = transliterate(word);
            words_[parts.back()[0]].push_back({word, std::stod(parts[parts.size() - 2])});
        }
        for (char kind : std::string("cpvnar"))
            if (words_[kind].empty()) throw std::runtime_error(path + ": no word of kind " + kind);
        // Rhyme groups: words of one token that end in the same two letters
        // (four words at least), or in the same last letter (three at least).
        std::map<std::u32string, std::vector<Word>> pairs, singles;
        for (char kind : {'n', 'a'})
            for (const Word& w : words_[kind]) {
                auto t = decode(w.text);
                if (t.size() < 2 || t.find(U' ') != std::u32string::npos) continue;
                pairs[t.substr(t.size() - 2)].push_back(w);
                singles[t.substr(t.size() - 1)].push_back(w);
            }
        for (auto& [ending, list] : pairs)
            if (list.size() >= 4) pairGroups_.push_back(list);
        for (auto& [ending, list] : singles)
            if (list.size() >= 3) letterGroups_.push_back(list);
        if (pairGroups_.empty() || letterGroups_.empty())
            throw std::runtime_error(path + ": too few words to rhyme");
    }

    const std::string& pick(char kind, Random& random) const {
        return pickFrom(words_.at(kind), random);
    }

    static const std::string& pickFrom(const std::vector<Word>& list, Random& random) {
        std::vector<double> weights;
        for (const Word& w : list) weights.push_back(w.weight);
        return list[random.weighted(weights)].text;
    }

    // Half the poems rhyme on two letters (large groups drawn more often),
    // half on a last letter drawn evenly, so that many letters end a poem.
    const std::vector<Word>& rhymeGroup(Random& random) const {
        if (random.chance(0.5)) return letterGroups_[random.below(int(letterGroups_.size()))];
        std::vector<double> weights;
        for (const auto& g : pairGroups_) weights.push_back(double(g.size()));
        return pairGroups_[random.weighted(weights)];
    }

private:
    std::map<char, std::vector<Word>> words_;
    std::vector<std::vector<Word>> pairGroups_, letterGroups_;
};

std::size_t encodedLength(const std::string& line) { return divan::encodeText(line).size(); }

// The rhyme of one poem: a rhyme group and an optional refrain. A rhyme word
// comes back in a poem only when its group has no other word left.
struct Rhyme {
    const std::vector<Word>* group;
    std::string refrain;
    std::vector<std::string> used;
    std::string ending(Random& random) {
        std::vector<Word> fresh;
        for (const Word& w : *group)
            if (std::find(used.begin(), used.end(), w.text) == used.end()) fresh.push_back(w);
        std::string word = Vocabulary::pickFrom(fresh.empty() ? *group : fresh, random);
        used.push_back(word);
        return refrain.empty() ? word : word + " " + refrain;
    }
};

class LineMaker {
public:
    LineMaker(const Vocabulary& v, Random& r) : vocabulary_(v), random_(r) {}

    // A hemistich that encodes to `low`..`high` bytes and ends in `ending`;
    // `opening` (if any) begins it.
    std::string make(const std::string& ending, int low, int high,
                     const std::string& opening = "") {
        std::string best;
        std::size_t bestLength = 0;
        for (int attempt = 0; attempt < 400; ++attempt) {
            std::vector<std::string> body;
            if (!opening.empty())
                body.push_back(opening);
            else if (random_.chance(0.3))
                body.push_back(vocabulary_.pick('c', random_));
            std::string line = join(body, ending);
            for (int chunks = 0; chunks < 12; ++chunks) {
                std::vector<std::string> next = body;
                for (const std::string& w : chunk()) next.push_back(w);
                std::string longer = join(next, ending);
                if (int(encodedLength(longer)) > high) break;
                body = next;
                line = longer;
                if (int(encodedLength(line)) >= low && random_.chance(0.35)) break;
            }
            std::size_t length = encodedLength(line);
            if (int(length) >= low && int(length) <= high) return line;
            if (int(length) <= high && length > bestLength) {
                best = line;
                bestLength = length;
            }
            // A tight window is reached more easily with more tries.
        }
        if (best.empty())
            throw std::runtime_error("no line fits " + std::to_string(high) + " bytes");
        return best;
    }

private:
    static std::string join(const std::vector<std::string>& body, const std::string& ending) {
        std::string s;
        for (const std::string& w : body) s += w + " ";
        return s + ending;
    }

    std::vector<std::string> chunk() {
        switch (random_.weighted({4, 3, 3, 2, 1, 1})) {
            case 0:
                return {vocabulary_.pick('p', random_), vocabulary_.pick('n', random_)};
            case 1:
                return {vocabulary_.pick('n', random_), vocabulary_.pick('a', random_)};
            case 2:
                return {vocabulary_.pick('n', random_)};
            case 3:
                return {vocabulary_.pick('p', random_), vocabulary_.pick('n', random_),
                        vocabulary_.pick('a', random_)};
            case 4:
                return {vocabulary_.pick('a', random_)};
            default:
                return {vocabulary_.pick('n', random_), vocabulary_.pick('n', random_)};
        }
    }

    const Vocabulary& vocabulary_;
    Random& random_;
};

// `count` numbers in low..high, drawn from `weights` (for low, low+1, ...)
// and then moved one by one until they add up to `total`.
std::vector<int> counts(Random& random, int count, int total, int low, int high,
                        const std::vector<double>& weights) {
    if (count <= 0) return {};
    if (total < count * low || total > count * high)
        throw std::runtime_error(std::to_string(count) + " poems of " + std::to_string(low) +
                                 " to " + std::to_string(high) + " couplets cannot have " +
                                 std::to_string(total) + " couplets in all");
    std::vector<int> c(static_cast<std::size_t>(count));
    int sum = 0;
    for (int& k : c) sum += (k = low + random.weighted(weights));
    while (sum != total) {
        int& k = c[random.below(count)];
        if (sum > total && k > low)
            --k, --sum;
        else if (sum < total && k < high)
            ++k, ++sum;
    }
    return c;
}

struct Poem {
    int meter = 0;
    std::string title;
    bool hasTitle = false;
    std::vector<std::string> lines;
};

// Which lines rhyme, by form: ghazals and the monorhymed form 3 rhyme in the
// first line and every second line, form 2 in both lines of each couplet,
// form 4 in every second line, the quatrains of form 5 in lines 1, 2 and 4.
bool rhymes(int form, int line /*1-based*/) {
    switch (form) {
        case 2:
            return true;
        case 4:
            return line % 2 == 0;
        case 5:
            return line != 3;
        default:
            return line == 1 || line % 2 == 0;
    }
}

// `widest`: the widest W; above 36 one poem in ten is wider than the
// record of a classic collection.
Poem makePoem(int form, int couplets, const Vocabulary& vocabulary, Random& random, bool ascii,
              int widest = 36) {
    LineMaker maker(vocabulary, random);
    static const std::vector<double> widthWeights{1, 1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5};
    int high = kLowestWidth + random.weighted(widthWeights) + 1;  // W + 1
    if (widest > 36 && random.chance(0.1)) high = 38 + random.below(widest - 36);
    Rhyme rhyme{&vocabulary.rhymeGroup(random),
                random.chance(0.4) ? vocabulary.pick('r', random) : std::string(),
                {}};
    Poem p;
    for (int line = 1; line <= 2 * couplets; ++line) {
        if (form == 2 && line % 2 == 1 && line > 1)  // each couplet of form 2 has its own rhyme
            rhyme = {&vocabulary.rhymeGroup(random), std::string(), {}};
        std::string ending =
            rhymes(form, line) ? rhyme.ending(random) : vocabulary.pick('v', random);
        // The closing couplet of a ghazal opens with the poet's address to himself.
        std::string opening = (form == 1 && line == 2 * couplets - 1)
                                  ? (ascii ? transliterate("دلا") : std::string("دلا"))
                                  : std::string();
        int low = line == 1 ? high : std::max(high - 8, 12);  // the first line sets W
        std::string text = maker.make(ending, low, high, opening);
        p.lines.push_back(text);
    }
    return p;
}

std::vector<std::string> formTwoTitles(const std::string& path, bool ascii) {
    std::vector<std::string> titles(5);
    if (path.empty()) return titles;
    std::ifstream in(path);
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    if (doc.contains("formTwoTitles"))
        for (std::size_t i = 0; i < 5 && i < doc["formTwoTitles"].size(); ++i) {
            std::string t = doc["formTwoTitles"][i].value("text", "");
            titles[i] = ascii ? transliterate(t) : t;
        }
    return titles;
}

// The poems of `count` ghazals spread over `meters` meters, each used at
// least once (when there are enough ghazals), the first ones most.
std::vector<int> ghazalMeters(Random& random, int count, int meters) {
    std::vector<int> list;
    for (int m = 1; m <= meters && int(list.size()) < count; ++m) list.push_back(m);
    std::vector<double> weights;
    for (int m = 1; m <= meters; ++m) weights.push_back(1.0 / m);
    while (int(list.size()) < count) list.push_back(1 + random.weighted(weights));
    random.shuffle(list);
    return list;
}

// Meters of a described sample that are not the sample's 37: feet drawn from
// the common feet, a name with its number (every tenth one long, to be cut).
std::vector<std::pair<std::string, std::string>> madeMeters(int meters, bool ascii) {
    static const std::vector<std::string> feet{"مفاعیلن", "فاعلاتن", "مستفعلن", "مفعولن", "فعولن",
                                               "فاعلن",   "مفاعلن",  "فعلاتن",  "مفتعلن", "فعلن"};
    std::vector<std::pair<std::string, std::string>> out;
    for (int m = 1; m <= meters; ++m) {
        std::string f;
        int n = 3 + m % 2;
        for (int k = 0; k < n; ++k)
            f += (k ? " " : "") + feet[std::size_t((m * 7 + k * (m % 5 + 1)) % 10)];
        std::string name = "وزن آزمایشی " + std::to_string(m);
        if (m % 10 == 0)
            name += " با نامی دراز که در جای خود نمی‌گنجد";
        out.push_back({ascii ? transliterate(f) : f, ascii ? transliterate(name) : name});
    }
    return out;
}

std::vector<int> parseForms(const std::string& text) {
    std::vector<int> counts{0};
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) counts.push_back(std::stoi(part));
    if (counts.size() != 6) throw std::runtime_error("--forms needs five counts, G,Q,M,T,R");
    for (int c : counts)
        if (c < 0) throw std::runtime_error("--forms: a count below 0");
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    std::string vocabularyPath, textsPath, outPath, formsOption;
    bool ascii = false, described = false;
    int meterOption = 0, widest = kWidestLine, longest = 15;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            if (a == "--seed" && i + 1 < argc)
                seed = std::stoull(argv[++i]);
            else if (a == "--vocabulary" && i + 1 < argc)
                vocabularyPath = argv[++i];
            else if (a == "--texts" && i + 1 < argc)
                textsPath = argv[++i];
            else if (a == "--ascii")
                ascii = true;
            else if (a == "--described")
                described = true;
            else if (a == "--forms" && i + 1 < argc)
                formsOption = argv[++i];
            else if (a == "--meters" && i + 1 < argc)
                meterOption = std::stoi(argv[++i]);
            else if (a == "--widest" && i + 1 < argc)
                widest = std::stoi(argv[++i]);
            else if (a == "--longest" && i + 1 < argc)
                longest = std::stoi(argv[++i]);
            else
                outPath = a;
        }
    } catch (const std::exception&) {
        outPath.clear();
    }
    bool classic = !described && formsOption.empty() && meterOption == 0 && widest == kWidestLine &&
                   longest == 15;
    // Within the described limits (data/Format.h).
    const int mostWidest = kDescribedLineBytes - 1, mostLongest = kDescribedPoemLines / 2;
    if (vocabularyPath.empty() || outPath.empty() || (!described && !classic) || widest < 24 ||
        widest > mostWidest || longest < 5 || longest > mostLongest || meterOption < 0 ||
        meterOption > kDescribedMeters) {
        std::cerr << "usage: divan_gencollection --seed N --vocabulary FILE [--texts TEXTS.json] "
                     "[--ascii] [--described [--forms G,Q,M,T,R] [--meters K (1-"
                  << kDescribedMeters << ")] [--widest W (24-" << mostWidest
                  << ")] [--longest C (5-" << mostLongest << ")]] OUT.txt\n";
        return 2;
    }
    try {
        Vocabulary vocabulary(vocabularyPath, ascii);
        Random random(seed);
        std::vector<int> poems(std::begin(kSamplePoems), std::end(kSamplePoems));
        if (!formsOption.empty()) poems = parseForms(formsOption);
        const int meterCount = meterOption ? meterOption : kSampleMeters;
        // The sample's own counts keep the sample as it always was.
        const bool sampleFigures =
            poems == std::vector<int>(std::begin(kSamplePoems), std::end(kSamplePoems)) &&
            meterCount == kSampleMeters && widest == kWidestLine && longest == 15;
        std::vector<int> meters;
        if (sampleFigures) {
            for (int m = 1; m <= kSampleMeters; ++m)
                meters.insert(meters.end(), kSampleMeterGhazals[m], m);
            random.shuffle(meters);
        } else {
            meters = ghazalMeters(random, poems[1], meterCount);
        }
        auto titles = formTwoTitles(textsPath, ascii);
        auto say = [&](const std::string& persian) {
            return ascii ? transliterate(persian) : persian;
        };

        std::ostringstream out;
        out << "# A sample collection made by divan_gencollection (seed " << seed
            << "): generated verse for trying the reader, not an edition of any poet.\n";
        if (described) {
            out << "@collection " << say("دیوان اشعار") << "\n@poet "
                << say("سراینده‌ی نمونه") << "\n@sample\n";
            out << "@about "
                << say("این مجموعه نمونه است: شعرهای آن را برنامه‌ای از روی فهرستی از واژه‌های فارسی ساخته است تا همه‌ی صفحه‌های خواننده چیزی برای نشان دادن داشته باشند. هیچ شاعری این بیت‌ها را نسروده است.")
                << "\n";
            out << "@about .\n";
            out << "@about "
                << say("{poems} شعر در پنج قالب دارد، با {couplets} بیت؛ {ghazals} غزل آن در {meters} وزن سروده شده است.")
                << "\n";
            auto made = madeMeters(meterCount, ascii);
            for (int m = 1; m <= meterCount; ++m)
                out << "@metre " << m << " " << made[std::size_t(m - 1)].first << " | "
                    << made[std::size_t(m - 1)].second << "\n";
        }
        const std::vector<std::vector<double>> lengthWeights{{},
                                                             {2, 5, 14, 20, 20, 14, 9, 6, 3, 2, 1},
                                                             {1, 1, 1, 1, 1, 1},
                                                             {1, 1},
                                                             {3, 5, 4, 3, 2, 1, 1, 1},
                                                             {1}};
        const int lowest[6] = {0, 5, 30, 43, 2, 2}, highest[6] = {0, 15, 35, 44, 19, 2};
        for (int form = 1; form <= 5; ++form) {
            if (described && poems[std::size_t(form)] == 0) continue;
            out << "\n@form " << form << "\n";
            std::vector<int> couplets;
            if (sampleFigures) {
                couplets = counts(random, poems[std::size_t(form)], kCoupletTotal[form],
                                  lowest[form], highest[form], lengthWeights[std::size_t(form)]);
            } else {
                for (int k = 0; k < poems[std::size_t(form)]; ++k) {
                    int c = lowest[form] + random.weighted(lengthWeights[std::size_t(form)]);
                    // One ghazal in fifty runs long, up to --longest couplets.
                    if (form == 1 && longest > 15 && random.chance(0.02))
                        c = 16 + random.below(longest - 15);
                    couplets.push_back(c);
                }
            }
            for (int k = 1; k <= poems[std::size_t(form)]; ++k) {
                Poem p =
                    makePoem(form, couplets[std::size_t(k - 1)], vocabulary, random, ascii, widest);
                out << "\n@poem " << k << "\n";
                if (form == 1) out << "@meter " << meters[std::size_t(k - 1)] << "\n";
                if (form == 2) {
                    const std::string& t = titles[std::size_t((k - 1) % 5)];
                    if (!described || !t.empty()) out << "@title " << t << "\n";
                }
                for (const std::string& line : p.lines) out << line << "\n";
            }
        }
        std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file) throw std::runtime_error(outPath + ": cannot be written");
    } catch (const std::exception& e) {
        std::cerr << "divan_gencollection: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
