#include "shell/lifecycle.h"

int main() { return RackMain(); }
