// plovina: the plot program for tarvek's tables. Run it where tarvek ran: it reads f0.txt and
// f1.txt and writes lift.svg, cam.svg, contour.csv and contour.dxf.
#include <csignal>
#include <cstdio>

#include "app/disk_files.hpp"
#include "plovina/plovina.hpp"

int main() {
  tarvek::hold_standard_descriptors();
#ifdef SIGPIPE
  // A reader that goes away (tarvek | head) must not end the run half-way through the tables:
  // the console's writes fail instead, and the run ends with status 2.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  tarvek::OutputStream console;
  console.attach_file(stdout, false, tarvek::is_terminal(stdout));
  tarvek::DiskFiles files;
  return tarvek::plovina::run_plovina(files, console);
}
