/*
 * Decodes a video or picture into RGBA pixels through FFmpeg functions looked up at run time. Open
 * builds the reader, the decoder and their buffers inside an Impl, whose destructor also cleans up
 * after a failed opening. FrameAt then pulls frames from DecodeNext until it finds the one showing
 * at the wanted time, keeping one decoded frame ahead in `waiting` to know when the current one
 * ends. Time therefore moves forward cheaply, while going back means a seek and a fresh decoder
 * state.
 */
#include "platform/video/VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace hotel {
namespace {

// FFmpeg's libraries are opened on the first video, not linked: with their codecs they
// bring over a hundred libraries, which every start of the simulator would pay for.
struct Av {
// One list drives both the pointer members of Av and their lookup in Lib, so a function added here
// is declared and resolved together. The first argument must be the name of a library handle in
// Lib.
#define HOTEL_AV_FUNCTIONS(X)               \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(avformat, avformat_close_input)         \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_flush_buffers)         \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_unref)               \
  X(avcodec, av_packet_free)                \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_frame_move_ref)              \
  X(avutil, av_frame_free)                  \
  X(avutil, av_strerror)                    \
  X(avutil, av_log_set_level)               \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)
// decltype only reads the type from the FFmpeg header, so naming the function here does not make
// the program link to it.
#define HOTEL_AV_POINTER(lib, name) decltype(&::name) name = nullptr;
  HOTEL_AV_FUNCTIONS(HOTEL_AV_POINTER)
#undef HOTEL_AV_POINTER
  bool ok = false;
};

// Prefers the major version of the headers this was built with, because the code reads FFmpeg's
// structs directly and their layout can change between majors. For "avutil" and 58 it tries
// libavutil.so.58, then libavutil.so.
void* OpenLibrary(const char* base, int major) {
  const std::string versioned = std::string("lib") + base + ".so." + std::to_string(major);
  if (void* lib = dlopen(versioned.c_str(), RTLD_NOW | RTLD_LOCAL)) return lib;
  return dlopen((std::string("lib") + base + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
}

const Av& Lib() {
  // Runs once, on the first call, and the result is kept even when it is a failure, so a missing
  // library is not searched for again. The handles stay open because the pointers are used until
  // the process ends.
  static const Av av = [] {
    Av a;
    void* avformat = OpenLibrary("avformat", LIBAVFORMAT_VERSION_MAJOR);
    void* avcodec = OpenLibrary("avcodec", LIBAVCODEC_VERSION_MAJOR);
    void* avutil = OpenLibrary("avutil", LIBAVUTIL_VERSION_MAJOR);
    void* swscale = OpenLibrary("swscale", LIBSWSCALE_VERSION_MAJOR);
    if (!avformat || !avcodec || !avutil || !swscale) return a;
    // Starts true and drops to false for good at the first symbol that is not found.
    a.ok = true;
#define HOTEL_AV_RESOLVE(lib, name)                               \
  a.name = reinterpret_cast<decltype(a.name)>(dlsym(lib, #name)); \
  a.ok = a.ok && a.name != nullptr;
    HOTEL_AV_FUNCTIONS(HOTEL_AV_RESOLVE)
#undef HOTEL_AV_RESOLVE
    return a;
  }();
  return av;
}
#undef HOTEL_AV_FUNCTIONS

}  // namespace

struct VideoFile::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* waiting = nullptr;  // decoded, not yet shown
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0;
  bool flushed = false;
  // Also runs on a half-built Impl after a failed Open; these FFmpeg calls accept members that are
  // still null. An Impl is created only after Lib().ok was checked, so the function pointers
  // themselves are set.
  ~Impl() {
    Lib().sws_freeContext(scale);
    Lib().av_frame_free(&frame);
    Lib().av_frame_free(&waiting);
    Lib().av_packet_free(&packet);
    Lib().avcodec_free_context(&codec);
    Lib().avformat_close_input(&format);
  }
};

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Lib().av_strerror(code, text, sizeof text);
  return text;
}
}  // namespace

VideoFile::VideoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::Open(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<VideoFile> {
    if (error) *error = path.filename().string() + ": " + why;
    return nullptr;
  };
  // With an error code the check reports a missing or unreadable path as false instead of
  // throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("not a file");
  // Must come before any other call through Lib(), whose pointers may be null when ok is false.
  if (!Lib().ok) return fail("no video library (FFmpeg) on this machine");
  Lib().av_log_set_level(AV_LOG_ERROR);
  auto impl = std::make_unique<Impl>();
  // On failure FFmpeg frees the context and nulls the pointer, so the destructor has nothing left
  // to close.
  int rc = Lib().avformat_open_input(&impl->format, path.string().c_str(), nullptr, nullptr);
  if (rc < 0) return fail(AvError(rc));
  if ((rc = Lib().avformat_find_stream_info(impl->format, nullptr)) < 0) return fail(AvError(rc));
  const AVCodec* decoder = nullptr;
  impl->stream = Lib().av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) return fail("no picture in it");
  AVStream* st = impl->format->streams[impl->stream];
  impl->codec = Lib().avcodec_alloc_context3(decoder);
  if (!impl->codec || Lib().avcodec_parameters_to_context(impl->codec, st->codecpar) < 0) return fail("cannot decode");
  if ((rc = Lib().avcodec_open2(impl->codec, decoder, nullptr)) < 0) return fail(AvError(rc));
  const int w = impl->codec->width, h = impl->codec->height;
  // The limit also bounds the pixel buffer: 4096 x 4096 x 4 bytes is 64 MiB, and a row is at most
  // 16384 bytes.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail("picture size out of range");
  impl->timeBase = av_q2d(st->time_base);
  impl->frame = Lib().av_frame_alloc();
  impl->waiting = Lib().av_frame_alloc();
  impl->packet = Lib().av_packet_alloc();
  if (!impl->frame || !impl->waiting || !impl->packet) return fail("out of memory");
  std::unique_ptr<VideoFile> v(new VideoFile(std::move(impl)));
  v->width_ = w;
  v->height_ = h;
  // The stream's own length counts in its time base: 90000 ticks of 1/30000 s make 3 s. The
  // container's length, in units of AV_TIME_BASE, is the fallback.
  double d = 0;
  if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) d = static_cast<double>(st->duration) * v->impl_->timeBase;
  else if (v->impl_->format->duration > 0)
    d = static_cast<double>(v->impl_->format->duration) / AV_TIME_BASE;
  // A single picture (PNG, JPEG) has no length worth playing.
  v->duration_ = (st->nb_frames == 1 || !std::isfinite(d) || d < 0.05) ? 0 : d;
  return v;
}

