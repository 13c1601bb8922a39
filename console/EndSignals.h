// The signals that end the reader: every one whose default action ends the
// process, in two kinds, so that both front ends take the same ones.
// - Requests (Ctrl-C, termination, hang-up, the user and timer signals, a
//   closed pipe, a resource limit, the real-time signals): a front end's
//   handler only notes them, and its next pump ends the reader through the
//   normal path, SystemEnd{128 + N}, the terminal handed back in its modes.
// - Faults (a bad access, an abort, Ctrl-\): the handler hands the terminal
//   back and raises the signal again with its default action.
// SIGKILL and SIGSTOP cannot be caught; SIGTSTP, SIGWINCH and SIGCONT do not
// end the process.
#pragma once

#include <span>

namespace divan {

std::span<const int> endRequestSignals();
std::span<const int> faultSignals();

}  // namespace divan
