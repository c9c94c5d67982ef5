// The effect stages. Their behaviour comes with the enhancement options;
// until then the card has none.
#include "enhancement/enhancement.h"

int EnhancementPresent = 0;

void RestoreEnhancement() {}

LResult ShowEnhancementDialog(WindowHandle, unsigned, WParam, LParam) { return 0; }
