// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter. Sections: sending a string; open; commands on an open
// device and their notices; close; MCI_SET through mciSendCommand.
#include "platform/mci/mci_interpreter.h"

#include <cstring>
#include <string_view>

#include "platform/core/messages.h"
#include "platform/mci/device_types.h"
#include "platform/mci/mci_error_detail.h"
#include "platform/mci/mci_parser.h"
#include "platform/mci/mci_text.h"
#include "platform/mci/mci_time_format.h"

MciInterpreter::~MciInterpreter() {
  // At exit the window a pending notice was meant for may be gone already, so
  // devices are let go without posting anything; the program left them open,
  // so what they hold unsaved is kept for the next start.
  std::lock_guard lock(mutex_);
  for (unsigned id : devices_.Ids()) {
    DeviceTable::Entry entry = devices_.Remove(id);
    if (entry.device != nullptr) entry.device->Release();
  }
}

// --- sending a string ---------------------------------------------------------

unsigned MciInterpreter::SendString(const char* text, char* reply, unsigned replyLength, WindowHandle callback) {
  // The reply is emptied before anything can fail, so a caller that ignores the error code reads
  // an empty string rather than an earlier answer.
  CopyReply("", reply, replyLength);
  ClearMciErrorDetail();
  if (text == nullptr) return MCIERR_MISSING_COMMAND;
  // Only as far as one byte past the limit: a longer text is refused unread.
  const std::string_view whole(text, strnlen(text, kMciMaxCommandBytes + 1));
  MciCommand command;
  // A text of 32768 bytes still passes; of anything longer, whole covers 32769 bytes, which
  // ParseMciCommand refuses for its size.
  if (unsigned error = ParseMciCommand(whole, command)) return error;
  // Set after parsing, because ParseMciCommand resets the whole command first.
  command.callback = callback;
  std::string answer;
  const unsigned error = Run(command, answer);
  // Only success fills the reply, and it drops any detail noted along the way. After a failure the
  // detail stays for GetErrorDetail.
  if (error == 0) {
    CopyReply(answer, reply, replyLength);
    ClearMciErrorDetail();
  }
  return error;
}

unsigned MciInterpreter::GetErrorDetail(char* text, unsigned length) {
  const std::string& detail = MciErrorDetail();
  CopyReply(detail, text, length);
  // The size of the whole detail, not of the part copied: with length 10, a result of 9 fitted and
  // a result of 10 or more was cut.
  return static_cast<unsigned>(detail.size());
}

unsigned MciInterpreter::GetDeviceId(const char* alias) {
  if (alias == nullptr) return 0;
  std::lock_guard lock(mutex_);
  const DeviceTable::Entry* entry = devices_.FindAlias(alias);
  // 0 can stand for "no such device" because Open refuses to use 0 as an identifier.
  return entry == nullptr ? 0 : entry->id;
}

bool MciInterpreter::GetErrorString(unsigned error, char* text, unsigned length) {
  const char* message = MciErrorText(error);
  if (message == nullptr) return false;
  CopyReply(message, text, length);
  return true;
}

unsigned MciInterpreter::Run(const MciCommand& command, std::string& reply) {
  std::lock_guard lock(mutex_);
  // Handled before the lookup, since the device to open has no table entry yet.
  if (command.verb == MciVerb::Open) return Open(command);
  if (command.allDevices) {
    for (unsigned id : devices_.Ids()) {
      // Each identifier is looked up afresh because a close removes entries as the loop runs.
      // Answers and errors of single devices are dropped, so the result is 0 even when no device
      // is open.
      DeviceTable::Entry* entry = devices_.FindId(id);
      std::string ignored;
      if (entry != nullptr) RunOnDevice(*entry, command, ignored);
    }
    return 0;
  }
  DeviceTable::Entry* entry = devices_.FindAlias(command.device);
  if (entry == nullptr) return MCIERR_UNKNOWN_DEVICE;
  return RunOnDevice(*entry, command, reply);
}

// --- open ---------------------------------------------------------------------

