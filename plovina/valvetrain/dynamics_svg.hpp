// dynamics.svg: the valve lift over the crank angle; over the cam angle at each engine speed the
// contact force at the cam, with the spring force, the zero line and the separation point, the
// camshaft torque and, when the lobe width is known, the Hertz stress; the legend beside them.
#pragma once

#include <vector>

#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "plovina/valvetrain/valve_dynamics.hpp"

namespace tarvek::plovina {

void write_dynamics_svg(OutputStream& out, const std::vector<ValveRow>& event,
                        const std::vector<SpeedAnalysis>& speeds, const ValvetrainInput& in,
                        const Separation& separation, Language language);

}  // namespace tarvek::plovina
