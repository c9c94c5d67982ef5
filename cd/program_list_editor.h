// The program list editor, opened by the Edit command for the disc in the drive.
#pragma once

// Runs the editor as a modal dialog over the main window.
void OpenProgramListEditor();
