/*
 * Loads the device's secret key from disk or makes it once, and wipes each copy from memory when
 * it is destroyed. openOrCreate starts libsodium, tries to open the file, and goes on to create
 * one only if none exists. A new key is returned only after it has been written whole and synced.
 */
#include "platform/secure/device_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"

namespace cs::secure {

bool sodiumReady() {
  // sodium_init returns 1 when already started, so only a negative result is a failure. The static
  // keeps the first answer for later calls.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

namespace {

constexpr const char* kFileName = "device.key";

// Loops because read may return fewer bytes than asked. A signal means retry; end of file before n
// bytes is a failure.
bool readAll(int fd, unsigned char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

bool writeAll(int fd, const unsigned char* in, std::size_t n) {
  std::size_t put = 0;
  while (put < n) {
    ssize_t w = ::write(fd, in + put, n - put);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    put += static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

DeviceKey DeviceKey::fromBytes(const Bytes& bytes) {
  DeviceKey k;
  k.bytes_ = bytes;
  return k;
}

// Declaring the copy also rules out an implicit move, so std::move on a key copies it and both
// objects wipe their own bytes.
DeviceKey::DeviceKey(const DeviceKey& other) : bytes_(other.bytes_) {}

DeviceKey& DeviceKey::operator=(const DeviceKey& other) {
  bytes_ = other.bytes_;
  return *this;
}

DeviceKey::~DeviceKey() {
  // Unlike memset, this is not optimised away for an object about to die.
  sodium_memzero(bytes_.data(), bytes_.size());
}

std::optional<DeviceKey> DeviceKey::openOrCreate(const std::string& dataDir) {
  if (!sodiumReady()) {
    log::error("device key: libsodium cannot start");
    return std::nullopt;
  }
  namespace fs = std::filesystem;
  fs::path file = fs::path(dataDir) / kFileName;
  DeviceKey key;

  // O_NOFOLLOW makes a symbolic link at this name an error, which ends below without creating a
  // key.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file tested is the file read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size == static_cast<off_t>(kSize) && readAll(fd, key.bytes_.data(), kSize);
    // Any group or other bit counts: 0644 & 077 is 044, so the mode becomes 0600.
    if (ok && (st.st_mode & 077) != 0) {
      log::warn("device key: ", file.string(), " was readable by others, now owner-only");
      ::fchmod(fd, 0600);
    }
    ::close(fd);
    if (!ok) {
      log::error("device key: ", file.string(),
                 " cannot be read or is not 32 bytes; the saved password stays locked");
      return std::nullopt;
    }
    return key;
  }
  if (errno != ENOENT) {
    log::error("device key: cannot open ", file.string(), ": ", std::strerror(errno));
    return std::nullopt;
  }

  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // O_EXCL fails if another process made the file meanwhile, so its key is not overwritten.
  fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    log::error("device key: cannot create ", file.string(), ": ", std::strerror(errno));
    return std::nullopt;
  }
  randombytes_buf(key.bytes_.data(), kSize);
  // Synced before use, because text sealed under a key lost in a power cut could not be opened
  // again.
  bool ok = writeAll(fd, key.bytes_.data(), kSize) && ::fsync(fd) == 0;
  ::close(fd);
  // A partial file is removed, or the next start would reject it for its size.
  if (!ok) {
    ::unlink(file.c_str());
    log::error("device key: cannot write ", file.string());
    return std::nullopt;
  }
  return key;
}

}  // namespace cs::secure
