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

namespace tarvek::plovina {

// Reads valvetrain.txt, reports, writes the analysis files; without the file says in one line
// that the analysis needs it. Returns kStatusStop for bad input (nothing written); a file that
// cannot be written is counted by `outputs`.
int run_valvetrain(RunFiles& files, OutputStream& console, const std::vector<MotionRow>& rows,
                   const CamParameters& p, Language language, Outputs& outputs);

// The length unit of the tables as valvetrain.txt gives it ("mm" unless it says "in"); nullptr
// when there is no such file or it does not read without a problem.
const char* valvetrain_length_unit(RunFiles& files);

// The two tables for engine simulation.
void write_valve_lift_csv(OutputStream& out, const std::vector<ValveRow>& event,
                          const ValvetrainInput& in);
void write_valve_lift_foam(OutputStream& out, const std::vector<ValveRow>& event,
                           const ValvetrainInput& in);

}  // namespace tarvek::plovina
