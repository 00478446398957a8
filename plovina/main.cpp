// plovina: the plot program for tarvek's tables. Run it where tarvek ran: it reads f0.txt and
// f1.txt and writes lift.svg, cam.svg, contour.csv and contour.dxf.
#include "app/disk_files.hpp"
#include "plovina/plovina.hpp"

int main() {
  return tarvek::run_in_working_directory(tarvek::plovina::run_plovina);
}
