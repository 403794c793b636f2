// Ending by a signal in the middle of a save. A safe save writes a hidden
// temporary file beside its target (text_file.h keeps the table of the ones
// in progress and removes them at exit); a signal whose default action ends
// the program runs no exit code, so without a handler the temporary would be
// left behind. The handlers installed here remove the temporaries and end
// the program by the same signal, with its default action: the parent sees
// the program killed by it (a shell: status 128 + the signal), and the files
// the saves would have replaced are as they were.
#pragma once

namespace fio {

// Installs the handlers for the signals that end a program that writes files
// without a screen: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ, and
// the crash signals SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT; only those
// whose action is still the default: a signal ignored when the program
// started (nohup, a background job) stays ignored, and a handler set before
// (a sanitizer's) stays. Harmless when called again. The handlers only
// unlink and raise, both safe in a handler.
void removeTemporariesOnSignals();

// Puts back what was there before (tests).
void keepTemporariesOnSignals();

}  // namespace fio