// Decodes the next frame into `waiting`; false at the end of the stream.
bool VideoFile::DecodeNext() {
  Impl& m = *impl_;
  // Asks the decoder for a frame first and reads a packet only when it wants more input, since one
  // packet may give no frame or several.
  for (;;) {
    const int rc = Lib().avcodec_receive_frame(m.codec, m.waiting);
    if (rc == 0) {
      const std::int64_t pts = m.waiting->best_effort_timestamp;
      // A frame without a timestamp takes the time of the shown one, or 0 at the start, where
      // shownTime_ is still -1.
      nextTime_ = pts == AV_NOPTS_VALUE ? std::max(0.0, shownTime_) : static_cast<double>(pts) * m.timeBase;
      return true;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) return false;
    if (m.flushed) return false;
    const int read = Lib().av_read_frame(m.format, m.packet);
    if (read < 0) {
      // A null packet tells the decoder that the input is over; the loop then collects the frames
      // it still holds until it reports the end.
      Lib().avcodec_send_packet(m.codec, nullptr);
      m.flushed = true;
      continue;
    }
    // Packets of other streams, such as sound, are read and dropped. The result is not checked, so
    // reading goes on past a packet the decoder rejects.
    if (m.packet->stream_index == m.stream) Lib().avcodec_send_packet(m.codec, m.packet);
    Lib().av_packet_unref(m.packet);
  }
}

// The returned buffer belongs to this object and is overwritten when a later call converts another
// frame.
const std::vector<std::uint8_t>* VideoFile::FrameAt(double seconds) {
  Impl& m = *impl_;
  // Needed before the clamp, which would let a NaN through.
  if (!std::isfinite(seconds)) seconds = 0;
  seconds = std::clamp(seconds, 0.0, std::max(0.0, duration_));
  // The small tolerance keeps rounding noise from causing a costly rewind.
  if (shownTime_ >= 0 && seconds + 1e-6 < shownTime_) {
    Lib().av_seek_frame(m.format, m.stream, 0, AVSEEK_FLAG_BACKWARD);
    // Drops the frames and the end-of-stream state left from the old position; without it the
    // decoder would take no packets after a drain.
    Lib().avcodec_flush_buffers(m.codec);
    m.flushed = false;
    ended_ = false;
    // With -1 the next decoded frame is taken whatever its time.
    shownTime_ = nextTime_ = -1;
    hasWaiting_ = false;
  }
  bool took = false;
  for (;;) {
    if (!hasWaiting_) {
      // Once the stream has ended, the last frame stays up until a rewind clears ended_.
      if (ended_ || !DecodeNext()) {
        ended_ = true;
        break;
      }
      hasWaiting_ = true;
      // Keeps frame times from running backwards when a timestamp is out of order.
      if (nextTime_ < shownTime_) nextTime_ = shownTime_;
    }
    // With frames at 0, 0.04 and 0.08 and 0.05 asked for, the first two are taken and the third
    // stays waiting.
    if (shownTime_ >= 0 && nextTime_ > seconds + 1e-6) break;
    // The target must be emptied before the move, which overwrites it without releasing what it
    // held. The move leaves `waiting` blank for the next decode.
    Lib().av_frame_unref(m.frame);
    Lib().av_frame_move_ref(m.frame, m.waiting);
    shownTime_ = nextTime_;
    hasWaiting_ = false;
    took = true;
  }
  // Only the last frame taken is converted, so frames skipped by a late clock cost their decoding
  // but no scaling.
  if (took) {
    const int w = width_, h = height_;
    // The context is reused while the source size and format stay the same. Output keeps the size
    // found at opening, even if later frames differ.
    m.scale = Lib().sws_getCachedContext(m.scale, m.frame->width, m.frame->height,
                                         static_cast<AVPixelFormat>(m.frame->format), w, h, AV_PIX_FMT_RGBA,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scale || m.frame->width <= 0 || m.frame->height <= 0) return pixels_.empty() ? nullptr : &pixels_;
    pixels_.assign(static_cast<std::size_t>(w) * h * 4, 0);
    std::uint8_t* dst[4] = {pixels_.data(), nullptr, nullptr, nullptr};
    int stride[4] = {w * 4, 0, 0, 0};
    Lib().sws_scale(m.scale, m.frame->data, m.frame->linesize, 0, m.frame->height, dst, stride);
    ++serial_;
  }
  return pixels_.empty() ? nullptr : &pixels_;
}

}  // namespace hotel
