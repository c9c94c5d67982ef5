// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/mixer_cards.h"

#include <alsa/asoundlib.h>

// Walks the ALSA cards and collects the identifier and name of each one that can be opened and
// queried.
std::vector<MixerCard> ListMixerCards() {
  std::vector<MixerCard> cards;
  int index = -1;
  while (snd_card_next(&index) == 0 && index >= 0) {
    const std::string control = "hw:" + std::to_string(index);
    snd_ctl_t* ctl = nullptr;
    // The index already names this card, so skipping a failed open moves on to the next one.
    if (snd_ctl_open(&ctl, control.c_str(), 0) != 0) continue;
    snd_ctl_card_info_t* info = nullptr;
    if (snd_ctl_card_info_malloc(&info) == 0) {
      if (snd_ctl_card_info(ctl, info) == 0)
        cards.push_back({snd_ctl_card_info_get_id(info), snd_ctl_card_info_get_name(info)});
      snd_ctl_card_info_free(info);
    }
    snd_ctl_close(ctl);
  }
  return cards;
}