unsigned MciInterpreter::Open(const MciCommand& command) {
  // A quoted word is taken as an element even when it spells a device type.
  const MciDeviceTypeRow* named = command.deviceQuoted ? nullptr : FindMciDeviceType(command.device);
  const MciDeviceTypeRow* row = nullptr;
  // The type comes from the "type" keyword first, then from the device word, then from the element
  // name. "new" offers no element to judge by, so it needs one of the first two.
  if (command.Has(MciKeyword::Type)) {
    row = FindMciDeviceType(command.Value(MciKeyword::Type).text);
    if (row == nullptr) return MCIERR_UNKNOWN_DEVICE_TYPE;
  } else if (named != nullptr) {
    row = named;
  } else if (command.openNew) {
    return MCIERR_DEVICE_TYPE_REQUIRED;
  } else {
    row = MciDeviceTypeForElement(command.device);
    if (row == nullptr) return MCIERR_DEVICE_TYPE_REQUIRED;
  }
  // True when the device word itself is the chosen type. If the word names one type and "type"
  // names another, the rows differ and the word is opened as an element of the second.
  const bool simpleDevice = named == row;
  if (row->open == nullptr) return MCIERR_DEVICE_NOT_AVAILABLE;

  std::string alias;
  if (command.Has(MciKeyword::Alias)) {
    alias = command.Value(MciKeyword::Alias).text;
  } else if (simpleDevice) {
    alias = row->name;
  } else if (command.openNew) {
    return MCIERR_NEW_REQUIRES_ALIAS;
  } else {
    alias = command.device;
  }
  if (alias.empty()) return MCIERR_MISSING_PARAMETER;
  // An unquoted "all" addresses every open device, so it cannot also name a single one.
  if (EqualsIgnoringCase(alias, "all")) return MCIERR_ALIAS_ALL;
  if (devices_.FindAlias(alias) != nullptr) return MCIERR_ALIAS_IN_USE;

  // The identifier is obtained before the driver runs because the request carries it.
  const unsigned id = devices_.AllocateId();
  if (id == 0) return MCIERR_TOO_MANY_DEVICES;

  MciOpenRequest request;
  request.command = &command;
  request.isNew = command.openNew;
  request.simpleDevice = simpleDevice;
  if (!command.openNew && !simpleDevice) request.element = command.device;
  request.deviceId = id;
  std::unique_ptr<MciDevice> device;
  if (unsigned error = row->open(request, device)) return error;

  // Must come before the move into the table, which leaves device empty. If the driver failed
  // above, neither a notice nor a table entry is made.
  device->Notices().PostNow(command.NoticeWindow(), MCI_NOTIFY_SUCCESSFUL);
  devices_.Add(id, std::move(alias), std::move(device));
  return 0;
}

// --- commands on an open device -----------------------------------------------

