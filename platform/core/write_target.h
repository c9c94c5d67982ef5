// SPDX-License-Identifier: GPL-3.0-or-later
// Where a write that replaces a file must go when the name is a symbolic link.
//
// A save or a settings write replaces its file by renaming a new one over it.
// Renamed over a link, the new file would take the link's place and the file
// the link names would keep its old contents; so the link is followed, to the
// end of its chain, and that name is replaced instead. A link whose file does
// not exist yet (dangling) leads to the name where the file is to be made.
//
// A link is followed only where the kernel would follow it for this user
// (fs.protected_symlinks): in a folder that is sticky and world-writable,
// such as /tmp, only a link of the user's own or of the folder's owner.
// Another user's link there could otherwise make a save replace any file
// the user may write.
//
// Thread: any.
#pragma once

#include <string>

// The name at the end of path's chain of links (path itself when it is no
// link, or when nothing is there). False, with why, for a chain that loops,
// runs longer than the system would follow, or holds a link the kernel would
// not follow for this user.
bool ResolveWriteTarget(const std::string& path, std::string& target, std::string& why);
