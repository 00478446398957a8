// What the C++20 library of emscripten's older libc++ lacks and the project uses; included
// ahead of every source of the web build, and empty where the library has it.
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}
}  // namespace std
#endif

// libc++ reads floating point with from_chars only from version 20.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#include "web/decimal_scan.hpp"
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return tarvek::web::scan_chars(first, last, value, format);
}
}  // namespace std
#endif
