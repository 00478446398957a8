// The contour for CAD and milling: contour.csv (one point per whole degree) and contour.dxf (one
// closed polyline, ASCII DXF of release 12, which every CAD program reads).
#pragma once

#include "io/output_stream.hpp"
#include "plovina/cam_profile.hpp"

namespace tarvek::plovina {

void write_contour_csv(OutputStream& out, const Contour& contour);

void write_contour_dxf(OutputStream& out, const Contour& contour);

}  // namespace tarvek::plovina