unsigned MciInterpreter::RunOnDevice(DeviceTable::Entry& entry, const MciCommand& command, std::string& reply) {
  // Close skips the notice switch below, because CloseEntry removes the entry and settles its
  // notices itself. The entry must not be used after that call.
  if (command.verb == MciVerb::Close) {
    CloseEntry(entry.id, command);
    return 0;
  }
  // A failed command returns before the notice rules, so this function neither resolves the
  // pending notice nor posts a new one.
  if (unsigned error = entry.device->Execute(command, reply)) return error;

  MciNoticeSlot& notices = entry.device->Notices();
  const bool notify = command.NoticeWindow() != nullptr;
  // The old notice is settled before the new one is posted. With window A pending and an Abort
  // command that notifies window B, A is posted "aborted" first and then B "successful".
  // DeviceOwned returns early, since reporting success now would announce an end that is still to
  // come.
  switch (MciVerbRuleOf(command.verb).noticeEffect) {
    case MciNoticeEffect::DeviceOwned:
      return 0;
    case MciNoticeEffect::Abort:
      notices.Resolve(MCI_NOTIFY_ABORTED);
      break;
    case MciNoticeEffect::Supersede:
      notices.Resolve(MCI_NOTIFY_SUPERSEDED);
      break;
    case MciNoticeEffect::None:
      if (notify) notices.Resolve(MCI_NOTIFY_SUPERSEDED);
      break;
  }
  notices.PostNow(command.NoticeWindow(), MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

// --- close --------------------------------------------------------------------

void MciInterpreter::CloseEntry(unsigned id, const MciCommand& command) {
  // The local entry owns the device until this function returns, which keeps the notice slot
  // usable after the removal. Resolve follows Close, so only a notice that Close left pending is
  // reported as aborted.
  DeviceTable::Entry entry = devices_.Remove(id);
  if (entry.device == nullptr) return;
  entry.device->Close();
  MciNoticeSlot& notices = entry.device->Notices();
  notices.Resolve(MCI_NOTIFY_ABORTED);
  notices.PostNow(command.NoticeWindow(), MCI_NOTIFY_SUCCESSFUL);
}

// --- MCI_SET through mciSendCommand -------------------------------------------

unsigned MciInterpreter::SendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params) {
  ClearMciErrorDetail();
  std::lock_guard lock(mutex_);
  DeviceTable::Entry* entry = devices_.FindId(deviceId);
  if (entry == nullptr) return MCIERR_INVALID_DEVICE_ID;
  if (message != MCI_SET) return MCIERR_UNKNOWN_MESSAGE;
  if (params == nullptr) return MCIERR_NULL_PARAMETERS;
  // The cast cannot be checked here: for MCI_SET the caller must pass a MciWaveSetParms record.
  return SetFromRecord(*entry, flags, *static_cast<const MciWaveSetParms*>(params));
}

// Translates the record into the kind of MciCommand that a "set" string yields, so a driver
// handles both through one Execute. Apart from callback, a record field is read only when its flag
// is set.
unsigned MciInterpreter::SetFromRecord(DeviceTable::Entry& entry, std::uintptr_t flags, const MciWaveSetParms& parms) {
  struct FlagToKeyword {
    std::uintptr_t flag;
    MciKeyword keyword;
    unsigned MciWaveSetParms::*field;
  };
  static const FlagToKeyword kNumberFlags[] = {
      {MCI_WAVE_SET_CHANNELS, MciKeyword::Channels, &MciWaveSetParms::channels},
      {MCI_WAVE_SET_SAMPLESPERSEC, MciKeyword::SamplesPerSec, &MciWaveSetParms::samplesPerSec},
      {MCI_WAVE_SET_AVGBYTESPERSEC, MciKeyword::BytesPerSec, &MciWaveSetParms::avgBytesPerSec},
      {MCI_WAVE_SET_BLOCKALIGN, MciKeyword::Alignment, &MciWaveSetParms::blockAlign},
      {MCI_WAVE_SET_BITSPERSAMPLE, MciKeyword::BitsPerSample, &MciWaveSetParms::bitsPerSample},
  };
  constexpr std::uintptr_t kKnown = MCI_NOTIFY | MCI_WAIT | MCI_SET_TIME_FORMAT | MCI_WAVE_SET_FORMATTAG |
                                    MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC | MCI_WAVE_SET_AVGBYTESPERSEC |
                                    MCI_WAVE_SET_BLOCKALIGN | MCI_WAVE_SET_BITSPERSAMPLE;
  // One unknown flag refuses the whole record. The device sees nothing until the command is
  // complete, so an error here changes no setting.
  if ((flags & ~kKnown) != 0) return MCIERR_BAD_FLAGS;

  MciCommand command;
  command.verb = MciVerb::Set;
  command.device = entry.alias;
  command.callback = parms.callback;
  if (flags & MCI_NOTIFY) command.Set(MciKeyword::Notify, {});
  if (flags & MCI_WAIT) command.Set(MciKeyword::Wait, {});
  if (flags & MCI_SET_TIME_FORMAT) {
    MciTimeFormat format;
    if (!MciTimeFormatFromNumber(parms.timeFormat, format)) return MCIERR_BAD_TIME_FORMAT;
    MciValue value;
    value.text = MciTimeFormatName(format);
    command.Set(MciKeyword::TimeFormat, value);
  }
  if (flags & MCI_WAVE_SET_FORMATTAG) {
    MciValue value;
    // Drivers get the tag as text: "pcm" for WAVE_FORMAT_PCM, otherwise the decimal number, so 85
    // becomes "85".
    value.text = parms.formatTag == WAVE_FORMAT_PCM ? "pcm" : std::to_string(parms.formatTag);
    command.Set(MciKeyword::FormatTag, value);
  }
  for (const FlagToKeyword& row : kNumberFlags) {
    if ((flags & row.flag) == 0) continue;
    MciValue value;
    // Fills the same members as the parser's ReadValue does for a number: 2 channels give number
    // 2, text "2" and the single field 2.
    value.number = parms.*row.field;
    value.text = std::to_string(value.number);
    value.fields[0] = value.number;
    value.fieldCount = 1;
    command.Set(row.keyword, value);
  }
  std::string ignored;
  return RunOnDevice(entry, command, ignored);
}

MciInterpreter& RealMediaControl() {
  // Construction of a local static is thread-safe, and its destructor closes the remaining devices
  // at exit.
  static MciInterpreter interpreter;
  return interpreter;
}
