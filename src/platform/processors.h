#pragma once
// How many threads the log passes may use.

namespace kestral::platform {

// KESTRAL_THREADS when it holds a whole number from 1 to 64 (1 reads the logs
// one hub after the other, on the run's own thread); 0 when it is unset or
// holds anything else, leaving the choice to the run.
int threadsSetting();

// The processors this program may run on; at least 1.
int processorCount();

}  // namespace kestral::platform
