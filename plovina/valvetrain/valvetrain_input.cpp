#include "plovina/valvetrain/valvetrain_input.hpp"

#include <map>
#include <set>

#include "io/name_value_file.hpp"

namespace tarvek::plovina {
namespace {

using Problem = ValvetrainRead::Problem;

// How a value is checked and where it goes.
enum class Kind {
  Unit,
  Rpm,
  Any,          // any finite number
  NotNegative,  // zero or more
  Positive,     // above zero
  Poisson,      // in (-1, 0.5]
};

struct Entry {
  const char* name;
  Kind kind;
  bool part = false;  // a part of the moving mass
};

constexpr Entry kEntries[] = {
    {"unit", Kind::Unit},
    {"rocker_ratio", Kind::Positive},
    {"lash", Kind::NotNegative},
    {"moving_mass", Kind::NotNegative},
    {"spring_preload", Kind::NotNegative},
    {"spring_rate", Kind::NotNegative},
    {"rpm", Kind::Rpm},
    {"lobe_width", Kind::Positive},
    {"cam_modulus", Kind::Positive},
    {"cam_poisson", Kind::Poisson},
    {"tappet_modulus", Kind::Positive},
    {"tappet_poisson", Kind::Poisson},
    {"allowable_stress", Kind::Positive},
    {"max_lift_angle", Kind::Any},
    {"valve_mass", Kind::NotNegative, true},
    {"retainer_mass", Kind::NotNegative, true},
    {"spring_mass", Kind::NotNegative, true},
    {"tappet_mass", Kind::NotNegative, true},
    {"pushrod_mass", Kind::NotNegative, true},
    {"rocker_inertia", Kind::NotNegative, true},
    {"rocker_valve_arm", Kind::Positive},
};

const Entry* find_entry(const std::string& name) {
  for (const Entry& e : kEntries) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

// "3000, 6000": numbers separated by commas, each one finite.
bool rpm_list(const std::string& text, std::vector<double>& speeds) {
  speeds.clear();
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = text.find(',', begin);
    double speed = 0;
    if (!finite_number(trimmed(text.substr(begin, comma - begin)), speed)) return false;
    speeds.push_back(speed);
    if (comma == std::string::npos) return true;
    begin = comma + 1;
  }
}

}  // namespace

double effective_mass(double valve, double retainer, double spring, double tappet, double pushrod,
                      double rocker_ratio, double rocker_inertia, double rocker_valve_arm) {
  const double rocker =
      rocker_inertia > 0 ? rocker_inertia / (rocker_valve_arm * rocker_valve_arm) : 0;
  return valve + retainer + spring / 3 + (tappet + pushrod) / (rocker_ratio * rocker_ratio) +
         rocker;
}

ValvetrainRead read_valvetrain(InputStream& stream) {
  ValvetrainRead read;
  ValvetrainInput& in = read.input;
  std::map<std::string, double> given;  // the numbers, as written
  std::set<std::string> seen;
  bool any_part = false;
  int inertia_line = 0;
  const auto fail = [&](Problem problem, int line, const std::string& name) {
    read.problem = problem;
    read.line = line;
    read.name = name;
    return read;
  };

  std::string line;
  bool ended = false;  // a last line without its newline counts like any other
  for (int number = 1; next_line(stream, line, ended); ++number) {
    const NameValueLine split = split_name_value(line);
    if (split.kind == NameValueLine::Kind::Blank) continue;
    if (split.kind == NameValueLine::Kind::NotNameValue) {
      return fail(Problem::NotNameValue, number, "");
    }
    const std::string& name = split.name;
    const std::string& value = split.value;
    const Entry* entry = find_entry(name);
    if (entry == nullptr) return fail(Problem::UnknownName, number, name);
    if (!seen.insert(name).second) return fail(Problem::RepeatedName, number, name);

    if (entry->kind == Kind::Unit) {
      if (value != "mm" && value != "in") return fail(Problem::BadUnit, number, name);
      in.inches = value == "in";
      continue;
    }
    if (entry->kind == Kind::Rpm) {
      if (!rpm_list(value, in.rpm)) return fail(Problem::BadRpmList, number, name);
      for (double speed : in.rpm) {
        if (!(speed > 0)) return fail(Problem::NotPositive, number, name);
      }
      continue;
    }
    double x = 0;
    if (!finite_number(value, x)) return fail(Problem::NotFinite, number, name);
    if (entry->kind == Kind::NotNegative && x < 0) return fail(Problem::Negative, number, name);
    if (entry->kind == Kind::Positive && !(x > 0)) return fail(Problem::NotPositive, number, name);
    if (entry->kind == Kind::Poisson && !(x > -1 && x <= 0.5)) {
      return fail(Problem::BadPoisson, number, name);
    }

    // Part masses and the single moving mass exclude each other, whichever comes first.
    if (entry->part ? given.count("moving_mass") != 0 : name == "moving_mass" && any_part) {
      return fail(Problem::MassTwice, number, name);
    }
    if (entry->part) any_part = true;
    if (name == "rocker_inertia") inertia_line = number;
    given[name] = x;
  }

  const auto value = [&](const char* name, double otherwise) {
    const auto found = given.find(name);
    return found == given.end() ? otherwise : found->second;
  };
  const auto has = [&](const char* name) { return given.count(name) != 0; };
  if (inertia_line != 0 && !has("rocker_valve_arm")) {
    return fail(Problem::InertiaNeedsArm, inertia_line, "rocker_inertia");
  }

  // Lengths into metres, rates into N/m, MPa into Pa.
  in.metres_per_unit = in.inches ? 0.0254 : 1e-3;
  in.rocker_ratio = value("rocker_ratio", 1);
  in.lash = value("lash", 0);
  in.has_preload = has("spring_preload");
  in.spring_preload = value("spring_preload", 0);
  in.has_rate = has("spring_rate");
  in.spring_rate = value("spring_rate", 0) / in.metres_per_unit;
  in.has_lobe_width = has("lobe_width");
  in.lobe_width = value("lobe_width", 0) * in.metres_per_unit;
  in.cam_modulus = value("cam_modulus", 210000) * 1e6;
  in.cam_poisson = value("cam_poisson", 0.3);
  in.tappet_modulus = value("tappet_modulus", 210000) * 1e6;
  in.tappet_poisson = value("tappet_poisson", 0.3);
  in.has_allowable_stress = has("allowable_stress");
  in.allowable_stress = value("allowable_stress", 0) * 1e6;
  in.max_lift_angle = value("max_lift_angle", 0);
  in.has_mass = any_part || has("moving_mass");
  in.moving_mass = any_part ? effective_mass(value("valve_mass", 0), value("retainer_mass", 0),
                                             value("spring_mass", 0), value("tappet_mass", 0),
                                             value("pushrod_mass", 0), in.rocker_ratio,
                                             value("rocker_inertia", 0),
                                             value("rocker_valve_arm", 0) * in.metres_per_unit)
                            : value("moving_mass", 0);
  return read;
}

}  // namespace tarvek::plovina
