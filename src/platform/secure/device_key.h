#pragma once
// The device-bound key: 32 random bytes in device.key in the data folder (owner-only), made on
// first use. A key file that exists but cannot be read whole is an error, never a fresh or a
// weaker key, so values sealed before stay recoverable once the file is mended.

#include <array>
#include <optional>
#include <string>

namespace cs::secure {

class DeviceKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Bytes = std::array<unsigned char, kSize>;

  // Reads `dataDir`/device.key, creating the folder and the file when absent. Logs and returns
  // nullopt when the file is unreadable, of the wrong size or cannot be created.
  static std::optional<DeviceKey> openOrCreate(const std::string& dataDir);
  static DeviceKey fromBytes(const Bytes& bytes);

  DeviceKey(const DeviceKey& other);
  DeviceKey& operator=(const DeviceKey& other);
  ~DeviceKey();

  const unsigned char* data() const { return bytes_.data(); }

 private:
  DeviceKey() = default;
  Bytes bytes_{};
};

// Initialises libsodium once; false when it cannot run.
bool sodiumReady();

}  // namespace cs::secure
