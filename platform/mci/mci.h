// SPDX-License-Identifier: GPL-3.0-or-later
// Media control: devices driven by command strings ("open ... alias tape1",
// "play tape1 notify", "status tape1 position"), their identifiers, error
// texts, and the one structured call the program needs (MCI_SET).
//
// Threads: every call may come from any thread; commands are carried out one
// at a time in the order they arrive. The program sends them from its UI
// thread. Completion notices (MM_MCINOTIFY) are posted with PostToWindow
// (platform/core/post.h): from the audio thread when a play or recording ends,
// from the calling thread when a command that asked for a notice has finished.
// Nothing returned is owned by the caller except what is written into the
// caller's own buffers.
//
// Notices: a command with "notify" and a callback window gets exactly one
// notice. Play, record and resume report when they end: successful at their
// end, superseded when a new play, record or seek replaces them, aborted when
// stop, pause or close ends them, failure when the device fails. Every other
// command reports successful as soon as it is done; it supersedes a notice
// still pending on its device.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/mci/mci_errors.h"

// Messages of mciSendCommand.
enum : unsigned {
  MCI_SET = 0x0100,
};

// Flags of mciSendCommand.
enum : std::uintptr_t {
  MCI_NOTIFY = 0x0001,
  MCI_WAIT = 0x0002,
  MCI_SET_TIME_FORMAT = 0x0010,
  MCI_WAVE_SET_FORMATTAG = 0x0100,
  MCI_WAVE_SET_CHANNELS = 0x0200,
  MCI_WAVE_SET_SAMPLESPERSEC = 0x0400,
  MCI_WAVE_SET_AVGBYTESPERSEC = 0x0800,
  MCI_WAVE_SET_BLOCKALIGN = 0x1000,
  MCI_WAVE_SET_BITSPERSAMPLE = 0x2000,
};

// Time formats of the MCI_SET record.
enum : unsigned {
  MCI_FORMAT_MILLISECONDS = 0,
  MCI_FORMAT_SAMPLES = 1,
  MCI_FORMAT_BYTES = 2,
  MCI_FORMAT_TMSF = 3,
  MCI_FORMAT_MSF = 4,
};

// Format tags of a wave element.
enum : unsigned {
  WAVE_FORMAT_PCM = 1,
  WAVE_FORMAT_IEEE_FLOAT = 3,
};

// The parameters of MCI_SET for a waveaudio device; only the fields whose flag
// is given are used.
struct MciWaveSetParms {
  WindowHandle callback = nullptr;  // where the notice of MCI_NOTIFY goes
  unsigned timeFormat = MCI_FORMAT_MILLISECONDS;
  unsigned formatTag = WAVE_FORMAT_PCM;
  unsigned channels = 0;
  unsigned samplesPerSec = 0;
  unsigned avgBytesPerSec = 0;
  unsigned blockAlign = 0;
  unsigned bitsPerSample = 0;
};

// 0 when the device accepted the command, else an MCIERR_* code. reply: a
// buffer of replyLength bytes, or null / 0; the reply is cut to fit and ended
// by a NUL, and a command without a reply writes "". callback: the window a
// "notify" notice goes to (none when null).
unsigned mciSendString(const char* command, char* reply, unsigned replyLength, WindowHandle callback);

// The identifier of the device open under alias (letter case ignored), 0 when
// none is. Identifiers are distinct among open devices and are what notices carry.
unsigned mciGetDeviceID(const char* alias);

// Writes the text of error (cut to length, NUL-ended) and returns true when it
// is a known code (0 included); false, writing nothing, for other numbers.
bool mciGetErrorString(unsigned error, char* text, unsigned length);

// Writes what the latest failed command sent from this thread left beyond its
// code's text (which file, and why), cut to length and NUL-ended, and returns
// its full length; "" and 0 when it left nothing or the command worked.
unsigned mciGetErrorDetail(char* text, unsigned length);

// Carries out message on the device: MCI_SET with an MciWaveSetParms record.
unsigned mciSendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params);

// The seam through which tests of the program replace media control. The five
// calls above forward to the installed MediaControl.
class MediaControl {
 public:
  virtual ~MediaControl() = default;
  virtual unsigned SendString(const char* command, char* reply, unsigned replyLength, WindowHandle callback) = 0;
  virtual unsigned GetDeviceId(const char* alias) = 0;
  virtual bool GetErrorString(unsigned error, char* text, unsigned length) = 0;
  virtual unsigned SendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params) = 0;
  // A control that tells no more than its codes leaves the detail empty.
  virtual unsigned GetErrorDetail(char* text, unsigned length) {
    if (text != nullptr && length > 0) text[0] = '\0';
    return 0;
  }
};

// Installs control (not owned; it must outlive its use); nullptr puts the real
// one back. Returns the one installed before. Install before the calls that
// should reach it; swapping while another thread sends is not supported.
MediaControl* SetMediaControl(MediaControl* control);
