// Sections: libmpg123; GLib's log.
#include "platform/media/library_messages.h"

#include <dlfcn.h>
#include <glib.h>
#include <mpg123.h>

#include <mutex>

// --- libmpg123 ----------------------------------------------------------------

// libsndfile makes its MP3 decoders with mpg123_new and never asks them to be
// quiet, and libmpg123 has no global switch: a damaged MP3 then prints
// "Note: Illegal Audio-MPEG-Header ..." on standard error. This definition
// takes the place of libmpg123's own (the dynamic linker finds the program's
// first), makes the decoder it returns quiet, and changes nothing else.
extern "C" MPG123_EXPORT mpg123_handle* mpg123_new(const char* decoder, int* error) {
  using New = mpg123_handle* (*)(const char*, int*);
  static const New real = reinterpret_cast<New>(dlsym(RTLD_NEXT, "mpg123_new"));
  if (real == nullptr) {
    if (error != nullptr) *error = MPG123_ERR;
    return nullptr;
  }
  mpg123_handle* handle = real(decoder, error);
  if (handle != nullptr) mpg123_param2(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  return handle;
}

// --- GLib's log -----------------------------------------------------------------

namespace {

std::mutex& MessageLock() {
  static std::mutex lock;
  return lock;
}

std::string& LastMessage() {
  static std::string message;
  return message;
}

void KeepMessage(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  std::lock_guard hold(MessageLock());
  LastMessage() = message != nullptr ? message : "";
}

}  // namespace

void QuietMediaLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { g_log_set_default_handler(&KeepMessage, nullptr); });
}

std::string TakeLibraryMessage() {
  std::lock_guard hold(MessageLock());
  std::string message;
  message.swap(LastMessage());
  return message;
}
