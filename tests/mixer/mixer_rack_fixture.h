// SPDX-License-Identifier: GPL-3.0-or-later
// The whole rack started on a mixer card made to order, with helpers to
// press the panel's buttons and to check its pixels when the skin is there.
#pragma once

#include <cstdio>
#include <string>

#include "tests/mixer/fake_mixer.h"
#include "tests/mixer/panel_pixels.h"
#include "tests/support/rack_fixture.h"

class MixerRackTest : public RackFixture {
 protected:
  void SetUp() override {
    RackFixture::SetUp();
    card.BuildStandardCard(true, false);
    const std::string missing = MissingBitmaps(kPanelBitmaps);
    skin_ = missing.empty();
    if (!skin_) {
      std::fprintf(stderr, "pixel checks against the skin left out: %s\n", missing.c_str());
    }
  }

  static void Command(unsigned id) { SendMessage(Rack.mainWindow, WM_COMMAND, id, 0); }

  FakeMixer card;
  bool skin_ = false;
};

// Pixel checks that compare with the skin's bitmaps need the skin.
#define EXPECT_SHOWN(check) \
  if (!skin_) {             \
  } else                    \
    EXPECT_TRUE(check)
