// SPDX-License-Identifier: GPL-3.0-or-later
// The link check's programs are the libraries they take whole
// (cmake/JovLayers.cmake); they are linked, never run.
int main() { return 0; }
