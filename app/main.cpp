// tarvek: designs a jerk-free cam by the Kurz/Bensinger method from the eight numbers of
// f0.txt, and writes the motion table f1.txt and the milling table f2.txt.
#include "app/run.hpp"
#include "io/disk_files.hpp"
#include "io/messages.hpp"

int main(int argc, char** argv) {  // only --help and --version have an effect
  return tarvek::run_in_working_directory(
      argc, argv, {tarvek::text::kTarvekUsage, tarvek::text::kTarvekVersion}, tarvek::run_tarvek);
}
