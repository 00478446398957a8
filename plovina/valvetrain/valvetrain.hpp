// plovina's report on the valve train, when valvetrain.txt lies beside f0.txt: valve_lift.csv,
// valve_lift.foam, dynamics.svg and the console report.
#pragma once

#include <optional>
#include <vector>

#include "cam/cam_types.hpp"
#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "io/run_files.hpp"
#include "plovina/motion_table.hpp"
#include "plovina/outputs.hpp"
#include "plovina/valvetrain/valve_dynamics.hpp"

namespace tarvek::plovina {

// Reads valvetrain.txt when it lies beside f0.txt (`valvetrain` stays empty without it). False
// after reporting bad input, or a roller whose prime circle (RG + roller_radius) the follower
// axis misses.
bool read_valvetrain_beside(RunFiles& files, OutputStream& console, double RG, Language language,
                            std::optional<ValvetrainInput>& valvetrain);

// Reports on the valve train and writes the analysis files; without valvetrain.txt (null) says in
// one line that the analysis needs it. A file that cannot be written is counted by `outputs`.
void run_valvetrain(OutputStream& console, const std::vector<MotionRow>& rows,
                    const CamParameters& p, Language language, Outputs& outputs,
                    const ValvetrainInput* valvetrain);

// The two tables for engine simulation.
void write_valve_lift_csv(OutputStream& out, const std::vector<ValveRow>& event,
                          const ValvetrainInput& in);
void write_valve_lift_foam(OutputStream& out, const std::vector<ValveRow>& event,
                           const ValvetrainInput& in);

}  // namespace tarvek::plovina
