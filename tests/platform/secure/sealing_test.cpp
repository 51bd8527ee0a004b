/*
 * Covers how a saved password is kept sealed under a key that belongs to the device. DeviceKey
 * makes or reads the key file, Sealer turns text into a marked sealed string and back, and
 * SavedPassword combines a Sealer with a preference store. The tests plant and inspect raw stored
 * strings, so they check what is actually kept and not only what reads back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/log.h"
#include "platform/secure/device_key.h"
#include "platform/secure/saved_password.h"
#include "platform/secure/sealer.h"

namespace cs::secure {
namespace {

namespace fs = std::filesystem;

// Fills the whole key with one byte value: equal fills stand for the same device, different fills
// for different ones.
DeviceKey keyOf(unsigned char fill) {
  DeviceKey::Bytes b;
  b.fill(fill);
  return DeviceKey::fromBytes(b);
}

class TempDir {
 public:
  // The process id keeps test processes running at the same time apart. The directory is only
  // cleared here, not created, so a test that needs it must make it.
  TempDir() : path_(fs::temp_directory_path() / ("cs-secure-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DeviceKey, MadeOnceOwnerOnlyAndReadBack) {
  TempDir dir;
  // Neither this directory nor its parent exists yet; openOrCreate has to make both.
  fs::path data = dir.path() / "nested";
  auto first = DeviceKey::openOrCreate(data.string());
  ASSERT_TRUE(first);
  fs::path file = data / "device.key";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(fs::file_size(file), 32u);

  auto second = DeviceKey::openOrCreate(data.string());
  ASSERT_TRUE(second);
  // The two keys are compared through use: what the first seals, the second must open.
  Sealer a(*first), b(*second);
  EXPECT_EQ(b.unseal(a.seal("secret1")), "secret1") << "the same key after a restart";
}

TEST(DeviceKey, ADamagedKeyFileFailsAndIsLeftAlone) {
  TempDir dir;
  fs::create_directories(dir.path());
  // Too short, one byte more than the 32 of a proper key, and empty. An empty file is treated as
  // damage too, not as a key still to be made.
  for (const std::string& content : {std::string("short"), std::string(33, 'k'), std::string()}) {
    std::ofstream(dir.path() / "device.key", std::ios::binary) << content;
    log::Capture logged;
    EXPECT_FALSE(DeviceKey::openOrCreate(dir.path().string())) << content.size();
    EXPECT_TRUE(logged.contains("device.key"));
    EXPECT_EQ(readFile(dir.path() / "device.key"), content) << "never replaced by a new key";
  }
  fs::remove(dir.path() / "device.key");
  fs::create_directory(dir.path() / "device.key");  // not a file at all
  EXPECT_FALSE(DeviceKey::openOrCreate(dir.path().string()));
}

TEST(Sealer, SealedValuesAreMarkedLongAndOpenOnlyWithTheirKey) {
  Sealer sealer(keyOf(1));
  std::string sealed = sealer.seal("pässwörd");
  EXPECT_GT(sealed.size(), 10u);
  // rfind with position 0 matches only at the start, so this tests for the prefix.
  EXPECT_EQ(sealed.rfind("cs-sealed1:", 0), 0u);
  EXPECT_EQ(sealed.find("pässwörd"), std::string::npos);
  EXPECT_NE(sealer.seal("pässwörd"), sealed) << "a fresh nonce every time";
  EXPECT_EQ(sealer.unseal(sealed), "pässwörd");
  EXPECT_EQ(sealer.unseal(sealer.seal("")), "");

  EXPECT_EQ(Sealer(keyOf(2)).unseal(sealed), std::nullopt);
  std::string tampered = sealed;
  // Index 20 lies past the 11 characters of the marker. Swapping one Base64 letter for another
  // leaves the text decodable, so it is the unsealing itself that must refuse it.
  tampered[20] = tampered[20] == 'A' ? 'B' : 'A';
  EXPECT_EQ(sealer.unseal(tampered), std::nullopt);
  EXPECT_EQ(sealer.unseal("cs-sealed1:!!notbase64"), std::nullopt);
  EXPECT_EQ(sealer.unseal("cs-sealed1:AAAA"), std::nullopt) << "too short for a box";
}

TEST(Sealer, StoredFormsByLengthAndMarker) {
  struct Case {
    std::string text;
    StoredForm form;
  };
  // The marker decides first, then the length: up to 10 characters is plain, and 11 or more
  // without the marker is unreadable. The bare marker is itself 11 characters and still counts as
  // sealed.
  const Case cases[] = {
      {"", StoredForm::Plain},
      {"secret1", StoredForm::Plain},
      {"0123456789", StoredForm::Plain},
      {"01234567890", StoredForm::Unreadable},
      {"cs-sealed1:", StoredForm::Sealed},
      {"cs-sealed1", StoredForm::Plain},
  };
  for (const Case& c : cases) EXPECT_EQ(storedForm(c.text), c.form) << c.text;
  // Plain text passes through unseal unchanged, which lets callers handle values from before
  // sealing.
  EXPECT_EQ(Sealer(keyOf(1)).unseal("secret1"), "secret1");
}

// Just enough of a preference store for the password's key.
class MapStore : public store::PreferenceStore {
 public:
  int32_t getInt(std::string_view, int32_t def) const override { return def; }
  float getFloat(std::string_view, float def) const override { return def; }
  std::string getString(std::string_view k, std::string_view def) const override {
    auto it = strings.find(std::string(k));
    return it == strings.end() ? std::string(def) : it->second;
  }
  void setInt(std::string_view, int32_t) override {}
  void setFloat(std::string_view, float) override {}
  void setString(std::string_view k, std::string_view v) override {
    strings[std::string(k)] = std::string(v);
  }
  bool hasKey(std::string_view k) const override { return strings.count(std::string(k)) != 0; }
  void deleteKey(std::string_view k) override { strings.erase(std::string(k)); }
  void deleteAll() override { strings.clear(); }
  std::vector<store::Entry> entries() const override { return {}; }
  // Public so that tests can plant a raw value or look at what was stored, past SavedPassword.
  std::map<std::string, std::string> strings;
};

TEST(SavedPassword, AnEarlierPlainValueIsSealedInPlace) {
  MapStore store;
  Sealer sealer(keyOf(7));
  store.strings["Password"] = "oldpass1";
  SavedPassword saved(store, &sealer);
  // True means that a value was rewritten, so the second call below returns false.
  EXPECT_TRUE(saved.migrate());
  EXPECT_EQ(storedForm(store.strings["Password"]), StoredForm::Sealed);
  EXPECT_FALSE(saved.migrate()) << "sealed values stay as they are";
  EXPECT_EQ(saved.read(), "oldpass1");

  // Read without a migration first: returned as it was, and sealed from then on.
  store.strings["Password"] = "oldpass2";
  // Reading also writes: a plain value found here is replaced in the store by its sealed form.
  EXPECT_EQ(saved.read(), "oldpass2");
  EXPECT_EQ(storedForm(store.strings["Password"]), StoredForm::Sealed);
  EXPECT_EQ(saved.read(), "oldpass2");
}

TEST(SavedPassword, WriteReadEraseAndNoKeyMeansNothingKept) {
  MapStore store;
  Sealer sealer(keyOf(7));
  SavedPassword saved(store, &sealer);
  EXPECT_FALSE(saved.present());
  EXPECT_EQ(saved.read(), std::nullopt);
  EXPECT_TRUE(saved.write("secret1"));
  EXPECT_TRUE(saved.present());
  EXPECT_EQ(store.strings["Password"].find("secret1"), std::string::npos);
  EXPECT_EQ(saved.read(), "secret1");
  saved.erase();
  EXPECT_FALSE(saved.present());

  // The erase above emptied the store, so present() could only turn true through this object's own
  // write.
  SavedPassword keyless(store, nullptr);
  log::Capture logged;
  EXPECT_FALSE(keyless.write("secret1"));
  EXPECT_FALSE(keyless.present()) << "never stored as plain text";
  EXPECT_TRUE(logged.contains("no device key"));

  // Sealed under the key filled with 7: having no key and having the key filled with 8 must both
  // read as nothing, and neither read may delete the entry.
  store.strings["Password"] = sealer.seal("secret1");
  EXPECT_EQ(SavedPassword(store, nullptr).read(), std::nullopt);
  Sealer otherDevice(keyOf(8));
  EXPECT_EQ(SavedPassword(store, &otherDevice).read(), std::nullopt);
  EXPECT_TRUE(store.hasKey("Password")) << "an unreadable value is not thrown away";
}

}  // namespace
}  // namespace cs::secure
