// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_error_detail.h"

namespace {

// Commands run on their sender's thread, so the detail needs no lock.
std::string& Detail() {
  thread_local std::string detail;
  return detail;
}

}  // namespace

void SetMciErrorDetail(std::string detail) { Detail() = std::move(detail); }

void ClearMciErrorDetail() { Detail().clear(); }

const std::string& MciErrorDetail() { return Detail(); }
