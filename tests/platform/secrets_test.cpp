#include "platform/host/secrets.h"

#include "platform/host/settings.h"
#include "support/test.h"

namespace meldrux {
namespace {

using Secrets = Test;

TEST_F(Secrets, AHashIsSaltedAndMatchesOnlyItsSecret) {
  const QString hash = HashSecret("Ābols");
  EXPECT_TRUE(hash.startsWith("$argon2id$"));
  EXPECT_NE(hash, HashSecret("Ābols"));
  EXPECT_TRUE(MatchesHash(hash, "Ābols"));
  EXPECT_FALSE(MatchesHash(hash, "Abols"));
  EXPECT_FALSE(MatchesHash("Ābols", "Ābols"));
}

TEST_F(Secrets, ASealedSecretOpensOnlyWholeAndUnderItsKey) {
  const QString sealed = SealSecret("pasta parole ž");
  EXPECT_FALSE(QByteArray::fromBase64(sealed.toLatin1()).contains("parole"));
  EXPECT_EQ(OpenSecret(sealed), "pasta parole ž");
  EXPECT_FALSE(OpenSecret(sealed.chopped(4)));
  EXPECT_FALSE(OpenSecret({}));

  RegDeleteValue("secret_key");
  EXPECT_FALSE(OpenSecret(sealed));
  EXPECT_EQ(OpenSecret(SealSecret("cita")), "cita");
  EXPECT_FALSE(OpenSecret(sealed));
}

}  // namespace
}  // namespace meldrux
