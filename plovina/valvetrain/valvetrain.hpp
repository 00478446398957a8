// plovina's report on the valve train, when valvetrain.txt lies beside f0.txt: valve_lift.csv,
// valve_lift.foam, dynamics.svg and the console report.
#pragma once

#include <vector>

#include "cam/cam_types.hpp"
#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "io/run_files.hpp"
#include "plovina/motion_table.hpp"
#include "plovina/outputs.hpp"
#include "plovina/valvetrain/valve_dynamics.hpp"
#include "plovina/valvetrain/valvetrain_input.hpp"

namespace tarvek::plovina {

// The message for a valvetrain.txt that did not read, with its line (and name).
void report_valvetrain_problem(OutputStream& console, const ValvetrainRead& read,
                               Language language);

// Reads valvetrain.txt, reports, writes the analysis files; without the file says in one line
// that the analysis needs it. Returns kStatusStop for bad input (nothing written); a file that
// cannot be written is counted by `outputs`.
int run_valvetrain(RunFiles& files, OutputStream& console, const std::vector<MotionRow>& rows,
                   const CamParameters& p, Language language, Outputs& outputs);

// The two tables for engine simulation.
void write_valve_lift_csv(OutputStream& out, const std::vector<ValveRow>& event,
                          const ValvetrainInput& in);
void write_valve_lift_foam(OutputStream& out, const std::vector<ValveRow>& event,
                           const ValvetrainInput& in);

}  // namespace tarvek::plovina
