// Exact rendering of the three printf conversions tarvek prints: "%Nd", "%.Pf" (written "%lf"
// for six decimals) and "%+#W.PE".
//
// Every number is written from its exact binary value. Rounding rule: the exact value is rounded
// to the last digit shown, and a value lying exactly halfway between two printable values is
// rounded away from zero:
//   0.0078125  with six decimals  -> "0.007813"      (the C library prints 0.007812)
//   -0.0078125 with six decimals  -> "-0.007813"
//   16777216.5 as %+#15.7E        -> " +1.6777217E+07"
//   0.9999996  with six decimals  -> "1.000000"      (the carry grows a leading 1)
//   9.99999996 as %+#15.7E        -> " +1.0000000E+01" (the carry moves the exponent)
// Only values exact in binary can be ties: 0.1 is not 1/10, so 0.0000005 is never a tie.
//
// Non-finite values are written as words, chosen by bit pattern:
//   infinity                                  -> "inf"
//   sign set, only the highest fraction bit   -> "-nan(ind)" (the processor's default NaN)
//   highest fraction bit clear (signalling)   -> "nan(snan)"
//   any other NaN                             -> "nan"
// A set sign bit puts "-" in front ("-inf", "-nan", "-nan(snan)"); the '+' flag writes "+" in
// front of a word whose sign bit is clear. %E writes the words in upper case, %f in lower case.
// Words are right-aligned in the field width like numbers.
//
// No function here allocates; each writes into a caller's buffer and returns the end pointer.
// The buffer must hold kMaxNumberChars plus the field width: padding is stored in whole blocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvek {

// One printf conversion with its flags: the subset that tarvek's formats use.
struct NumberFormat {
  char conversion = 'f';   // 'd', 'f' or 'E'
  int width = 0;           // minimum field width, right-aligned with blanks
  int precision = 6;       // digits after the decimal point (f, E)
  bool plus = false;       // '+': always write a sign
  bool alternate = false;  // '#': always write the decimal point

  bool operator==(const NumberFormat&) const = default;
};

// The columns of tarvek's tables, as the format grammar reads them from the row texts (a
// conversion without a precision reads as six, which %d ignores): the angles of both tables
// "%3d", the lift of the milling table and the values of the console's step lines "%lf", the
// values of the motion table "%+#15.7lE". The row writers print them with the functions of fixed
// layout below, and plovina reads the motion table back by them.
inline constexpr NumberFormat kTableAngle{'d', 3, 6, false, false};
inline constexpr NumberFormat kSixDecimals{'f', 0, 6, false, false};
inline constexpr NumberFormat kTableExponent{'E', 15, 7, true, true};

// Upper bound on the characters one conversion writes, beyond its field width:
// a sign, 309 integer digits, the point and up to 17 decimals of "%f".
inline constexpr std::size_t kMaxNumberChars = 340;

// Highest precision the renderers accept.
inline constexpr int kMaxPrecision = 17;

// "%.Pf" with the flags of `format` (conversion 'f').
char* format_fixed(char* out, double value, const NumberFormat& format);

// "%.PE" with the flags of `format` (conversion 'E').
char* format_scientific(char* out, double value, const NumberFormat& format);

// "%Nd" (conversion 'd'); 64-bit so that no angle sum can overflow before it is printed.
char* format_integer(char* out, std::int64_t value, const NumberFormat& format);

// The conversions of tarvek's tables with their layout fixed, for the row writers: the same
// characters as format_fixed, format_scientific and format_integer with that layout, without
// reading one. Each may store up to eight bytes past the end it returns.
char* format_six_decimals(char* out, double value);              // "%lf"
char* format_table_exponent(char* out, double value);            // "%+#15.7lE"
char* format_integer(char* out, std::int64_t value, int width);  // "%Nd", N = width

}  // namespace tarvek
