// SPDX-License-Identifier: GPL-3.0-or-later
// The five calls of mci.h, forwarded to the installed MediaControl.
#include <atomic>

#include "platform/mci/mci.h"
#include "platform/mci/mci_interpreter.h"
#include "platform/mci/mci_notice.h"

namespace {

// Null stands for the real control, so nothing has to be installed at start-up.
std::atomic<MediaControl*> installed{nullptr};

// Reads the pointer anew on each call, so a control installed between two calls receives the
// second one.
MediaControl& Current() {
  MediaControl* control = installed.load();
  return control != nullptr ? *control : RealMediaControl();
}

}  // namespace

MediaControl* SetMediaControl(MediaControl* control) {
  MediaControl* previous = installed.exchange(control);
  // The result is never null: a test can hand it back to SetMediaControl to restore what was
  // there, even when that was the real control.
  return previous != nullptr ? previous : &RealMediaControl();
}

// A command's notices are posted once it is done, outside every lock it took.
unsigned mciSendString(const char* command, char* reply, unsigned replyLength, WindowHandle callback) {
  NoticeBatch notices;
  return Current().SendString(command, reply, replyLength, callback);
}

unsigned mciGetDeviceID(const char* alias) { return Current().GetDeviceId(alias); }

bool mciGetErrorString(unsigned error, char* text, unsigned length) {
  return Current().GetErrorString(error, text, length);
}

unsigned mciSendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params) {
  NoticeBatch notices;
  return Current().SendCommand(deviceId, message, flags, params);
}

unsigned mciGetErrorDetail(char* text, unsigned length) { return Current().GetErrorDetail(text, length); }
