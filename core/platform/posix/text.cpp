#include <iconv.h>

#include <cerrno>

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
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

}  // namespace

std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  if (bytes.empty()) return out;
  // One converter per call: the callers are few and this keeps the function
  // free of shared state.
  Converter cv("UTF-8", "CP932");
  if (!cv.ok()) {
    // Without a converter only ASCII can be trusted.
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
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
    out += kReplacement;
    ++in;
    --inLeft;
    ::iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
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
