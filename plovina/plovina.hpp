// The run of plovina: reads f0.txt and f1.txt where tarvek ran, reports the curvature and the
// junctions and writes lift.svg, cam.svg, contour.csv and contour.dxf; with valvetrain.txt beside
// them it analyses the valve train and writes valve_lift.csv, valve_lift.foam and dynamics.svg.
// Each file replaces an earlier one only when complete.
#pragma once

#include "io/output_stream.hpp"
#include "io/run_files.hpp"

namespace tarvek::plovina {

int run_plovina(RunFiles& files, OutputStream& console);

}  // namespace tarvek::plovina
