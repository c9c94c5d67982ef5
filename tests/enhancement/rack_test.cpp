// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancement in the running rack: the mixer panel's button exists only
// with a stage, and what its form chooses is heard in the engine's output.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "enhancement/enhancement.h"
#include "platform/media/audio_engine.h"
#include "platform/media/effect_control.h"
#include "platform/ports/ports.h"
#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "rack/rack_state.h"
#include "tests/support/rack_fixture.h"

namespace {

// Each test starts with a chip made from its own settings (fresh_rack_state).
using RackEnhancement = RackFixture;

TEST_F(RackEnhancement, TheButtonIsThereOnlyWithAStage) {
  const char* withStage[] = {"[OEM Option]\nHaveQSound=YES\n", "[OEM Option]\r\nhave3dsound=yes\r\n",
                             "[OEM Option]\nHaveKSound=Yes\nHaveQSound=YES\n"};
  for (const char* settings : withStage) {
    SCOPED_TRACE(settings);
    WriteSettings(settings);
    StartRackAndSettle();
    WindowHandle button = GetDlgItem(Rack.mainWindow, 5010);
    ASSERT_NE(button, nullptr);
    Rect r{};
    GetWindowRect(button, &r);
    Point origin{0, 0};
    ClientToScreen(Rack.mainWindow, &origin);
    EXPECT_EQ(r.left - origin.x, 374);
    EXPECT_EQ(r.top - origin.y, 76);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 20);
    CloseRack();
  }
  for (const char* settings : {"", "[OEM Option]\nHaveQSound=NO\nHave3DSound=1\nHaveKSound=ON\n"}) {
    SCOPED_TRACE(settings);
    WriteSettings(settings);
    StartRackAndSettle();
    EXPECT_EQ(GetDlgItem(Rack.mainWindow, 5010), nullptr);
    EXPECT_EQ(Enhancement.EnhancementPresent, 0);
    EXPECT_EQ(ReadSettings().find("SB16BaseHex"), std::string::npos);
    CloseRack();
  }
}

// Stereo noise, wider at the sides than in the middle by a known ratio.
class StereoNoiseSource : public EngineSource {
 public:
  AudioLine Line() const override { return AudioLine::Wave; }
  bool Render(float* out, std::size_t frames) override {
    for (std::size_t f = 0; f < frames; ++f) {
      const float common = uniform_(random_);
      const float own = 0.3f * uniform_(random_);
      out[2 * f] = common + own;
      out[2 * f + 1] = common - own;
    }
    return false;
  }

 private:
  std::mt19937 random_{3};
  std::uniform_real_distribution<float> uniform_{-0.3f, 0.3f};
};

double SideToMid(const std::vector<float>& stereo) {
  double side = 0, mid = 0;
  for (std::size_t f = 0; 2 * f + 1 < stereo.size(); ++f) {
    mid += (stereo[2 * f] + stereo[2 * f + 1]) * (stereo[2 * f] + stereo[2 * f + 1]);
    side += (stereo[2 * f] - stereo[2 * f + 1]) * (stereo[2 * f] - stereo[2 * f + 1]);
  }
  return side / mid;
}

// The whole road: the button's command, the 3D form's check box, the port
// writes, the chip model, the engine's effect stage after the master gain.
TEST_F(RackEnhancement, TurningThreeDOnWidensWhatTheEnginePlays) {
  WriteSettings("[OEM Option]\nHave3DSound=YES\n");
  StartRackAndSettle();
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
  engine->AddSource(std::make_shared<StereoNoiseSource>());
  engine->RenderFrames(44100 / 4);
  const double before = SideToMid(engine->TakeRenderedOutput());

  ui.AnswerDialog(273, [](WindowHandle dialog) {
    ClickDlgButton(dialog, 1055);
    ClickDlgButton(dialog, IDOK);
  });
  SendMessage(Rack.mainWindow, WM_COMMAND, 5010, 0);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(SharedEffectControl().Get().kind, EffectKind::Wide3D);
  EXPECT_EQ(SharedEffectControl().Get().level, 3u);
  engine->RenderFrames(4096);  // the glide
  engine->TakeRenderedOutput();
  engine->RenderFrames(44100 / 4);
  const double after = SideToMid(engine->TakeRenderedOutput());
  EXPECT_GT(10.0 * std::log10(after / before), 5.0);
  EXPECT_NE(ReadSettings().find("QSoundMode=3"), std::string::npos);
}

}  // namespace
