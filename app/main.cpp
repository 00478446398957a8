// tarvek: designs a jerk-free cam by the Kurz/Bensinger method from the eight numbers of
// f0.txt, and writes the motion table f1.txt and the milling table f2.txt.
#include <cstdio>

#include "app/disk_files.hpp"
#include "app/run.hpp"

int main() {  // the command line and the environment have no effect
  tarvek::hold_standard_descriptors();
  tarvek::OutputStream console;
  console.attach_file(stdout, false, tarvek::is_terminal(stdout));
  tarvek::DiskFiles files;
  return tarvek::run_tarvek(files, console);
}
