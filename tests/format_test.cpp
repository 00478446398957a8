#include "io/format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvek {
namespace {

constexpr std::size_t kTextLimit = CompiledFormat::kMaxTextArgument;
constexpr int kLiteralLimit = CompiledFormat::kMaxLiteral;

// Prints through both ways of the grammar, the compiled one and the interpreted one.
template <typename... Args>
std::pair<std::string, std::string> both(const char* format, Args... args) {
  std::string compiled, interpreted;
  OutputStream a, b;
  a.attach_memory(&compiled);
  b.attach_memory(&interpreted);
  CompiledFormat(format).print(a, {FormatArg(args)...});
  print(b, format, {FormatArg(args)...});
  a.flush();
  b.flush();
  return {compiled, interpreted};
}

struct Case {
  const char* scenario;
  std::pair<std::string, std::string> printed;
  std::string expected;
};

TEST(Format, CompiledAndInterpretedPrintTheSame) {
  const std::string at_limit(kTextLimit, 'x');
  const std::string literal_at_limit(static_cast<std::size_t>(kLiteralLimit), '-');
  const Case cases[] = {
      {"plain text", both("no conversion\n"), "no conversion\n"},
      {"empty text", both(""), ""},
      {"percent sign", both("100%% done"), "100% done"},
      {"percent sign last", both("%d%%", 5), "5%"},
      {"two percent signs in a row", both("%%%%"), "%%"},
      {"percent sign before a conversion", both("%%%3d", 7), "%  7"},
      {"integer widths", both("phi=%3d Phi=%2d:", 7, 12), "phi=  7 Phi=12:"},
      {"integer wider than its field", both("[%2d]", -1234), "[-1234]"},
      {"lf is six decimals", both("rho=%lf\n", 2.5), "rho=2.500000\n"},
      {"explicit precision", both("%.2f,%.2f ", 1.005, -3.0), "1.00,-3.00 "},
      {"precision zero", both("%.0f|%.f", 2.5, 3.5), "3|4"},
      {"table exponent", both("%+#15.7lE", -0.5), " -5.0000000E-01"},
      {"text", both("written: %s\n", "cam.svg"), "written: cam.svg\n"},
      {"text at its length limit", both("%s", at_limit.c_str()), at_limit},
      {"text beyond its limit is cut there", both("<%s>", (at_limit + "yz").c_str()),
       "<" + at_limit + ">"},
      {"literal at its limit", both(literal_at_limit.c_str()), literal_at_limit},
      {"literal at its limit around a conversion",
       both((literal_at_limit.substr(1) + "%d").c_str(), 9), literal_at_limit.substr(1) + "9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.printed.first, c.expected) << c.scenario << " (compiled)";
    EXPECT_EQ(c.printed.second, c.expected) << c.scenario << " (interpreted)";
  }
}

TEST(Format, InterpretedTextHasNoLiteralLimit) {
  const std::string long_text(static_cast<std::size_t>(kLiteralLimit) * 3, 'a');
  std::string printed;
  OutputStream out;
  out.attach_memory(&printed);
  print(out, (long_text + "%d").c_str(), {1});
  out.flush();
  EXPECT_EQ(printed, long_text + "1");
}

// A text or an argument list that does not fit the grammar is a fault of the program: it stops.
struct FaultCase {
  const char* scenario;
  void (*fault)();
};

void discard(const char* format, std::initializer_list<FormatArg> args, bool compiled) {
  OutputStream out;
  out.attach_discard();
  if (compiled) {
    CompiledFormat(format).print(out, args);
  } else {
    print(out, format, args);
  }
}

const FaultCase kFaults[] = {
    {"compiled, too few arguments", [] { discard("%d %d", {1}, true); }},
    {"compiled, too many arguments",
     [] {
       discard("%d", {1, 2}, true);
     }},
    {"interpreted, too few arguments", [] { discard("%d %d", {1}, false); }},
    {"interpreted, too many arguments",
     [] {
       discard("%d", {1, 2}, false);
     }},
    {"integer for a real", [] { discard("%lf", {1}, true); }},
    {"real for a text", [] { discard("%s", {1.0}, false); }},
    {"unknown conversion", [] { discard("%x", {1}, true); }},
    {"percent sign at the end", [] { discard("50%", {1}, false); }},
    {"precision beyond the renderers", [] { discard("%.18f", {1.0}, true); }},
    {"literal beyond its limit",
     [] { CompiledFormat(std::string(static_cast<std::size_t>(kLiteralLimit) + 1, '-').c_str()); }},
    {"more conversions than compiled slots", [] { CompiledFormat("%d%d%d%d%d%d%d%d%d"); }},
};

TEST(FormatDeathTest, MalformedUseStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const FaultCase& c : kFaults) {
    EXPECT_DEATH(c.fault(), "") << c.scenario;
  }
}

// The grammar's reader, as the row writers use it at compile time.
struct Piece {
  std::string literal;  // empty for a conversion
  NumberFormat number;
};

std::vector<Piece> walk(const char* format) {
  std::vector<Piece> pieces;
  walk_format(
      format,
      [&](const char* run, int length) {
        pieces.push_back({std::string(run, length), {}});
      },
      [&](const NumberFormat& number) {
        pieces.push_back({"", number});
      });
  return pieces;
}

TEST(Format, WalkSplitsRunsAndConversions) {
  const std::vector<Piece> pieces = walk("a=%+#15.7lE%%b%3d%.2llf");
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces[0].literal, "a=");
  EXPECT_EQ(pieces[1].number, (NumberFormat{'E', 15, 7, true, true}));
  EXPECT_EQ(pieces[2].literal, "%");
  EXPECT_EQ(pieces[3].literal, "b");
  EXPECT_EQ(pieces[4].number, (NumberFormat{'d', 3, 6, false, false}));
  EXPECT_EQ(pieces[5].number, (NumberFormat{'f', 0, 2, false, false}));
}

constexpr int count_conversions(const char* format) {
  int n = 0;
  walk_format(
      format, [](const char*, int) {}, [&n](const NumberFormat&) { ++n; });
  return n;
}
static_assert(count_conversions("phi=%3d Phi=%2d: s0=%lf%%") == 3);

}  // namespace
}  // namespace tarvek
