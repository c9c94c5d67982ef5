// SPDX-License-Identifier: GPL-3.0-or-later
// Private profile (INI) files: the settings file, the disc title file and the
// playlists, read and written key by key with the semantics stored files and
// their readers rely on.
//
// Files. `file` is a path; a name without any '/' (for example "jovrack.ini")
// lives in the configuration directory (ConfigDirectory()). A null or empty
// name, ".", or ".." names no file: reads give the default, writes fail.
//
// Reading. Section and key names match whatever their letter case; blanks
// around names and values are ignored; a value in matching double or single
// quotes loses them; lines starting with ';' are comments; CRLF and LF both
// read; a UTF-8 byte order mark is skipped. Of duplicate sections the first
// one is used, and of duplicate keys in it the first one. A missing or
// unreadable file reads as an empty one. Any bytes read as best they can.
//
// Writing. Every write replaces the whole file atomically (a temporary file in
// the same directory, flushed to disk, renamed over the original), keeping
// every line it does not mean to change, the byte order mark and the file's
// own line ending. A write fails and changes nothing when the existing file
// cannot be read (it would otherwise be replaced without its contents), is
// read-only, is larger than 16 MiB, or when the directory cannot be written.
//
// Thread: any; calls are serialised by one lock. Every buffer is the caller's;
// nothing returned is owned by this module. No call throws.
#pragma once

// Copies the configuration directory (no trailing '/') into buffer, cut to
// size - 1 and NUL-ended. Returns the directory's full length without the NUL,
// so a result >= size means the copy was cut. Writes nothing when buffer is
// null or size is 0.
unsigned GetWindowsDirectory(char* buffer, unsigned size);

// Copies the value of section/key into buffer, cut to size - 1 and NUL-ended,
// and returns the number of characters copied (without the NUL). A missing
// file, section or key gives defaultValue (null means ""), cut likewise.
//
// Name lists: with key == nullptr the buffer receives the key names of the
// section, with section == nullptr the names of all sections, each ended by a
// NUL, in file order, without repeats, the list ended by one more NUL; the
// result is the length without that last NUL. A list that does not fit is cut
// and ended by two NULs, and the result is then size - 2. A missing file or
// section gives an empty list; defaultValue is not used for lists.
//
// Returns 0 and writes nothing when buffer is null or size is 0.
unsigned GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 unsigned size, const char* file);

// Reads section/key as an integer: leading blanks skipped, an optional '-',
// then decimal digits, or hexadecimal ones after "0x"/"0X", up to the first
// other character; arithmetic wraps modulo 2^32, so "-1" reads 0xFFFFFFFF. A
// key that is present with no digits reads 0; a missing file, section or key
// (or a null section or key) gives defaultValue, converted to unsigned.
unsigned GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);

// Sets section/key to value, creating the file (and the configuration
// directory when the file is in it), the section (appended at the end of the
// file) and the key (appended at the end of its section) as needed. An
// existing key keeps its spelling and position; only its value is replaced.
// value == nullptr deletes the key; key == nullptr deletes the section with
// every key in it (and any later section of the same name).
//
// Refused (false, nothing changed): a null section (except that all three
// null is accepted as a request to flush, and returns true, every write being
// on disk already); a value, key or section name holding CR or LF (it would
// break the file's lines); a key name that is empty or starts with ';' or '['
// or holds '='; a section name holding ']' — each would read back as
// something else. Returns true when the file holds the change afterwards,
// including when it already did.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

// Replaces every entry of the section with the entries of pairs in one
// replacement of the file: "key=value" strings, each ended by a NUL, the list
// ended by one more NUL ("\0" alone for a section with no entries). The
// section keeps its place in the file; a new one is appended. Comments and
// blank lines inside it go, except those right before the next section.
// pairs == nullptr deletes the section. Refused (false, nothing changed) as
// WritePrivateProfileString refuses a name or value, and for an entry without
// '='. Returns true when the file holds the section so afterwards.
bool WritePrivateProfileSection(const char* section, const char* pairs, const char* file);

// Called when a write fails for its file (not for a name or value it refused):
// path is the file, why says what is wrong with it ("/x/jov.ini is
// write-protected"). It runs on the writing thread once the module's lock is
// let go. One handler for the process; null, the start, tells no one.
using ProfileWriteFailureHandler = void (*)(const char* path, const char* why);
void SetProfileWriteFailureHandler(ProfileWriteFailureHandler handler);

// Removes the file; true when no file is there afterwards.
bool DeleteProfileFile(const char* file);

// Makes file a copy of the profile file source in one atomic replacement,
// under the rules of a write (a read-only file is refused, a symbolic link is
// written through, the mode is kept), then removes source. A source that is
// not there deletes file, as DeleteProfileFile does. So a file built key by
// key beside the real one takes its place at once or not at all.
bool MoveProfileFile(const char* source, const char* file);
