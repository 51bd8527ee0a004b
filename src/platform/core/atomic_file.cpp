/*
 * Replaces, reads and sets aside whole files through POSIX calls, reporting failure in the return
 * value and, where asked, in a message. A write runs create, write, fsync, close and rename in
 * that order, then flushes the folder; a failure once the temporary file is open removes it again.
 * A read checks type and size on the open descriptor before it allocates. The error helper words
 * its message from errno, so errno must still hold the failing call's value when it runs.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace cs::files {
namespace {

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  // write() may take fewer bytes than offered: if 4 of 10 are accepted, `data` moves on by 4 and 6
  // remain for the next round.
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The new name lives in the folder, so the folder needs its own fsync for the rename to survive a
// power cut. Errors are ignored because the new file is already in place.
void syncFolder(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  // Beside the target, since rename() cannot cross file systems; the process id keeps two
  // processes from sharing one temporary file.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(error, "cannot create " + temp);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close() and unlink() may overwrite errno, so the cause is kept here and put back before the
  // message is made.
  int savedErrno = errno;
  ::close(fd);
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
    syncFolder(path);
    return true;
  }
  // `ok` still true here means that the rename failed, so its errno is the one to report.
  if (ok) savedErrno = errno;
  ::unlink(temp.c_str());
  errno = savedErrno;
  return fail(error, "cannot write " + path);
}

std::optional<std::vector<uint8_t>> readBounded(const std::string& path, size_t maxBytes,
                                                std::string* error) {
  // O_NONBLOCK so that a FIFO put in the file's place cannot hold the caller in open().
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    fail(error, "cannot open " + path);
    return std::nullopt;
  }
  struct stat st {};
  std::vector<uint8_t> bytes;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = path + " is not a regular file";
    return std::nullopt;
  }
  if (ok && static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  // After a failed fstat() the buffer stays empty and the loop is skipped, which leads to the
  // error branch below.
  bytes.resize(ok ? static_cast<size_t>(st.st_size) : 0);
  size_t got = 0;
  while (ok && got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended sooner than its size promised; that counts as success and the
    // buffer is cut to `got` afterwards.
    if (n <= 0) ok = n == 0;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (!ok) {
    fail(error, "cannot read " + path);
    ::close(fd);
    return std::nullopt;
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

std::string setAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".unreadable-" + stamp;
  std::string target = base;
  for (int i = 1; std::filesystem::exists(target) && i < 1000; ++i)
    target = base + "-" + std::to_string(i);
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}

}  // namespace cs::files
