// What every preference store does, whether it lives in memory or on disk.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace cs::store {
namespace {

struct MemoryMaker {
  std::unique_ptr<PreferenceStore> make() { return std::make_unique<MemoryStore>(); }
};

// Owns the folder the database lives in, so it has to outlive the store it makes.
struct SqliteMaker {
  testing::TempDir dir;
  std::unique_ptr<PreferenceStore> make() {
    std::string error;
    auto store = SqliteStore::open(dir.file("prefs.sqlite"), &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
};

template <class Maker>
class StoreContract : public ::testing::Test {
 protected:
  // The order of these two members matters. The store's initialiser calls the maker, so the maker
  // must be built first; destruction runs the other way, closing the store before its folder is
  // removed.
  Maker maker;
  std::unique_ptr<PreferenceStore> store = maker.make();
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
// Runs each test below once per maker, so a rule added here binds both stores.
TYPED_TEST_SUITE(StoreContract, Makers);

TYPED_TEST(StoreContract, AbsentKeysReadAsZeroOrTheDefault) {
  auto& s = *this->store;
  EXPECT_EQ(s.getInt("Coins"), 0);
  EXPECT_EQ(s.getInt("Coins", 7), 7);
  EXPECT_EQ(s.getFloat("Fpos"), 0.0f);
  EXPECT_EQ(s.getFloat("Fpos", 1.5f), 1.5f);
  EXPECT_EQ(s.getString("SVbytes"), "");
  EXPECT_EQ(s.getString("SVbytes", "x"), "x");
  EXPECT_FALSE(s.hasKey("Coins"));
}

TYPED_TEST(StoreContract, KeepsExactValues) {
  auto& s = *this->store;
  s.setInt("max", std::numeric_limits<int32_t>::max());
  s.setInt("min", std::numeric_limits<int32_t>::min());
  s.setFloat("tenth", 0.1f);
  // The smallest float above zero is lost by rounding or by flushing tiny values to zero, so it
  // shows that the exact bits are kept.
  s.setFloat("tiny", std::numeric_limits<float>::denorm_min());
  // Six bytes with a zero in the second place and an invalid UTF-8 byte in the fourth: strings are
  // raw bytes, not text.
  s.setString("bytes", std::string("a\0b\xff\xc3\xa9", 6));
  s.setString("empty", "");
  EXPECT_EQ(s.getInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s.getInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s.getFloat("tenth"), 0.1f);
  EXPECT_EQ(s.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(s.getString("bytes"), std::string("a\0b\xff\xc3\xa9", 6));
  EXPECT_TRUE(s.hasKey("empty"));
  // A stored empty string counts as present, so the default must not replace it.
  EXPECT_EQ(s.getString("empty", "def"), "");
}

TYPED_TEST(StoreContract, AKeyHoldsOneTypeAtATime) {
  auto& s = *this->store;
  s.setInt("k", 5);
  // Reading under another type behaves as if the key were absent, with no conversion of 5 to 5.0.
  EXPECT_EQ(s.getFloat("k", 2.0f), 2.0f);
  EXPECT_EQ(s.getString("k", "d"), "d");
  s.setString("k", "text");
  EXPECT_EQ(s.getInt("k", -1), -1);
  EXPECT_EQ(s.getString("k"), "text");
  s.setFloat("k", 3.5f);
  EXPECT_EQ(s.getString("k", "d"), "d");
  EXPECT_EQ(s.getFloat("k"), 3.5f);
  ASSERT_EQ(s.entries().size(), 1u);
  EXPECT_EQ(s.entries()[0].type, ValueType::Float);
}

TYPED_TEST(StoreContract, DeletesOneKeyOrAll) {
  auto& s = *this->store;
  s.setInt("a", 1);
  s.setInt("b", 2);
  s.deleteKey("a");
  // Deleting an absent key is harmless.
  s.deleteKey("never-there");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.getInt("b"), 2);
  s.deleteAll();
  EXPECT_TRUE(s.entries().empty());
  s.setInt("a", 3);
  EXPECT_EQ(s.getInt("a"), 3);
}

TYPED_TEST(StoreContract, ListsEntriesSortedByKey) {
  auto& s = *this->store;
  s.setString("b", "x");
  s.setInt("a", 1);
  // Added last but listed first, since the character '1' sorts before the letters.
  s.setFloat("10", 2.0f);
  auto e = s.entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].key, "10");
  EXPECT_EQ(e[0].floatValue, 2.0f);
  EXPECT_EQ(e[1].key, "a");
  EXPECT_EQ(e[1].intValue, 1);
  EXPECT_EQ(e[2].key, "b");
  EXPECT_EQ(e[2].stringValue, "x");
}

}  // namespace
}  // namespace cs::store
