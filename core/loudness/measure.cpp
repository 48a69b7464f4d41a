#include "core/loudness/measure.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
#include <ebur128.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace sorvel::loudness {

namespace {

// Demuxers of audio files that never open anything but the file itself (play
// list formats such as hls or concat would).
constexpr const char* kAudioFormats =
    "aac,ac3,aiff,amr,ape,asf,au,caf,dsf,dts,eac3,flac,loas,matroska,mlp,mov,mp3,mpc,mpc8,ogg,"
    "tak,truehd,tta,w64,wav,wv,xwma";

struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct Ebur128Free {
  void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

double EnergyOf(double lufs) {
  return std::isfinite(lufs) ? std::pow(10.0, (lufs + 0.691) / 10.0) : 0.0;
}

// The true peak is the highest sample of the song resampled to 192 kHz (four
// times 48 kHz), as ffmpeg's meter reads it; libswresample's vector code does
// that several times faster than libebur128's own interpolator.
constexpr int kTruePeakRate = 192000;

SwrContext* MakeConverter(const AVFrame* like, int outRate) {
  SwrContext* raw = nullptr;
  // FFmpeg 5.1 takes the layouts without const, though it only reads them.
  auto* layout = const_cast<AVChannelLayout*>(&like->ch_layout);
  if (swr_alloc_set_opts2(&raw, layout, AV_SAMPLE_FMT_FLT, outRate, layout,
                          static_cast<AVSampleFormat>(like->format), like->sample_rate, 0,
                          nullptr) < 0 ||
      swr_init(raw) < 0) {
    swr_free(&raw);
    return nullptr;
  }
  return raw;
}

// Feeds libebur128 in blocks of 100 ms and keeps the momentary (400 ms)
// energy after each block; four blocks apart those windows tile the song, so
// any 10-second stretch on the 100 ms grid is the mean of 25 of them.
class Meter {
 public:
  explicit Meter(const AVFrame* first)
      : m_channels(first->ch_layout.nb_channels),
        m_rate(first->sample_rate),
        m_format(first->format),
        m_blockFrames(std::max(1, m_rate / 10)),
        // libebur128's own channel map fits FFmpeg's order up to 5.1 (the
        // LFE and any channel past the surrounds do not count).
        m_state(ebur128_init(static_cast<unsigned>(m_channels), static_cast<unsigned long>(m_rate),
                             EBUR128_MODE_I)),
        m_converter(MakeConverter(first, m_rate)),
        m_oversampler(m_rate < kTruePeakRate ? MakeConverter(first, kTruePeakRate) : nullptr) {
    m_block.reserve(static_cast<std::size_t>(m_blockFrames) * m_channels);
    if (!m_state) return;
    // The player sends a mono song to both channels at full level: measured
    // as that pair, 3 dB louder than the one channel alone.
    if (m_channels == 1) ebur128_set_channel(m_state.get(), 0, EBUR128_DUAL_MONO);
  }
  bool ok() const { return m_state && m_converter && (m_oversampler || m_rate >= kTruePeakRate); }
  // A stream that changes its layout, rate or sample format midway is
  // measured as far as it kept the first ones.
  bool fits(const AVFrame* frame) const {
    return frame->ch_layout.nb_channels == m_channels && frame->sample_rate == m_rate &&
           frame->format == m_format;
  }

  void add(const AVFrame* frame) {
    const auto** in = const_cast<const std::uint8_t**>(frame->extended_data);
    m_samples.resize(static_cast<std::size_t>(frame->nb_samples) * m_channels);
    auto* out = reinterpret_cast<std::uint8_t*>(m_samples.data());
    const int converted =
        swr_convert(m_converter.get(), &out, frame->nb_samples, in, frame->nb_samples);
    if (converted <= 0) return;
    addFrames(m_samples.data(), converted);
    if (m_oversampler) {
      oversample(in, frame->nb_samples);
    } else {
      peakOf(m_samples.data(), static_cast<std::size_t>(converted) * m_channels);
    }
  }

  Loudness finish() {
    if (m_oversampler) oversample(nullptr, 0);  // what the filter still holds
    if (!m_block.empty()) flushBlock(/*whole=*/false);
    Loudness result;
    result.decodable = true;
    result.durationSeconds = static_cast<double>(m_frames) / m_rate;
    double integrated = kSilence;
    if (ebur128_loudness_global(m_state.get(), &integrated) == EBUR128_SUCCESS) {
      result.integratedLufs = std::isfinite(integrated) ? integrated : kSilence;
    }
    result.truePeakDbtp = m_peak > 0 ? 20.0 * std::log10(m_peak) : kSilence;
    loudest(result);
    return result;
  }

 private:
  void addFrames(const float* frames, int count) {
    m_frames += count;
    while (count > 0) {
      const int have = static_cast<int>(m_block.size()) / m_channels;
      const int take = std::min(count, m_blockFrames - have);
      const auto samples = static_cast<std::size_t>(take) * m_channels;
      m_block.insert(m_block.end(), frames, frames + samples);
      frames += samples;
      count -= take;
      if (have + take == m_blockFrames) flushBlock(/*whole=*/true);
    }
  }

  void oversample(const std::uint8_t** in, int count) {
    const int room = swr_get_out_samples(m_oversampler.get(), count);
    if (room <= 0) return;
    m_oversampled.resize(static_cast<std::size_t>(room) * m_channels);
    auto* out = reinterpret_cast<std::uint8_t*>(m_oversampled.data());
    const int made = swr_convert(m_oversampler.get(), &out, room, in, count);
    if (made > 0) peakOf(m_oversampled.data(), static_cast<std::size_t>(made) * m_channels);
  }

  void peakOf(const float* samples, std::size_t count) {
    float high = 0;
    float low = 0;
    for (std::size_t i = 0; i < count; ++i) {
      high = samples[i] > high ? samples[i] : high;
      low = samples[i] < low ? samples[i] : low;
    }
    m_peak = std::max({m_peak, static_cast<double>(high), -static_cast<double>(low)});
  }

  void flushBlock(bool whole) {
    ebur128_add_frames_float(m_state.get(), m_block.data(), m_block.size() / m_channels);
    m_block.clear();
    if (!whole) return;
    double momentary = kSilence;
    ebur128_loudness_momentary(m_state.get(), &momentary);
    m_momentary.push_back(EnergyOf(momentary));
  }

  // The loudest stretch and its loudness. Momentary windows four blocks
  // apart tile a stretch, so its energy is the mean of theirs; a song
  // shorter than a stretch is one stretch, all of it.
  void loudest(Loudness& result) const {
    constexpr int kBlocks = 100;  // 10 s of 100 ms blocks
    const int blocks = static_cast<int>(m_momentary.size());
    const int span = std::min(blocks, kBlocks);
    result.loudestStartSeconds = 0;
    if (span == 0) return;
    double best = -1;
    int bestEnd = span - 1;
    for (int end = span - 1; end < blocks; ++end) {
      double sum = 0;
      for (int k = end; k > end - span; k -= 4) sum += m_momentary[static_cast<std::size_t>(k)];
      if (sum > best) {
        best = sum;
        bestEnd = end;
      }
    }
    result.loudestStartSeconds = (bestEnd - (span - 1)) * 0.1;
    // A window ending in the first 300 ms reaches before the song: silence.
    const double energy = best * 4 / span;
    result.loudestLufs = energy > 0 ? -0.691 + 10.0 * std::log10(energy) : kSilence;
  }

  int m_channels;
  int m_rate;
  int m_format;
  int m_blockFrames;
  std::unique_ptr<ebur128_state, Ebur128Free> m_state;
  std::unique_ptr<SwrContext, SwrFree> m_converter;
  std::unique_ptr<SwrContext, SwrFree> m_oversampler;
  std::vector<float> m_block;
  std::vector<float> m_samples;
  std::vector<float> m_oversampled;
  std::vector<double> m_momentary;
  double m_peak = 0;
  long long m_frames = 0;
};

}  // namespace

Loudness MeasureSong(const std::string& path) {
  const std::atomic<bool> never{false};
  return MeasureSong(path, never);
}

Loudness MeasureSong(const std::string& path, const std::atomic<bool>& stop) {
  // A scan of a damaged file is no reason to write to the terminal.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  if (path.empty()) return Undecodable();
  AVDictionary* openOptions = nullptr;
  av_dict_set(&openOptions, "protocol_whitelist", "file", 0);
  av_dict_set(&openOptions, "format_whitelist", kAudioFormats, 0);
  AVFormatContext* rawFormat = nullptr;
  // "file:" keeps a name with a colon in it from being read as a protocol.
  const std::string url = "file:" + path;
  const int opened = avformat_open_input(&rawFormat, url.c_str(), nullptr, &openOptions);
  av_dict_free(&openOptions);
  if (opened < 0) return Undecodable();
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  if (avformat_find_stream_info(format.get(), nullptr) < 0) return Undecodable();

  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) return Undecodable();
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
  }

  std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
  if (!decoder ||
      avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0) {
    return Undecodable();
  }
  decoder->thread_count = 1;  // the scanner runs songs side by side instead
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return Undecodable();

  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  if (!packet || !frame) return Undecodable();

  std::unique_ptr<Meter> meter;
  bool failed = false;

  auto take = [&](const AVFrame* decoded) {
    if (decoded->ch_layout.nb_channels <= 0 || decoded->sample_rate <= 0) return;
    if (!meter) {
      meter = std::make_unique<Meter>(decoded);
      if (!meter->ok()) {
        failed = true;
        return;
      }
    }
    if (meter->fits(decoded)) meter->add(decoded);
  };

  auto drain = [&] {
    while (!failed) {
      const int got = avcodec_receive_frame(decoder.get(), frame.get());
      if (got < 0) return;
      take(frame.get());
      av_frame_unref(frame.get());
    }
  };

  // A packet is a few milliseconds of sound: the flag is seen at once.
  while (!failed && !stop.load(std::memory_order_relaxed) &&
         av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      // A damaged packet is skipped; the decoder goes on with the next.
      if (avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
    }
    av_packet_unref(packet.get());
  }
  if (stop.load()) return Undecodable();
  if (!failed) {
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
  }
  if (failed || !meter) return Undecodable();
  return meter->finish();
}

}  // namespace sorvel::loudness
