/*
 * Turns a recorded run into bytes and back, and ranks two runs. encodeGhostRun appends the fields
 * to a Writer and ends with a checksum of the bytes before it. decodeGhostRun checks the magic,
 * the checksum and the version in that order, then readBody takes the fields through a Reader that
 * refuses to pass the end. The two sides share no field list, so a change of order or width in one
 * must be made in the other.
 */
#include "runs/ghost_run.h"

#include <array>
#include <cmath>
#include <cstring>

namespace cs::runs {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'C', 'S', 'G', 'H'};

// The common reflected CRC-32. The first call builds the table, one entry per byte value, so the
// loop below takes a byte at a time instead of a bit.
uint32_t crc32(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  void u8(uint8_t v) { out.push_back(v); }
  // Low byte first on any host: 0x01020304 goes out as 04 03 02 01.
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void text(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool u8(uint8_t& v) {
    if (pos_ + 1 > in_.size()) return false;
    v = in_[pos_++];
    return true;
  }
  bool u32(uint32_t& v) {
    if (pos_ + 4 > in_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  // Refusing NaN here is what lets readBody's range checks work: NaN < 0 and NaN > 1 are both
  // false, so a NaN frame length would pass them.
  bool f32(float& v) {
    uint32_t bits;
    if (!u32(bits)) return false;
    std::memcpy(&v, &bits, 4);
    return std::isfinite(v);
  }
  bool text(std::string& s) {
    uint32_t n;
    if (!u32(n) || n > GhostRun::kMaxTextBytes || pos_ + n > in_.size()) return false;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  // A count that must fit the bound and the bytes left (each element at least `minBytes`).
  bool count(uint32_t& n, size_t bound, size_t minBytes) {
    // With 170 bytes left and 17 per input, a count of 11 is refused before the caller resizes its
    // vector for data that is not there.
    return u32(n) && n <= bound && n * minBytes <= in_.size() - pos_;
  }
  bool done() const { return pos_ == in_.size(); }

 private:
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
};

// Returns false so that a caller can report and leave in one statement; why may be null.
bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool readBody(Reader& r, GhostRun& run, std::string* why) {
  if (!r.i32(run.level) || !r.i32(run.map) || !r.i32(run.mode) || !r.i32(run.carId))
    return fail(why, "truncated header");
  uint32_t n;
  // 8 is the least an entry takes: two length prefixes with no text after them.
  if (!r.count(n, GhostRun::kMaxTuningEntries, 8)) return fail(why, "bad tuning count");
  run.tuning.resize(n);
  for (auto& [key, value] : run.tuning)
    if (!r.text(key) || !r.text(value)) return fail(why, "bad tuning entry");
  if (!r.f32(run.stepSeconds) || run.stepSeconds <= 0 || run.stepSeconds > 0.1f)
    return fail(why, "bad step length");
  // 17 bytes are four floats and the flag byte.
  if (!r.count(n, GhostRun::kMaxSteps, 17)) return fail(why, "bad input count");
  run.inputs.resize(n);
  for (auto& in : run.inputs) {
    uint8_t gears;
    // Six flags fill bits 0 to 5, so 63 is the largest value; 20, for instance, is 4 + 16:
    // playerHands and steerAnalog.
    if (!r.f32(in.throttle) || !r.f32(in.brake) || !r.f32(in.steer) || !r.f32(in.handbrake) ||
        !r.u8(gears) || gears > 63)
      return fail(why, "bad input");
    in.gearUp = gears & 1;
    in.gearDown = gears & 2;
    in.playerHands = gears & 4;
    in.holdsSlides = gears & 8;
    in.steerAnalog = gears & 16;
    in.throttleAnalog = gears & 32;
  }
  if (!r.count(n, GhostRun::kMaxFrames, 4)) return fail(why, "bad frame count");
  run.frameSeconds.resize(n);
  for (float& f : run.frameSeconds)
    if (!r.f32(f) || f < 0 || f > 1) return fail(why, "bad frame length");
  if (!r.count(n, GhostRun::kMaxCheckpoints, 4)) return fail(why, "bad checkpoint count");
  run.checkpointSteps.resize(n);
  for (auto& s : run.checkpointSteps)
    if (!r.u32(s)) return fail(why, "bad checkpoint");
  Vec3& p = run.finalPosition;
  Quat& q = run.finalRotation;
  if (!r.i32(run.score) || !r.f32(run.timeSeconds) || !r.f32(p.x) || !r.f32(p.y) || !r.f32(p.z) ||
      !r.f32(q.x) || !r.f32(q.y) || !r.f32(q.z) || !r.f32(q.w) || !r.text(run.driver))
    return fail(why, "bad result");
  if (!r.done()) return fail(why, "trailing bytes");
  return true;
}

}  // namespace

std::vector<uint8_t> encodeGhostRun(const GhostRun& run) {
  Writer w;
  w.out.assign(kMagic.begin(), kMagic.end());
  w.u32(GhostRun::kVersion);
  w.i32(run.level);
  w.i32(run.map);
  w.i32(run.mode);
  w.i32(run.carId);
  w.u32(static_cast<uint32_t>(run.tuning.size()));
  for (const auto& [key, value] : run.tuning) {
    w.text(key);
    w.text(value);
  }
  w.f32(run.stepSeconds);
  w.u32(static_cast<uint32_t>(run.inputs.size()));
  for (const auto& in : run.inputs) {
    w.f32(in.throttle);
    w.f32(in.brake);
    w.f32(in.steer);
    w.f32(in.handbrake);
    w.u8(static_cast<uint8_t>((in.gearUp ? 1 : 0) | (in.gearDown ? 2 : 0) |
                              (in.playerHands ? 4 : 0) | (in.holdsSlides ? 8 : 0) |
                              (in.steerAnalog ? 16 : 0) | (in.throttleAnalog ? 32 : 0)));
  }
  w.u32(static_cast<uint32_t>(run.frameSeconds.size()));
  for (float f : run.frameSeconds) w.f32(f);
  w.u32(static_cast<uint32_t>(run.checkpointSteps.size()));
  for (uint32_t s : run.checkpointSteps) w.u32(s);
  w.i32(run.score);
  w.f32(run.timeSeconds);
  for (float v :
       {run.finalPosition.x, run.finalPosition.y, run.finalPosition.z, run.finalRotation.x,
        run.finalRotation.y, run.finalRotation.z, run.finalRotation.w})
    w.f32(v);
  w.text(run.driver);
  // The sum is worked out before u32 appends it, so it covers the magic and everything after, but
  // not itself.
  w.u32(crc32(w.out));
  // The move is needed: out is a member of w, which a plain return would copy.
  return std::move(w.out);
}

std::optional<GhostRun> decodeGhostRun(std::span<const uint8_t> bytes, std::string* why) {
  // Twelve bytes at least: magic, version and checksum, 4 each. That keeps first and last below in
  // range and lets the tail read succeed.
  if (bytes.size() < kMagic.size() + 8 ||
      !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    fail(why, "not a run file");
    return std::nullopt;
  }
  const auto body = bytes.first(bytes.size() - 4);
  Reader tail(bytes.last(4));
  uint32_t stored = 0;
  tail.u32(stored);
  if (stored != crc32(body)) {
    fail(why, "checksum mismatch");
    return std::nullopt;
  }
  Reader r(body.subspan(kMagic.size()));
  uint32_t version = 0;
  if (!r.u32(version) || version != GhostRun::kVersion) {
    fail(why, "unknown version");
    return std::nullopt;
  }
  GhostRun run;
  if (!readBody(r, run, why)) return std::nullopt;
  return run;
}

// A higher score wins whatever the time; on equal scores the shorter time does. A full tie gives
// false, so an equal candidate does not count as better.
bool isBetterRun(const GhostRun& candidate, const GhostRun& kept) {
  if (candidate.score != kept.score) return candidate.score > kept.score;
  return candidate.timeSeconds < kept.timeSeconds;
}

}  // namespace cs::runs
