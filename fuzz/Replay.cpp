// A driver for the harnesses where libFuzzer is not there (the suite is
// built with g++): runs every file of the corpus directories, then a fixed
// number of seeded mutations of each (bit flips, byte changes, insertions,
// cuts and splices), so that a plain or sanitizer build exercises the same
// harness deterministically.
//   fuzz_replay_NAME [--mutations N] [--seed S] DIR...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937& random) {
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(random() % n); };
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (random() % 6) {
            case 0:
                if (!s.empty()) s[pick(s.size())] ^= char(1 << (random() % 8));
                break;
            case 1:
                if (!s.empty()) s[pick(s.size())] = char(random());
                break;
            case 2:
                s.insert(pick(s.size() + 1), std::string(1 + pick(8), char(random())));
                break;
            case 3:
                if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
                break;
            case 4:
                s.resize(pick(s.size() + 1));
                break;
            default: {
                const std::string& other = corpus[pick(corpus.size())];
                std::size_t from = pick(other.size() + 1);
                s.insert(pick(s.size() + 1), other.substr(from, pick(64)));
            }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long mutations = 1000;
    unsigned seed = 1;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--mutations" && i + 1 < argc) {
            mutations = std::atol(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = unsigned(std::atol(argv[++i]));
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(a)) {
                std::ifstream in(entry.path(), std::ios::binary);
                corpus.emplace_back(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
            }
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] CORPUS_DIR...\n", argv[0]);
        return 2;
    }
    std::mt19937 random(seed);
    for (const std::string& input : corpus) run(input);
    for (long i = 0; i < mutations; ++i)
        run(mutate(corpus[std::size_t(i) % corpus.size()], corpus, random));
    std::printf("%zu corpus inputs and %ld mutations ran clean\n", corpus.size(), mutations);
    return 0;
}
