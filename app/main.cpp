// tarvek: designs a jerk-free cam by the Kurz/Bensinger method from the eight numbers of
// f0.txt, and writes the motion table f1.txt and the milling table f2.txt.
#include "app/disk_files.hpp"
#include "app/run.hpp"

int main() {  // the command line and the environment have no effect
  return tarvek::run_in_working_directory(tarvek::run_tarvek);
}
