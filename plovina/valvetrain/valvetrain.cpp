#include "plovina/valvetrain/valvetrain.hpp"

#include <cmath>

#include "io/format.hpp"
#include "plovina/texts.hpp"
#include "plovina/valvetrain/dynamics_svg.hpp"
#include "plovina/valvetrain/elastic_report.hpp"
#include "plovina/valvetrain/sweep_svg.hpp"
#include "plovina/valvetrain/valvetrain_input.hpp"

namespace tarvek::plovina {
namespace {

const Text& message_of(ValvetrainRead::Problem problem) {
  using Problem = ValvetrainRead::Problem;
  switch (problem) {
    case Problem::UnknownName:
      return text::kValvetrainUnknownName;
    case Problem::RepeatedName:
      return text::kValvetrainRepeatedName;
    case Problem::NotFinite:
      return text::kValvetrainNotFinite;
    case Problem::Negative:
      return text::kValvetrainNegative;
    case Problem::NotPositive:
      return text::kValvetrainNotPositive;
    case Problem::BadUnit:
      return text::kValvetrainBadUnit;
    case Problem::BadRpmList:
      return text::kValvetrainBadRpmList;
    case Problem::BadPoisson:
      return text::kValvetrainBadPoisson;
    case Problem::MassTwice:
      return text::kValvetrainMassTwice;
    case Problem::InertiaNeedsArm:
      return text::kValvetrainInertiaNeedsArm;
    case Problem::BadSweep:
      return text::kValvetrainBadSweep;
    case Problem::SweepNotPositive:
      return text::kValvetrainSweepNotPositive;
    case Problem::SweepBackwards:
      return text::kValvetrainSweepBackwards;
    case Problem::SweepTooLong:
      static_assert(kMostSweepSpeeds == 1000, "the message names the most speeds");
      return text::kValvetrainSweepTooLong;
    case Problem::NeedsTrain:
      return text::kValvetrainNeedsTrain;
    case Problem::SpringIncomplete:
      return text::kValvetrainSpringIncomplete;
    case Problem::WireTooThick:
      return text::kValvetrainWireTooThick;
    case Problem::HeightsIncomplete:
      return text::kValvetrainHeightsIncomplete;
    case Problem::SolidNotBelow:
      return text::kValvetrainSolidNotBelow;
    case Problem::None:
    case Problem::NotNameValue:
      break;
  }
  return text::kValvetrainNotNameValue;
}

void report_window(OutputStream& console, const std::vector<ValveRow>& event, double threshold,
                   const char* label, const ValvetrainInput& in, LiftOf of, Language language) {
  const LiftWindow w = lift_window(event, threshold, in, of);
  const bool tappet = of == LiftOf::Tappet;
  if (!w.reached) {
    const Text& none = tappet ? text::kTappetDurationNotReached : text::kDurationNotReached;
    print(console, none.in(language), {label});
    return;
  }
  const Text& at = tappet ? text::kTappetDurationAt : text::kDurationAt;
  print(console, at.in(language), {label, w.duration(), w.opens, w.closes});
}

void report_speed(OutputStream& console, const std::vector<ValveRow>& event,
                  const SpeedAnalysis& at, const ValvetrainInput& in, const Separation& separation,
                  const LiftWindow& at_lash, Language language) {
  const auto phi = [&](std::size_t i) { return event[i].phi; };
  const auto crank = [&](std::size_t i) { return event[i].crank_deg; };
  print(console, text::kAtSpeed.in(language), {at.rpm, cam_speed(at.rpm)});
  print(console, text::kContactForce.in(language),
        {at.force[at.peak_force_row], phi(at.peak_force_row), crank(at.peak_force_row),
         at.force[at.least_force_row], phi(at.least_force_row), crank(at.least_force_row)});
  print(console, text::kCamshaftTorque.in(language),
        {at.torque[at.peak_torque_row], phi(at.peak_torque_row), at.torque[at.least_torque_row],
         phi(at.least_torque_row)});
  if (in.has_friction) {
    print(console, text::kFrictionTorque.in(language),
          {in.friction_coefficient, at.friction[at.peak_friction_row], phi(at.peak_friction_row),
           at.mean_friction_torque, at.friction_power});
  }
  print(console, text::kRigidSeating.in(language), {rigid_seating_velocity(at_lash, in, at.rpm)});
  if (at.has_stress) {
    const double peak = at.stress[at.peak_stress_row] / 1e6;
    print(console, text::kHertzStress.in(language),
          {peak, phi(at.peak_stress_row), crank(at.peak_stress_row)});
    if (in.has_allowable_stress && at.stress[at.peak_stress_row] > in.allowable_stress) {
      print(console, text::kStressTooHigh.in(language), {peak, in.allowable_stress / 1e6});
    }
  }
  if (at.undercut) {
    for (std::size_t i = 0; i < at.stress.size(); ++i) {
      if (std::isnan(at.stress[i])) {
        print(console, text::kUndercutNoStress.in(language), {phi(i)});
        break;
      }
    }
  }
  if (separation.possible && at.rpm >= separation.rpm) {
    print(console, text::kFloatsAtSpeed.in(language), {at.rpm, separation.rpm});
  }
}

}  // namespace

void write_valve_lift_csv(OutputStream& out, const std::vector<ValveRow>& event,
                          const ValvetrainInput& in) {
  const char* unit = in.inches ? "in" : "mm";
  print(out, "crank_deg,cam_deg,tappet_lift,valve_lift,valve_velocity,valve_acceleration\n");
  print(out, "deg,deg,%s,%s,%s/crank deg,%s/crank deg^2\n", {unit, unit, unit, unit});
  const CompiledFormat row("%lf,%.0f,%lf,%lf,%.6E,%.6E\n");
  for (const ValveRow& r : event) {
    row.print(out, {r.crank_deg, r.cam_deg, r.s, r.lift, valve_velocity_per_crank_degree(r, in),
                    valve_acceleration_per_crank_degree(r, in)});
  }
}

void write_valve_lift_foam(OutputStream& out, const std::vector<ValveRow>& event,
                           const ValvetrainInput& in) {
  // An OpenFOAM table of (crank angle in degrees, valve lift in metres) pairs.
  print(out, "(\n");
  const CompiledFormat pair("(%lf %.9f)\n");
  for (const ValveRow& r : event) pair.print(out, {r.crank_deg, r.lift * in.metres_per_unit});
  print(out, ")\n");
}

int run_valvetrain(RunFiles& files, OutputStream& console, const std::vector<MotionRow>& rows,
                   const CamParameters& p, Language language, Outputs& outputs) {
  InputStream stream;
  if (!files.open_for_reading("valvetrain.txt", stream)) {
    print(console, text::kValvetrainNeeded.in(language));
    return kStatusSuccess;
  }
  const ValvetrainRead read = read_valvetrain(stream);
  if (read.problem != ValvetrainRead::Problem::None) {
    const Text& message = message_of(read.problem);
    if (read.problem == ValvetrainRead::Problem::NotNameValue) {
      print(console, message.in(language), {read.line});
    } else {
      print(console, message.in(language), {read.line, read.name.c_str()});
    }
    return kStatusStop;
  }
  const ValvetrainInput& in = read.input;
  const char* unit = in.inches ? "in" : "mm";

  // The valve's motion.
  const std::vector<ValveRow> event = valve_event(rows, in);
  print(console, text::kValvetrainHeader.in(language), {unit});
  print(console, text::kValvetrainGeometry.in(language),
        {in.rocker_ratio, in.lash, unit, in.max_lift_angle});
  if (lash_beyond_ramp(in, p)) {
    print(console, text::kLashBeyondRamp.in(language),
          {in.lash, unit, p.PHI0 > 0 ? in.rocker_ratio * p.H0 : 0.0, unit});
  }
  std::size_t peak = 0;
  for (std::size_t i = 0; i < event.size(); ++i) {
    if (event[i].lift > event[peak].lift) peak = i;
  }
  const bool opens = !event.empty() && event[peak].open;
  const LiftWindow at_lash = opens ? lift_window(event, 0, in) : LiftWindow{};
  if (!opens) {
    print(console, text::kValveNeverOpens.in(language));
  } else {
    print(console, text::kValveOpens.in(language),
          {at_lash.opens, at_lash.closes, at_lash.duration()});
    // The customary lifts for comparing durations, in the unit of the tables: the valve's, and
    // the tappet's before the lash, as catalogues quote them.
    const double fifty_thou = 0.050 * 0.0254 / in.metres_per_unit;
    report_window(console, event, 1e-3 / in.metres_per_unit, "1 mm", in, LiftOf::Valve, language);
    report_window(console, event, fifty_thou, "0.050 in", in, LiftOf::Valve, language);
    report_window(console, event, fifty_thou, "0.050 in", in, LiftOf::Tappet, language);
    print(console, text::kPeakValveLift.in(language),
          {event[peak].lift, unit, event[peak].crank_deg});
  }

  // The dynamics.
  std::vector<SpeedAnalysis> speeds;
  Separation separation;
  if (!in.has_dynamics()) {
    print(console, text::kNoDynamics.in(language));
  } else if (opens) {
    print(console, text::kMassAndSpring.in(language),
          {in.moving_mass, in.spring_preload, in.spring_rate * in.metres_per_unit, unit});
    separation = separation_speed(event, in);
    if (separation.possible) {
      const ValveRow& at = event[separation.row];
      print(console, text::kSeparationSpeed.in(language), {separation.rpm, at.phi, at.crank_deg});
    } else {
      print(console, text::kNoSeparation.in(language));
    }
    if (!in.rpm.empty() && !in.has_lobe_width) print(console, text::kStressNeedsWidth.in(language));
    if (!in.rpm.empty() && in.has_lobe_width) {
      print(console, text::kCombinedModulus.in(language), {combined_modulus(in) / 1e6});
    }
    for (const double rpm : in.rpm) {
      speeds.push_back(analyse_speed(event, in, p.RG, rpm));
      report_speed(console, event, speeds.back(), in, separation, at_lash, language);
    }
  }

  // The elastic train over the sweep of speeds, and the valve spring from its geometry.
  ElasticAnalysis elastic;
  const bool elastic_run = opens && in.has_dynamics() && in.has_train;
  if (elastic_run) {
    elastic = analyse_elastic(event, in, separation);
    report_elastic(console, elastic, event, in, separation, language);
  }
  if (in.has_spring_geometry) {
    const SpeedRange range = sweep_range(in, separation);
    const bool ranged = in.has_sweep || separation.possible;
    report_spring(console, analyse_spring(event, in, ranged ? &range : nullptr), in, language);
  }

  // The files.
  print(console, "\n");
  outputs.write("valve_lift.csv", [&](OutputStream& out) { write_valve_lift_csv(out, event, in); });
  outputs.write("valve_lift.foam",
                [&](OutputStream& out) { write_valve_lift_foam(out, event, in); });
  if (!speeds.empty()) {
    outputs.write("dynamics.svg", [&](OutputStream& out) {
      write_dynamics_svg(out, event, speeds, in, separation, language,
                         dynamic_forces(elastic, event, in));
    });
  }
  if (elastic_run) {
    outputs.write("dynamics_sweep.csv",
                  [&](OutputStream& out) { write_dynamics_sweep_csv(out, elastic, event, in); });
    if (!elastic.traced.empty()) {
      outputs.write("valve_dynamic.csv",
                    [&](OutputStream& out) { write_valve_dynamic_csv(out, elastic, event, in); });
    }
    outputs.write("sweep.svg", [&](OutputStream& out) {
      write_sweep_svg(out, elastic.sweep, in, separation, language);
    });
  }
  return kStatusSuccess;
}

}  // namespace tarvek::plovina
