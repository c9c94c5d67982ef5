// The editor's dialogs come with the disc title file they write; until then
// Edit opens nothing, and the program list is the one stored for the disc.
#include "cd/program_list_editor.h"

void OpenProgramListEditor() {}
