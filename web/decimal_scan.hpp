// strtod for the web build. emscripten's C library converts through a software 128-bit long
// double, some 7 microseconds a number in the browser; plovina reads every number of f1.txt that
// way, which made reading back a long table the slowest step of the whole page.
//
// Most numbers have a short decimal significand and a small exponent, and for those one IEEE
// multiplication or division of two exactly representable doubles is the correctly rounded
// result (Clinger's fast path): the same double every correct strtod returns. Everything else,
// and every text that is not a plain decimal number, goes to the C library.
#pragma once

namespace tarvek::web {

// strtod's contract: skips leading white space, converts the longest decimal, hexadecimal,
// infinity or NaN text, and stores the end of it in *end (the start when nothing converts).
double scan_decimal(const char* text, char** end);

}  // namespace tarvek::web
