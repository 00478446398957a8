// The tables of a run: every step of the lift law into the console and both tables.
#pragma once

#include "app/run_context.hpp"
#include "cam/lift_law.hpp"

namespace tarvek {

// Steps the pre-cam and the three main divisions into the console, f1.txt and f2.txt and returns
// the coefficients for the curvature report. Stops early once the console and both tables have
// all failed: nothing more of the run could reach anyone.
LiftCoefficients tabulate_lift(RunContext& run);

}  // namespace tarvek
