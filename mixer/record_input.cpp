// Record input selection: the dialogs and the synchronised recording come
// with the recording input work; until then both buttons change nothing.
#include "mixer/mixer_panel.h"

LResult ShowRecordInputDialog(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult SyncRecord(WindowHandle, unsigned, WParam, LParam) { return 0; }
