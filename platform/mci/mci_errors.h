// SPDX-License-Identifier: GPL-3.0-or-later
// Error codes of media control commands and their texts.
//
// A code is 0 when a command was carried out, else one of the MCIERR_* codes
// below. The numbers are stable: a new code is added before MCIERR_END, never
// in between, and no code is ever renumbered.
//
// Thread: any. MciErrorText returns a pointer to static text (never freed).
// A failed command may leave words of its own beyond its code's text (which
// file, and why): mciGetErrorDetail in mci.h.
#pragma once

enum : unsigned {
  MCIERR_BASE = 0x0200,
  MCIERR_UNKNOWN_COMMAND = MCIERR_BASE,  // the first word names no command
  MCIERR_MISSING_COMMAND,                // the command string is empty
  MCIERR_UNKNOWN_DEVICE,                 // no open device has this name or alias
  MCIERR_MISSING_DEVICE_NAME,            // the command names no device
  MCIERR_UNKNOWN_KEYWORD,                // a word the command does not take
  MCIERR_MISSING_PARAMETER,              // a keyword lacks its value, or a needed keyword is absent
  MCIERR_BAD_NUMBER,                     // a value that must be a number is not one
  MCIERR_OUT_OF_RANGE,                   // a number or position outside what the device allows
  MCIERR_DUPLICATE_KEYWORD,              // the same keyword given twice
  MCIERR_KEYWORDS_NOT_COMPATIBLE,        // keywords that exclude each other
  MCIERR_NO_CLOSING_QUOTE,               // a quoted word is not closed
  MCIERR_MISPLACED_QUOTE,                // a quotation mark inside a word or text glued to a quoted word
  MCIERR_UNKNOWN_DEVICE_TYPE,            // "type" names no device type
  MCIERR_DEVICE_TYPE_REQUIRED,           // the element's extension tells no device type
  MCIERR_DEVICE_NOT_AVAILABLE,           // the device type is known but not available here
  MCIERR_ALIAS_IN_USE,                   // the alias (or device name) is already open
  MCIERR_NEW_REQUIRES_ALIAS,             // "open new" without an alias
  MCIERR_CANNOT_USE_ALL,                 // "all" where the command needs one device
  MCIERR_FILE_NOT_FOUND,                 // the element file does not exist
  MCIERR_FILE_IS_DIRECTORY,              // the element names a directory
  MCIERR_FILE_UNREADABLE,                // the element exists but cannot be read (permissions, I/O)
  MCIERR_FILE_CORRUPT,                   // the element is not sound data the device can read
  MCIERR_FILE_WRITE,                     // a save could not write the file; an older file is kept
  MCIERR_FILENAME_REQUIRED,              // a save of an element that has no file name yet
  MCIERR_DEVICE_NOT_READY,               // the device cannot act now (no output, still busy)
  MCIERR_UNSUPPORTED,                    // the device does not do this command or item
  MCIERR_BAD_TIME_FORMAT,                // a time format the device does not know
  MCIERR_BAD_FORMAT,                     // a sound format the device cannot record or set
  MCIERR_FORMAT_LOCKED,                  // the format of an element that already holds sound
  MCIERR_INVALID_DEVICE_ID,              // mciSendCommand with an identifier that is not open
  MCIERR_UNKNOWN_MESSAGE,                // mciSendCommand with a message it does not carry out
  MCIERR_BAD_FLAGS,                      // mciSendCommand with flags the message does not take
  MCIERR_NULL_PARAMETERS,                // mciSendCommand without its parameter record
  MCIERR_OUT_OF_MEMORY,                  // the device could not get the memory it needs
  MCIERR_TOO_MANY_DEVICES,               // every device identifier is in use
  MCIERR_WAIT_FAILED,                    // a "wait" ended because the device stopped rendering
  MCIERR_NOT_MIDI_FILE,                  // a sequencer element that is no MIDI file
  MCIERR_NO_SOUNDFONT,                   // the sequencer found no General MIDI SoundFont it could load
  MCIERR_COMMAND_TOO_LONG,               // a command string longer than any real command
  MCIERR_ALIAS_ALL,                      // a device would be named "all", the word for every device
  MCIERR_FILE_NOT_REGULAR,               // a save to a device, pipe or socket
  MCIERR_FILE_WRITE_PROTECTED,           // a save over a file that is write-protected
  MCIERR_FILE_HARD_LINKED,               // a save over a file that has other names
  MCIERR_SAVE_FORMAT,                    // a save in the file's own format, which cannot be written
  MCIERR_SOURCE_UNREADABLE,              // a save whose sound could not be read from its source file
  MCIERR_END,                            // one past the last code; keep last
};

// The text of a code (0 included), or nullptr for a number that is no code.
const char* MciErrorText(unsigned code);
