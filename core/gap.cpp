/*
 * Converts a gap between the seconds a user types and whole milliseconds. Typed text is brought to
 * ASCII, trimmed, split at the first point and summed in integers, so no floating-point rounding
 * enters. For a gap within the bounds, the text printed reads back as the same number.
 */
#include "core/gap.h"

#include <cstdint>

namespace sorvel {

namespace {

// Full-width digits, point and space (as a Japanese input method types them)
// in their ASCII form; anything else as it is.
std::string Narrowed(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // In UTF-8 the full-width digits are EF BC 90 to EF BC 99 and the full-width point is EF BC
    // 8E. The size test keeps a sequence cut short from being read past the end.
    if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      const auto last = static_cast<unsigned char>(text[i + 2]);
      if (last >= 0x90 && last <= 0x99) {
        out += static_cast<char>('0' + (last - 0x90));
        i += 2;
        continue;
      }
      if (last == 0x8E) {
        out += '.';
        i += 2;
        continue;
      }
    }
    if (c == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        static_cast<unsigned char>(text[i + 2]) == 0x80) {
      out += ' ';
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<int> GapFromSecondsText(std::string_view text) {
  const std::string narrowed = Narrowed(text);
  std::string_view t = narrowed;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  const std::size_t point = t.find('.');
  const std::string_view whole = t.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
  // Blank text or a lone point is refused, but one empty side counts as zero: "2." is 2000 and
  // ".5" is 500.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (char c : whole)
    if (!IsDigit(c)) return std::nullopt;
  // A second point ends up in the fraction and is refused here, as in "1.2.3".
  for (char c : fraction)
    if (!IsDigit(c)) return std::nullopt;
  // Beyond this the gap is out of bounds anyway; it keeps the sum in range.
  std::size_t digits = whole.size();
  while (digits > 1 && whole[whole.size() - digits] == '0') --digits;
  if (digits > 6) return std::nullopt;
  std::int64_t ms = 0;
  for (char c : whole) ms = ms * 10 + (c - '0');
  ms *= 1000;
  std::int64_t scale = 100;
  for (std::size_t k = 0; k < fraction.size() && k < 3; ++k, scale /= 10)
    ms += (fraction[k] - '0') * scale;
  // The fourth digit alone decides the rounding, before the bounds are tested: "0.4995" becomes
  // 499 + 1 = 500 and is accepted.
  if (fraction.size() > 3 && fraction[3] >= '5') ++ms;
  if (ms < kMinGapMilliseconds || ms > kMaxGapMilliseconds) return std::nullopt;
  return static_cast<int>(ms);
}

std::string GapSecondsText(int milliseconds) {
  std::string text = std::to_string(milliseconds / 1000);
  int rest = milliseconds % 1000;
  if (rest <= 0) return text;
  // Adding 1000 keeps the leading zeros: 50 gives "1050", then "050", and "05" once trimmed.
  std::string fraction = std::to_string(1000 + rest).substr(1);  // three digits
  while (fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}

}  // namespace sorvel
