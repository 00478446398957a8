// The contour for CAD and milling: contour.csv (one point per whole degree) and contour.dxf (one
// closed polyline, ASCII DXF of release 12, which every CAD program reads).
#pragma once

#include "io/output_stream.hpp"
#include "plovina/cam_profile.hpp"

namespace tarvek::plovina {

void write_contour_csv(OutputStream& out, const Contour& contour);

// The length unit of the drawing, as valvetrain.txt gives it; without one the DXF stays unitless.
enum class LengthUnit { Unitless, Millimetre, Inch };

void write_contour_dxf(OutputStream& out, const Contour& contour,
                       LengthUnit unit = LengthUnit::Unitless);

}  // namespace tarvek::plovina
