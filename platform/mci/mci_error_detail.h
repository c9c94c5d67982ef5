// SPDX-License-Identifier: GPL-3.0-or-later
// Words beyond an error code's fixed text: which file a failed command was
// about and what was wrong with it ("line 4: track 100 is more than a disc
// holds"). A driver that knows more than its code says leaves it here; the
// interpreter clears it when each command starts, so what mciGetErrorDetail
// gives always belongs to the latest command sent from the same thread.
//
// Thread: any; each thread has its own detail.
#pragma once

#include <string>

void SetMciErrorDetail(std::string detail);
void ClearMciErrorDetail();
const std::string& MciErrorDetail();
