/*
 * Formats a double by taking its shortest round-trip digits from to_chars and then placing the
 * decimal point or exponent itself, according to the size of the number.
 */
#include "runtime/core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace rt {

std::string numberToString(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero compares equal to 0, so it leaves here without a sign.
  if (value == 0) return "0";

  std::string out;
  if (value < 0) {
    out.push_back('-');
    value = -value;
  }

  // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  const auto ePos = sci.find('e');
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i)
    if (sci[i] != '.') digits.push_back(sci[i]);
  const int exp10 = std::atoi(sci.c_str() + ePos + 1);
  const int k = static_cast<int>(digits.size());
  // For 1234.5 the scientific form is 1.2345e+03, so digits is "12345", k = 5 and n = 4.
  const int n = exp10 + 1;  // value = 0.digits × 10^n

  // Whole numbers: 1500 has digits "15" and n = 4, so two zeros follow. 1e20 has n = 21 and is
  // still written out, while 1e21 takes the exponent form.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    // 0.00012 has n = -3, which puts three zeros between the point and "12".
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    // Back to an exponent for one digit before the point: 1.2e-7 has n = -6, just outside the
    // branch above, and e = -7.
    const int e = n - 1;
    out.push_back(e < 0 ? '-' : '+');
    out += std::to_string(std::abs(e));
  }
  return out;
}

}  // namespace rt
