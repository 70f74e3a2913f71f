#include "support/ordinary_user.h"

#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};

  bool Get() { return ::syscall(SYS_capget, &header, data) == 0; }
  bool Set() { return ::syscall(SYS_capset, &header, data) == 0; }
};

constexpr unsigned Bit(int capability) { return 1u << (capability % 32); }

}  // namespace

AsAnOrdinaryUser::AsAnOrdinaryUser() {
  if (::geteuid() != 0) return;
  administrator_ = true;
  Capabilities capabilities;
  secure_bits_ = ::prctl(PR_GET_SECUREBITS);
  if (secure_bits_ < 0 || !capabilities.Get()) {
    holds_ = false;
    return;
  }
  effective_[0] = capabilities.data[0].effective;
  effective_[1] = capabilities.data[1].effective;
  // Without this bit access() gives the administrator back every right he is permitted.
  if (::prctl(PR_SET_SECUREBITS, secure_bits_ | SECBIT_NO_SETUID_FIXUP) != 0) {
    holds_ = false;
    return;
  }
  capabilities.data[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
  holds_ = capabilities.Set();
}

AsAnOrdinaryUser::~AsAnOrdinaryUser() {
  if (!administrator_) return;
  Capabilities capabilities;
  if (capabilities.Get()) {
    capabilities.data[0].effective = effective_[0];
    capabilities.data[1].effective = effective_[1];
    capabilities.Set();
  }
  if (secure_bits_ >= 0) ::prctl(PR_SET_SECUREBITS, secure_bits_);
}
