// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_errors.h"

#include <cstddef>
#include <iterator>

namespace {

// Gives each error code its fixed text by position: the code minus MCIERR_BASE is the row's index
// in kErrorTexts. Compile-time checks on the table's size and order hold that link, so a new code
// needs its row at the same place as in the enum. MciErrorText answers 0 separately and rejects
// numbers outside the range before it indexes.
struct ErrorText {
  unsigned code;
  const char* text;
};

// Success has no row, because 0 lies below MCIERR_BASE and the table starts at that code.
const char* const kSuccessText = "The command was carried out.";

// Rows stand in the order of the enum. The code kept in each row is read only by the order check
// below; the lookup trusts the position alone. The texts are string literals, so pointers to them
// stay valid for the whole run.
static constexpr ErrorText kErrorTexts[] = {
    {MCIERR_UNKNOWN_COMMAND, "The command is not recognized."},
    {MCIERR_MISSING_COMMAND, "No command was given."},
    {MCIERR_UNKNOWN_DEVICE, "The device is not open or its name is not recognized."},
    {MCIERR_MISSING_DEVICE_NAME, "The command needs a device name or alias."},
    {MCIERR_UNKNOWN_KEYWORD, "The command has a word the device does not recognize."},
    {MCIERR_MISSING_PARAMETER, "A parameter of the command is missing."},
    {MCIERR_BAD_NUMBER, "A value of the command is not a valid number."},
    {MCIERR_OUT_OF_RANGE, "A value of the command is out of range for this device."},
    {MCIERR_DUPLICATE_KEYWORD, "A parameter was given twice."},
    {MCIERR_KEYWORDS_NOT_COMPATIBLE, "Parameters were given that cannot be used together."},
    {MCIERR_NO_CLOSING_QUOTE, "A closing quotation mark is missing."},
    {MCIERR_MISPLACED_QUOTE, "A quotation mark is misplaced: quote the whole word."},
    {MCIERR_UNKNOWN_DEVICE_TYPE, "The device type is not known."},
    {MCIERR_DEVICE_TYPE_REQUIRED, "The device type cannot be told from the file name; give a type."},
    {MCIERR_DEVICE_NOT_AVAILABLE, "This type of device is not available on this system."},
    {MCIERR_ALIAS_IN_USE, "The alias is already in use; use another alias."},
    {MCIERR_NEW_REQUIRES_ALIAS, "A new element needs an alias."},
    {MCIERR_CANNOT_USE_ALL, "This command cannot be sent to all devices."},
    {MCIERR_FILE_NOT_FOUND, "The file cannot be found. Check the path and the file name."},
    {MCIERR_FILE_IS_DIRECTORY, "The name is a folder, not a file."},
    {MCIERR_FILE_UNREADABLE, "The file cannot be read. Check that you may read it."},
    {MCIERR_FILE_CORRUPT, "The file is damaged or in a format this device does not read."},
    {MCIERR_FILE_WRITE,
     "The file could not be saved. Check the folder exists, may be written to, and has room; "
     "an older file of that name is unchanged."},
    {MCIERR_FILENAME_REQUIRED, "The element has no file name yet; give one."},
    {MCIERR_DEVICE_NOT_READY, "The device is not ready."},
    {MCIERR_UNSUPPORTED, "The device does not support this command or item."},
    {MCIERR_BAD_TIME_FORMAT, "The time format is not valid for this device."},
    {MCIERR_BAD_FORMAT, "The sound format is not supported by this device."},
    {MCIERR_FORMAT_LOCKED, "The format cannot change while the element holds sound."},
    {MCIERR_INVALID_DEVICE_ID, "The device identifier is not valid."},
    {MCIERR_UNKNOWN_MESSAGE, "The device does not carry out this message."},
    {MCIERR_BAD_FLAGS, "The flags are not valid for this message."},
    {MCIERR_NULL_PARAMETERS, "The parameter record is missing."},
    {MCIERR_OUT_OF_MEMORY, "There is not enough memory for this command."},
    {MCIERR_TOO_MANY_DEVICES, "Too many devices are open; close one first."},
    {MCIERR_WAIT_FAILED, "The command stopped waiting because the device stopped playing sound."},
    {MCIERR_NOT_MIDI_FILE, "The file is not a MIDI file."},
    {MCIERR_NO_SOUNDFONT,
     "No General MIDI sound font was found. Name one under [Devices] SoundFont in jov.ini, "
     "or install one in /usr/share/sounds/sf2."},
    {MCIERR_COMMAND_TOO_LONG, "The command is too long to be a command."},
    {MCIERR_ALIAS_ALL, "\"all\" stands for every open device and cannot name one; give the device an alias."},
    {MCIERR_FILE_NOT_REGULAR, "The name is a device, pipe or socket, not a file; nothing was saved."},
    {MCIERR_FILE_WRITE_PROTECTED, "The file is write-protected and was left as it is; save under another name."},
    {MCIERR_FILE_HARD_LINKED,
     "The file has other names (hard links) that would keep the old sound; "
     "save under another name."},
    {MCIERR_SAVE_FORMAT, "The sound cannot be written in the file's own format; save it under a new name."},
    {MCIERR_SOURCE_UNREADABLE,
     "The sound could not be read from its file, which may have changed or been damaged "
     "since it was opened; nothing was saved."},
};

// MCIERR_END is one past the last code, so the difference is the number of codes. A code added
// without a text, or a text without a code, stops the build here.
static_assert(std::size(kErrorTexts) == MCIERR_END - MCIERR_BASE, "one text per error code");

// The size check alone would accept two swapped rows, and each of their codes would then return
// the other's text. Evaluated at compile time, this costs nothing at run time.
constexpr bool TableInCodeOrder() {
  for (std::size_t i = 0; i < std::size(kErrorTexts); ++i) {
    // Row 7, for example, must hold 0x0207, which is MCIERR_OUT_OF_RANGE.
    if (kErrorTexts[i].code != MCIERR_BASE + i) return false;
  }
  return true;
}
static_assert(TableInCodeOrder(), "the table is indexed by code");

}  // namespace

const char* MciErrorText(unsigned code) {
  if (code == 0) return kSuccessText;
  // Both bounds must be tested before the subtraction below: it is unsigned, so 0x01FF minus
  // 0x0200 would wrap to a huge index, and MCIERR_END itself would read one row past the table.
  if (code < MCIERR_BASE || code >= MCIERR_END) return nullptr;
  return kErrorTexts[code - MCIERR_BASE].text;
}
