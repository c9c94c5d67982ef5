// SPDX-License-Identifier: GPL-3.0-or-later
// Which system mixer stands behind the program's mixer: [Devices] Mixer of
// jov.ini.
//
//   auto      (the default) the sound server where one answers, else the
//             default card where it has a Master element, else none
//   server    the sound server; while none answers the program's own values
//             stand in, and it is joined when it comes
//   card      the default card's mixer; card:NAME the one named (an ALSA
//             control name such as "hw:1", or a card's name, "PCH")
//   software  none: the program's own lines alone
//
// Thread: any.
#pragma once

#include <string>

struct MixerChoice {
  enum class Kind { Auto, Server, Card, Software } kind = Kind::Auto;
  std::string card;     // with Card: the name, "" for the default card
  std::string problem;  // a value that means nothing: what was read, and that auto is used
};

MixerChoice ParseMixerChoice(const std::string& value);
// The setting as the file holds it (what ParseMixerChoice reads back).
std::string MixerChoiceText(const MixerChoice& choice);
