/*
 * Encrypts short texts with libsodium's secretbox and writes them as marked Base64 that a text
 * store can hold. seal lays out nonce, tag and ciphertext in one buffer and encodes it; unseal
 * sorts the text by form, decodes it and opens the box. The tag check tells a wrong key or changed
 * text from a good one.
 */
#include "platform/secure/sealer.h"

#include <sodium.h>

#include <vector>

namespace cs::secure {

namespace {

constexpr std::string_view kMarker = "cs-sealed1:";
constexpr std::size_t kPlainMax = 10;

std::string toBase64(const std::vector<unsigned char>& bytes) {
  // The length counts a terminating zero: 40 bytes need 56 characters, so 57 are reserved and the
  // last is dropped.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating zero
  return out;
}

std::optional<std::vector<unsigned char>> fromBase64(std::string_view text) {
  // Decoded bytes never outnumber the characters, so this is enough room; len gives the true size.
  std::vector<unsigned char> out(text.size());
  std::size_t len = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder stops at a foreign character and still succeeds, so the end
  // must be compared as well.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(len);
  return out;
}

}  // namespace

void wipe(std::string& s) {
  // Overwritten before clear, which only resets the length and would leave the characters in
  // memory.
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

StoredForm storedForm(std::string_view stored) {
  // The marker is tested first. Alone it has 11 characters and counts as Sealed, then fails in
  // unseal for lack of a nonce and tag.
  if (stored.substr(0, kMarker.size()) == kMarker && stored.size() > kPlainMax) {
    return StoredForm::Sealed;
  }
  return stored.size() <= kPlainMax ? StoredForm::Plain : StoredForm::Unreadable;
}

std::string Sealer::seal(std::string_view plain) const {
  // A key from fromBytes may arrive here without libsodium having been started.
  sodiumReady();
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char* nonce = box.data();
  // A fresh nonce each time, as secretbox requires under one key; sealing the same text twice
  // gives different results.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key_.data());
  return std::string(kMarker) + toBase64(box);
}

std::optional<std::string> Sealer::unseal(std::string_view stored) const {
  switch (storedForm(stored)) {
    case StoredForm::Plain:
      return std::string(stored);
    case StoredForm::Unreadable:
      return std::nullopt;
    case StoredForm::Sealed:
      break;
  }
  sodiumReady();
  std::optional<std::vector<unsigned char>> box = fromBase64(stored.substr(kMarker.size()));
  constexpr std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // Nonce and tag take 24 + 16 = 40 bytes. The check keeps the subtraction below from wrapping;
  // exactly 40 is a sealed empty text.
  if (!box || box->size() < overhead) return std::nullopt;
  std::string plain(box->size() - overhead, '\0');
  if (crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char*>(plain.data()), box->data() + crypto_secretbox_NONCEBYTES,
          box->size() - crypto_secretbox_NONCEBYTES, box->data(), key_.data()) != 0) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace cs::secure
