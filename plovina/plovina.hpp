// The run of plovina: reads f0.txt and f1.txt where tarvek ran, reports the curvature and the
// junctions and writes lift.svg, cam.svg, contour.csv and contour.dxf; with valvetrain.txt beside
// them it draws the cam for its follower (pressure.svg for a roller), writes contour.step for its
// lobe width, analyses the valve train and writes valve_lift.csv, valve_lift.foam and
// dynamics.svg. Each file replaces an earlier one only when complete.
#pragma once

#include "io/output_stream.hpp"
#include "io/run_files.hpp"
#include "plovina/step_export.hpp"

namespace tarvek::plovina {

// Without a STEP export: with lobe_width, one line says that contour.step is not built.
int run_plovina(RunFiles& files, OutputStream& console);

// With the STEP export the program carries (lobe_step): contour.step when lobe_width is given.
int run_plovina(RunFiles& files, OutputStream& console, LobeStepMaker make_step);

}  // namespace tarvek::plovina
