#include "data/CheckSteps.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/DataFiles.h"

namespace divan::checks {

void fault(const char* file, long record, const std::string& what) {
    std::string message = file;
    if (record > 0) message += ", record " + std::to_string(record);
    throw DataError(message + ": " + what);
}

bool holdsNumber(std::string_view field) {
    bool digit = false;
    for (char c : field) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ')
            return false;
    }
    return digit;
}

std::string quoted(char c) {
    return (c >= 32 && c < 127) ? std::string("\"") + c + "\""
                                : "code " + std::to_string((unsigned char)c);
}

int textWidth(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    return start == std::string_view::npos ? 0 : int(line.size() - start);
}

void checkMeterLists(std::string_view record, int meters, std::size_t digits,
                     std::span<const long> countOf, std::span<const int> meterOf) {
    std::vector<std::size_t> at(std::size_t(meters) + 2);
    std::size_t pos = 0;
    for (int m = 1; m <= meters + 1; ++m) {
        while (m > 1 && pos < record.size() && record[pos] >= '0' && record[pos] <= '9') ++pos;
        char marker = char(64 + m);
        if (pos >= record.size() || record[pos] != marker)
            fault(kMeterFile, 1,
                  "byte " + std::to_string(pos + 1) + ": " +
                      (pos < record.size() ? quoted(record[pos]) : std::string("the end")) +
                      " stands where the marker " + quoted(marker) +
                      (m > 1 ? " or a digit should" : " should"));
        at[std::size_t(m)] = pos++;
    }
    const long ghazals = long(meterOf.size()) - 1;
    std::vector<int> listedIn(meterOf.size());
    for (int m = 1; m <= meters; ++m) {
        const std::size_t from = at[std::size_t(m)] + 1, length = at[std::size_t(m) + 1] - from;
        // The messages are made only for a fault: the walk passes every
        // ghazal of the collection.
        auto meter = [m] { return "meter " + std::to_string(m); };
        const long count = countOf[std::size_t(m)];
        if (length % digits != 0)
            fault(kMeterFile, 1,
                  "the list of " + meter() + " has " + std::to_string(length) +
                      " digits, not a multiple of " + std::to_string(digits));
        if (long(length / digits) != count)
            fault(kMeterFile, 1,
                  "the list of " + meter() + " has " + std::to_string(length / digits) +
                      " ghazals, ghazalCount is " + std::to_string(count));
        for (std::size_t e = from; e < at[std::size_t(m) + 1]; e += digits) {
            long g = 0;
            for (char c : record.substr(e, digits)) g = g * 10 + (c - '0');
            auto entry = [&] {
                return "the list of " + meter() + " names ghazal " + std::to_string(g);
            };
            if (g < 1 || g > ghazals) fault(kMeterFile, 1, entry() + ", not a ghazal");
            if (listedIn[std::size_t(g)])
                fault(kMeterFile, 1,
                      entry() + ", listed already under meter " +
                          std::to_string(listedIn[std::size_t(g)]));
            if (meterOf[std::size_t(g)] != m)
                fault(kMeterFile, 1,
                      entry() + ", whose meterNo is " + std::to_string(meterOf[std::size_t(g)]));
            listedIn[std::size_t(g)] = m;
        }
    }
}

}  // namespace divan::checks
