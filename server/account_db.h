#pragma once
// The accounts table in SQLite. Every statement is prepared with bound parameters; one mutex
// serialises the request threads.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace cs::server {

struct Account {
  int32_t id = 0;
  std::string name;
  std::string mail;
  std::string passHash;
  std::string profile;  // the player's save record as JSON text
  bool confirmed = false;
  bool banned = false;
};

class AccountDb {
 public:
  // ":memory:" keeps everything in memory. Throws std::runtime_error when the file cannot be
  // opened or prepared: the server must not start on a broken store.
  explicit AccountDb(const std::string& file);
  ~AccountDb();
  AccountDb(const AccountDb&) = delete;
  AccountDb& operator=(const AccountDb&) = delete;

  enum class Insert { Created, NameTaken, Failed };
  // Names compare without ASCII case, so "Bob" and "bob" are one account.
  Insert insert(const Account& account, const std::string& confirmToken);
  std::optional<Account> find(const std::string& name);
  bool saveProfile(int32_t id, const std::string& profile);
  // Return false when no such account exists.
  bool setConfirmed(const std::string& name);
  std::optional<std::string> confirmByToken(const std::string& token);  // the account's name
  bool setBanned(const std::string& name, bool banned);
  int count();

 private:
  bool exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace cs::server
