// The processors a program on this machine may run its threads on.
#pragma once

namespace tarvek {

// Those of the process's affinity mask (a container's or taskset's share), else all the machine
// has; at least one.
int processors_at_hand();

}  // namespace tarvek
