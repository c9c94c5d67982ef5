// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/mixer_choice.h"

#include <cctype>

namespace {

// Turns the mixer setting into a MixerChoice and back into text. Parsing compares a trimmed,
// lower-case copy, while the trimmed original supplies the card name and the problem text.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

MixerChoice ParseMixerChoice(const std::string& value) {
  MixerChoice choice;
  const std::string text = Trimmed(value);
  const std::string word = Lower(text);
  if (word.empty() || word == "auto") return choice;
  if (word == "server") {
    choice.kind = MixerChoice::Kind::Server;
  } else if (word == "software") {
    choice.kind = MixerChoice::Kind::Software;
  } else if (word == "card") {
    choice.kind = MixerChoice::Kind::Card;
  } else if (word.rfind("card:", 0) == 0 && text.size() > 5) {
    // The text is trimmed, so more than five characters means a name follows the colon: "Card:
    // PCH" gives "PCH", while "card:" alone is reported as a problem.
    choice.kind = MixerChoice::Kind::Card;
    choice.card = Trimmed(text.substr(5));  // a card's name keeps its letter case
  } else {
    choice.problem = "[Devices] Mixer=\"" + text + "\" is not auto, server, card, card:NAME or software; using auto";
  }
  return choice;
}

// A choice with a problem keeps kind Auto, so it is written as "auto" and not as the text that was
// read.
std::string MixerChoiceText(const MixerChoice& choice) {
  switch (choice.kind) {
    case MixerChoice::Kind::Server:
      return "server";
    case MixerChoice::Kind::Card:
      return choice.card.empty() ? "card" : "card:" + choice.card;
    case MixerChoice::Kind::Software:
      return "software";
    case MixerChoice::Kind::Auto:
      break;
  }
  return "auto";
}
