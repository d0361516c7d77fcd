// The process writes no core file.
#pragma once

// The process's memory holds passwords, key passwords and private keys: a
// crash must not write it to disk. Sets the core file limit to 0 (soft and
// hard) and marks the process not dumpable, which also keeps other processes
// of the user from attaching to it. Called first thing in main; false (after
// a warning in the log) when either could not be set.
bool forbidCoreDumps();
