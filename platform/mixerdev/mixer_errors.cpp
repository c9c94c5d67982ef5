// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "platform/mixerdev/mixer.h"

namespace {

// Maps mixer result codes to fixed English texts through a small table searched from the top.
struct ErrorText {
  MmResult code;
  const char* text;
};

const ErrorText kErrorTexts[] = {
    {MMSYSERR_NOERROR, "no error"},
    {MMSYSERR_ERROR, "the mixer device failed"},
    {MMSYSERR_BADDEVICEID, "there is no mixer device with that identifier"},
    {MMSYSERR_INVALHANDLE, "the mixer handle is not open"},
    {MMSYSERR_INVALFLAG, "the call was given a flag it does not accept"},
    {MMSYSERR_INVALPARAM, "a record, pointer or buffer size passed to the mixer is wrong"},
    {MMSYSERR_NOMEM, "there is not enough memory for the mixer"},
    {MIXERR_INVALLINE, "the mixer has no such line"},
    {MIXERR_INVALCONTROL, "the mixer has no such control"},
    {MIXERR_INVALVALUE, "the value does not suit the mixer control"},
};

}  // namespace

// The result is a string literal, so the caller may keep the pointer and must not free it. A code
// without a table row gets the general text below, never null.
const char* MixerErrorText(MmResult result) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == result) return e.text;
  }
  return "unknown mixer error";
}
