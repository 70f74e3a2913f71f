#include "platform/host/secrets.h"

#include <sodium.h>

#include "platform/host/error.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kKeySetting[] = "secret_key";
constexpr qsizetype kKeySize = crypto_secretbox_KEYBYTES;
constexpr qsizetype kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacSize = crypto_secretbox_MACBYTES;

void StartSodium() {
  if (sodium_init() < 0) throw Error("Šifrēšana nav pieejama.");
}

unsigned char* Bytes(QByteArray& array) { return reinterpret_cast<unsigned char*>(array.data()); }

QByteArray RandomBytes(qsizetype size) {
  QByteArray bytes(size, 0);
  randombytes_buf(bytes.data(), size);
  return bytes;
}

QByteArray StoredKey() { return QByteArray::fromBase64(RegReadString(kKeySetting).toLatin1()); }

}  // namespace

QString HashSecret(const QString& secret) {
  StartSodium();
  const QByteArray bytes = secret.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw Error("Paroles saglabāšanai nepietiek atmiņas.");
  }
  return QString::fromLatin1(hash);
}

bool MatchesHash(const QString& hash, const QString& secret) {
  StartSodium();
  const QByteArray bytes = secret.toUtf8();
  return crypto_pwhash_str_verify(hash.toLatin1(), bytes.constData(), bytes.size()) == 0;
}

QString SealSecret(const QString& secret) {
  StartSodium();
  if (StoredKey().size() != kKeySize) RegWriteString(RandomBytes(kKeySize).toBase64(), kKeySetting);
  // Read back, since a secret sealed under a key that was not kept is lost.
  QByteArray key = StoredKey();
  if (key.size() != kKeySize) throw Error("Neizdevās saglabāt atslēgu failā " + SettingsFile());

  QByteArray plain = secret.toUtf8();
  QByteArray nonce = RandomBytes(kNonceSize);
  QByteArray box(kMacSize + plain.size(), 0);
  crypto_secretbox_easy(Bytes(box), Bytes(plain), plain.size(), Bytes(nonce), Bytes(key));
  return QString::fromLatin1((nonce + box).toBase64());
}

std::optional<QString> OpenSecret(const QString& sealed) {
  StartSodium();
  QByteArray key = StoredKey();
  const QByteArray bytes = QByteArray::fromBase64(sealed.toLatin1());
  QByteArray nonce = bytes.left(kNonceSize);
  QByteArray box = bytes.mid(kNonceSize);
  if (key.size() != kKeySize || box.size() < kMacSize) return std::nullopt;

  QByteArray plain(box.size() - kMacSize, 0);
  if (crypto_secretbox_open_easy(Bytes(plain), Bytes(box), box.size(), Bytes(nonce), Bytes(key))) {
    return std::nullopt;
  }
  return QString::fromUtf8(plain);
}

}  // namespace meldrux
