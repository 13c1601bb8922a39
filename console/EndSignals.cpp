#include "console/EndSignals.h"

#include <csignal>
#include <vector>

namespace divan {

std::span<const int> endRequestSignals() {
    static const std::vector<int> signals = [] {
        std::vector<int> s = {SIGINT,  SIGTERM, SIGHUP,  SIGUSR1,   SIGUSR2, SIGALRM,
                              SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO};
#ifdef SIGPWR
        s.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
        s.push_back(SIGSTKFLT);
#endif
        for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) s.push_back(rt);
        return s;
    }();
    return signals;
}

std::span<const int> faultSignals() {
    static constexpr int signals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                      SIGABRT, SIGQUIT, SIGSYS, SIGTRAP};
    return signals;
}

}  // namespace divan
