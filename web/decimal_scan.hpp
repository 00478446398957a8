// strtod and from_chars for the web build. emscripten's C library converts through a software
// 128-bit long double, some 7 microseconds a number in the browser, and its libc++ has no
// from_chars for double; plovina reads every number of f1.txt, so this was the slowest step of the
// whole page.
//
// Most numbers have a short decimal significand and a small exponent, and for those one IEEE
// multiplication or division of two exactly representable doubles is the correctly rounded
// result (Clinger's fast path): the same double every correct conversion returns. Everything
// else, and every text that is not a plain decimal number, goes to the C library.
#pragma once

#include <charconv>

namespace tarvek::web {

// strtod's contract: skips leading white space, converts the longest decimal, hexadecimal,
// infinity or NaN text, and stores the end of it in *end (the start when nothing converts).
double scan_decimal(const char* text, char** end);

// std::from_chars for double, which emscripten's older libc++ lacks, by the same scan: no white
// space or '+' before the number; chars_format::scientific needs the exponent, fixed takes none,
// hex reads the digits without "0x". A value beyond the double's range (to infinity, or a
// nonzero text to zero) is result_out_of_range and leaves `value` as it was.
std::from_chars_result scan_chars(const char* first, const char* last, double& value,
                                  std::chars_format format);

}  // namespace tarvek::web
