#include <iconv.h>

#include <cerrno>
#include <optional>

#include "core/text.h"

namespace sorvel::text {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure is (iconv_t)-1.
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// Each byte that does not decode becomes U+FFFD, or, when `exactly`, ends
// the decoding with nothing.
std::optional<std::string> Decode(std::string_view bytes, bool exactly) {
  std::string out;
  if (bytes.empty()) return out;
  // One converter per thread, reset for each call: names of a folder of
  // Shift-JIS songs are decoded one by one, and opening a converter costs
  // more than most names.
  thread_local Converter cv("UTF-8", "CP932");
  if (cv.ok()) ::iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
  if (!cv.ok()) {
    // Without a converter only ASCII can be trusted.
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else if (exactly) {
        return std::nullopt;
      } else {
        out += kReplacement;
      }
    }
    return out;
  }
  out.reserve(bytes.size() * 3 / 2 + 4);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t r = ::iconv(cv.get(), &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ (a byte that starts no character or a bad second byte) or
    // EINVAL (a lead byte cut off at the end): one replacement for the
    // offending byte, then go on with the next one.
    if (exactly) return std::nullopt;
    out += kReplacement;
    ++in;
    --inLeft;
    ::iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

std::string DecodeCp932(std::string_view bytes) {
  return *Decode(bytes, false);
}

std::optional<std::string> DecodeCp932Exactly(std::string_view bytes) {
  return Decode(bytes, true);
}

std::string FromSystemCodePage(std::string_view bytes) {
  return std::string(bytes);
}

std::string ToSystemCodePage(std::string_view text) {
  return std::string(text);
}

std::string FromTagCodePage(std::string_view bytes) {
  return DecodeCp932(bytes);
}

}  // namespace sorvel::text
