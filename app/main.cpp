// tarvek: designs a jerk-free cam by the Kurz/Bensinger method from the eight numbers of
// f0.txt, and writes the motion table f1.txt and the milling table f2.txt.
#include <csignal>
#include <cstdio>

#include "app/disk_files.hpp"
#include "app/run.hpp"

int main() {  // the command line and the environment have no effect
  tarvek::hold_standard_descriptors();
#ifdef SIGPIPE
  // A reader that goes away (tarvek | head) must not end the run half-way through the tables:
  // the console's writes fail instead, and the run ends with status 2.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  tarvek::OutputStream console;
  console.attach_file(stdout, false, tarvek::is_terminal(stdout));
  tarvek::DiskFiles files;
  return tarvek::run_tarvek(files, console);
}
