// The page's strtod in place of the C library's (see decimal_scan.hpp): the same values, without
// the library's software long double. The page links with --wrap=strtod, so that every call of
// strtod outside the C library itself comes here.
#include "web/decimal_scan.hpp"

extern "C" double __wrap_strtod(const char* text, char** end) {
  return tarvek::web::scan_decimal(text, end);
}
