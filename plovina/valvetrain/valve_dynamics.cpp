#include "plovina/valvetrain/valve_dynamics.hpp"

#include <algorithm>
#include <cmath>

namespace tarvek::plovina {

std::vector<ValveRow> valve_event(const std::vector<MotionRow>& rows, const ValvetrainInput& in) {
  std::vector<ValveRow> event;
  if (rows.empty()) return event;
  const std::int64_t top = rows.back().phi;

  // The rise: the base circle up to the first row, then the rows.
  std::vector<MotionRow> rise;
  // (A table without a pre-cam starts at 1 degree.)
  const std::int64_t first = std::min<std::int64_t>(rows.front().phi, 1);
  for (std::int64_t phi = 0; phi < first; ++phi) rise.push_back({phi, 0, 0, 0});
  rise.insert(rise.end(), rows.begin(), rows.end());

  const auto make = [&](std::int64_t phi, const MotionRow& r, double direction) {
    ValveRow row;
    row.phi = phi;
    row.cam_deg = static_cast<double>(phi - top);
    row.crank_deg = 2 * row.cam_deg + in.max_lift_angle;
    row.s = r.s;
    row.v = direction * r.v * kLawRadian;
    row.a = r.a * kLawRadian * kLawRadian;
    row.unclamped_lift = in.rocker_ratio * r.s - in.lash;
    row.open = row.unclamped_lift > 0;
    row.lift = row.open ? row.unclamped_lift : 0;
    return row;
  };
  for (const MotionRow& r : rise) event.push_back(make(r.phi, r, 1));
  // The fall mirrors the rise about the top: the same lift and acceleration, velocity reversed.
  for (auto r = rise.rbegin() + 1; r != rise.rend(); ++r) {
    event.push_back(make(2 * top - r->phi, *r, -1));
  }
  return event;
}

double valve_velocity_per_crank_degree(const ValveRow& row, const ValvetrainInput& in) {
  // One crank degree turns the cam half a degree: d/dcrank = (pi/360) d/dt, t in cam radians.
  return row.open ? in.rocker_ratio * row.v * (kTruePi / 360) : 0;
}

double valve_acceleration_per_crank_degree(const ValveRow& row, const ValvetrainInput& in) {
  return row.open ? in.rocker_ratio * row.a * (kTruePi / 360) * (kTruePi / 360) : 0;
}

LiftWindow lift_window(const std::vector<ValveRow>& event, double threshold) {
  LiftWindow window;
  // Along the opening half, the first degree at which the valve lift exceeds the threshold;
  // linear in between, on the unclamped lift so that a threshold of zero finds the lash point.
  for (std::size_t i = 0; i < event.size() && event[i].cam_deg <= 0; ++i) {
    const ValveRow& row = event[i];
    if (!(row.open && row.lift > threshold)) continue;
    double opens = row.crank_deg;
    if (i > 0) {
      const ValveRow& before = event[i - 1];
      const double share =
          (threshold - before.unclamped_lift) / (row.unclamped_lift - before.unclamped_lift);
      opens = before.crank_deg + share * (row.crank_deg - before.crank_deg);
    }
    // Closing mirrors opening about full lift.
    const double full_lift = row.crank_deg - 2 * row.cam_deg;
    window.reached = true;
    window.opens = opens;
    window.closes = 2 * full_lift - opens;
    return window;
  }
  return window;
}

double spring_force(const ValveRow& row, const ValvetrainInput& in) {
  // N + N/m * m
  return in.spring_preload + in.spring_rate * (row.lift * in.metres_per_unit);
}

Separation separation_speed(const std::vector<ValveRow>& event, const ValvetrainInput& in) {
  Separation separation;
  if (!(in.moving_mass > 0)) return separation;
  // F_s + m*rocker_ratio*a*omega^2 = 0 with a < 0: omega^2 = F_s / (m*rocker_ratio*|a|),
  // a in metres per radian squared; the smallest over the open valve decides.
  double slowest = 0;
  for (std::size_t i = 0; i < event.size(); ++i) {
    const ValveRow& row = event[i];
    if (!row.open || !(row.a < 0)) continue;
    const double deceleration = in.rocker_ratio * -row.a * in.metres_per_unit;  // m/rad^2
    const double omega = std::sqrt(spring_force(row, in) / (in.moving_mass * deceleration));
    if (!separation.possible || omega < slowest) {
      slowest = omega;
      separation.possible = true;
      separation.row = i;
    }
  }
  // Cam rad/s to engine rev/min: 60/(2 pi) per revolution, two revolutions per cam turn.
  separation.rpm = slowest * 60 / kTruePi;
  return separation;
}

double cam_speed(double rpm) {
  return 2 * kTruePi * rpm / 60 / 2;
}

SpeedAnalysis analyse_speed(const std::vector<ValveRow>& event, const ValvetrainInput& in,
                            double RG, double rpm, const RollerFollower* roller) {
  SpeedAnalysis result;
  result.rpm = rpm;
  const double omega = cam_speed(rpm);
  const double m = in.metres_per_unit;
  // The modulus of the line contact, 1/E' = (1 - nu1^2)/E1 + (1 - nu2^2)/E2, Pa.
  const double E =
      contact_modulus(in.cam_modulus, in.cam_poisson, in.tappet_modulus, in.tappet_poisson);
  const double nan = std::nan("");
  bool any_open = false;
  for (std::size_t i = 0; i < event.size(); ++i) {
    const ValveRow& row = event[i];
    // Along the follower axis: the valve's spring force and inertia through the rocker; nothing
    // while the valve is seated and the lash open.
    double axial = 0;
    if (row.open) {
      const double A = in.rocker_ratio * row.a * m * omega * omega;  // m/s^2
      axial = in.rocker_ratio * (spring_force(row, in) + in.moving_mass * A);
    }
    // By virtual work T dt = F ds: T = F * v, v in m per radian (the flat follower's contact
    // point lies v off its axis, the same lever).
    const double torque = axial * row.v * m;
    double force = axial, stress = 0, half_width = 0;
    if (roller == nullptr) {
      const double rho = (RG + row.s + row.a) * m;
      if (rho <= 0) {
        result.undercut = true;
        stress = half_width = nan;
      } else if (in.has_lobe_width && force > 0) {
        stress = std::sqrt(force * E / (kTruePi * in.lobe_width * rho));
        half_width = std::sqrt(4 * force * rho / (kTruePi * in.lobe_width * E));
      }
    } else {
      // The roller pushes along the normal of the pitch curve, tilted by the pressure angle.
      const RollerPoint point = roller_point(static_cast<double>(row.phi) * (kTruePi / 180), row.s,
                                             row.v, row.a, *roller);
      force = normal_force(axial, point.pressure_angle);
      const bool loaded = in.has_lobe_width && force > 0;
      const LineContact contact = roller_contact(loaded ? force : 0, in.lobe_width,
                                                 point.cam_rho * m, roller->roller_radius * m, E);
      if (std::isnan(contact.radius)) {
        result.undercut = true;
        stress = half_width = nan;
      } else if (loaded) {
        stress = contact.pressure;
        half_width = contact.half_width;
      }
    }
    result.force.push_back(force);
    result.torque.push_back(torque);
    result.stress.push_back(stress);
    result.half_width.push_back(half_width);

    if (force > result.force[result.peak_force_row]) result.peak_force_row = i;
    if (row.open && (!any_open || force < result.force[result.least_force_row])) {
      result.least_force_row = i;
    }
    any_open = any_open || row.open;
    if (torque > result.torque[result.peak_torque_row]) result.peak_torque_row = i;
    if (torque < result.torque[result.least_torque_row]) result.least_torque_row = i;
    if (stress > 0 && (!result.has_stress || stress > result.stress[result.peak_stress_row])) {
      result.peak_stress_row = i;
      result.has_stress = true;
    }
  }

  // Mean torque over the opening, by the trapezoid rule over its whole degrees: the work the
  // camshaft puts into the valve train over the angle, which the fall gives back.
  double sum = 0;
  std::size_t n = 0;
  for (; n + 1 < event.size() && event[n + 1].cam_deg <= 0; ++n) {
    sum += (result.torque[n] + result.torque[n + 1]) / 2;
  }
  result.mean_opening_torque = n > 0 ? sum / static_cast<double>(n) : 0;
  return result;
}

}  // namespace tarvek::plovina
