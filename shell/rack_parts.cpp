// SPDX-License-Identifier: GPL-3.0-or-later
// The rack's parts, from the panels' control tables, the CD display and the
// mixer's channel strips.
//
// Index: names and shortcuts · the mixer's values · the list · reading order ·
// what the parts do.
#include "shell/rack_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "cd/cd_display.h"
#include "mixer/channel_strips.h"
#include "mixer/mixer_device.h"
#include "mixer/mixer_levels.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"
#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "shell/rack_controls.h"
#include "shell/rack_readings.h"
#include "shell/shell_state.h"

namespace {

constexpr int kBalanceSteps = kSegmentsPerBar;

// ---- names and shortcuts ------------------------------------------------------------------------

// A row's name with "{channel}" given the mixer channel its key acts on.
std::string NameOf(const Control& row) {
  std::string name = row.name != nullptr ? row.name : "";
  const std::string mark = "{channel}";
  if (const std::size_t at = name.find(mark); at != std::string::npos) {
    name.replace(at, mark.size(), kChannelStrips[Mixer.selectedChannel].name);
  }
  return name;
}

// The rack's accelerator that sends the command, as a user reads its key.
std::string ShortcutOf(unsigned command) {
  const AcceleratorTable* table = LoadAccelerators(kRackAccelerators);
  for (unsigned i = 0; table != nullptr && i < table->count; ++i) {
    const unsigned key = table->entries[i].virtualKey;
    if (table->entries[i].commandId == command && key >= VK_F1 && key < VK_F1 + 24) {
      return "F" + std::to_string(key - VK_F1 + 1);
    }
  }
  return {};
}

// ---- the mixer's values -------------------------------------------------------------------------

int LevelOf(const MixerChannel& ch) {
  const int left = LitSegmentCount(ch.left, ch.minLeft, ch.stepLeft);
  const int right = ch.channelCount == 2 ? LitSegmentCount(ch.right, ch.minRight, ch.stepRight) : 0;
  return std::max(left, right);
}

// Whole steps from the left side to the right side: negative leans left.
int BalanceOf(const MixerChannel& ch) {
  if (ch.channelCount != 2) {
    return 0;
  }
  const std::int64_t step = std::max<std::uint32_t>({ch.stepLeft, ch.stepRight, 1});
  const std::int64_t lean = (std::int64_t{ch.right} - ch.minRight) - (std::int64_t{ch.left} - ch.minLeft);
  return static_cast<int>(std::clamp<std::int64_t>(lean / step, -kBalanceSteps, kBalanceSteps));
}

// The channels the card records from, by the items of its recording-source list.
unsigned RecordingChannels() {
  static const int kChannelOfSource[] = {kLineChannel, kMidiChannel, kCdChannel, kMicChannel};
  std::int32_t sources[std::size(kChannelOfSource)] = {};
  const unsigned count = std::min<unsigned>(RecordSourceEntryCount(), std::size(kChannelOfSource));
  ReadRecordSources(sources, count);
  unsigned channels = 0;
  for (unsigned i = 0; i < count; ++i) {
    channels |= sources[i] != 0 ? 1u << kChannelOfSource[i] : 0u;
  }
  return channels;
}

Rect StripBars(const ChannelStrip& s, const MixerChannel& ch) {
  const int width = ch.channelCount == 2 && s.rightBarDx > 0 ? s.rightBarDx + s.segmentWidth : s.segmentWidth;
  return Rect{s.barX, s.barY, s.barX + width, s.barY + (kSegmentsPerBar - 1) * s.segmentPitch + s.segmentHeight};
}

void AddChannels(std::vector<WindowPart>* parts) {
  const unsigned recording = RecordingChannels();
  for (int i = 0; i < kChannelCount; ++i) {
    const ChannelStrip& s = kChannelStrips[i];
    const MixerChannel& ch = Mixer.channels[i];
    const std::string name = s.name;
    const unsigned selected = Mixer.selectedChannel == i ? kPartSelected : 0u;
    WindowPart level;
    level.id = kChannelLevelPart + static_cast<unsigned>(i);
    level.role = PartRole::Level;
    level.name = name + " level";
    level.description = "The " + name + " channel's level, from 0 to " + std::to_string(kSegmentsPerBar);
    level.rect = StripBars(s, ch);
    level.states = selected | ((recording >> i) & 1u ? kPartChecked : 0u);
    level.value = LevelOf(ch);
    level.maximum = kSegmentsPerBar;
    parts->push_back(level);
    // A mono channel has no balance: its keys do nothing on it.
    if (ch.channelCount == 2) {
      WindowPart balance;
      balance.id = kChannelBalancePart + static_cast<unsigned>(i);
      balance.role = PartRole::Level;
      balance.name = name + " balance";
      balance.description = "The " + name + " channel's balance, from -" + std::to_string(kBalanceSteps) +
                            " on the left to " + std::to_string(kBalanceSteps) + " on the right";
      balance.rect = Rect{s.labelX, s.labelY, s.labelX + s.labelWidth, s.labelY + s.labelHeight};
      balance.states = selected;
      balance.value = BalanceOf(ch);
      balance.minimum = -kBalanceSteps;
      balance.maximum = kBalanceSteps;
      parts->push_back(balance);
    }
  }
}

// ---- the list ----------------------------------------------------------------------------------------

void AddCdDisplay(std::vector<WindowPart>* parts) {
  using G = CdDisplayGeometry;
  WindowPart display;
  display.id = kCdDisplayPart;
  display.role = PartRole::Text;
  display.name = "CD display";
  display.description = "The track, its time and the disc's title";
  // Everything the display shows, from the LED to the text line.
  display.rect = Rect{G::kLedX[0], Rack.top[RackPanel::Cd] + G::kGridY, G::kGridX + 3 * G::kGridPitch + G::kGridCell,
                      Rack.top[RackPanel::Cd] + G::kTextBottom};
  display.actionable = false;
  parts->push_back(display);
}

WindowPart PartOf(const Control& row, int top) {
  WindowPart part;
  part.id = row.command;
  part.role = row.reading != nullptr   ? PartRole::Text
              : row.latched != nullptr ? PartRole::ToggleButton
                                       : PartRole::PushButton;
  part.name = NameOf(row);
  part.description = row.help != nullptr ? row.help : "";
  part.shortcut = ShortcutOf(row.command);
  part.rect = Rect{row.x, top + row.y, row.x + row.width, top + row.y + row.height};
  part.states = (row.latched != nullptr && row.latched() ? kPartChecked : 0u) |
                (row.chosen != nullptr && row.chosen() ? kPartSelected : 0u);
  return part;
}

// ---- reading order ----------------------------------------------------------------------------------

int Middle(const Rect& r) { return (r.top + r.bottom) / 2; }

// Lines from the top: a line starts at the highest part left and takes every
// part whose middle lies beside it; a line reads left to right.
void PutInLines(std::vector<WindowPart>& parts) {
  std::vector<WindowPart> left = std::move(parts);
  parts.clear();
  while (!left.empty()) {
    const auto first = std::min_element(left.begin(), left.end(), [](const WindowPart& a, const WindowPart& b) {
      return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    const Rect line = first->rect;
    const auto rest = std::stable_partition(left.begin(), left.end(), [&](const WindowPart& p) {
      return Middle(p.rect) >= line.top && Middle(p.rect) < line.bottom;
    });
    std::vector<WindowPart> row(std::make_move_iterator(left.begin()), std::make_move_iterator(rest));
    left.erase(left.begin(), rest);
    std::stable_sort(row.begin(), row.end(), [](const WindowPart& a, const WindowPart& b) {
      return a.rect.left != b.rect.left ? a.rect.left < b.rect.left : a.rect.top < b.rect.top;
    });
    std::move(row.begin(), row.end(), std::back_inserter(parts));
  }
}

// A panel reads as a hi-fi front does: its groups of controls from left to
// right (a group: parts that stand over one another or touch, with a free
// column of the panel on either side), and each group in lines.
void PutInReadingOrder(std::vector<WindowPart>& parts) {
  std::stable_sort(parts.begin(), parts.end(),
                   [](const WindowPart& a, const WindowPart& b) { return a.rect.left < b.rect.left; });
  std::vector<WindowPart> ordered;
  for (std::size_t start = 0; start < parts.size();) {
    int right = parts[start].rect.right;
    std::size_t end = start + 1;
    while (end < parts.size() && parts[end].rect.left <= right) {
      right = std::max(right, parts[end].rect.right);
      ++end;
    }
    std::vector<WindowPart> group(std::make_move_iterator(parts.begin() + static_cast<std::ptrdiff_t>(start)),
                                  std::make_move_iterator(parts.begin() + static_cast<std::ptrdiff_t>(end)));
    PutInLines(group);
    std::move(group.begin(), group.end(), std::back_inserter(ordered));
    start = end;
  }
  parts = std::move(ordered);
}

// ---- what the parts do ---------------------------------------------------------------------------------

const WindowPartsSource kRackParts = {ListRackParts, ReadRackPart, ActivateRackPart, SetRackPartValue};

}  // namespace

void DescribeRackParts() { SetWindowParts(Rack.mainWindow, &kRackParts); }

void ListRackParts(std::vector<WindowPart>* parts) {
  for (const PanelParts& panel : kRackPanelParts) {
    if (!PanelShown(panel.panel)) {
      continue;
    }
    const int top = PanelTop(panel.panel);
    std::vector<WindowPart> unit;
    for (const Control& row : panel.controls) {
      // A key is there while its button is; an area while its panel is shown.
      if (row.clickArea || IsWindowVisible(GetDlgItem(Rack.mainWindow, row.command))) {
        unit.push_back(PartOf(row, top));
      }
    }
    if (panel.panel == RackPanel::Mixer) {
      AddChannels(&unit);
    } else if (panel.panel == RackPanel::Cd) {
      AddCdDisplay(&unit);
    }
    PutInReadingOrder(unit);
    std::move(unit.begin(), unit.end(), std::back_inserter(*parts));
  }
}

std::string ReadRackPart(unsigned id) {
  if (id == kCdDisplayPart) {
    return ReadCdDisplay();
  }
  const Control* row = FindControl(id);
  return row != nullptr && row->reading != nullptr ? row->reading() : std::string();
}

void ActivateRackPart(unsigned id) {
  const Control* row = FindControl(id);
  if (row == nullptr) {
    return;
  }
  // A held key takes one step, as one tick of its repeat; any other control
  // is clicked: a key's command carries the key, as its click does.
  if (row->step != nullptr) {
    row->step(Rack.mainWindow, WM_COMMAND, row->command, 0);
  } else {
    const WindowHandle key = row->clickArea ? nullptr : GetDlgItem(Rack.mainWindow, row->command);
    SendMessage(Rack.mainWindow, WM_COMMAND, (WParam{BN_CLICKED} << 16) | row->command, reinterpret_cast<LParam>(key));
  }
}

void SetRackPartValue(unsigned id, int value) {
  const bool level = id >= kChannelLevelPart && id < kChannelLevelPart + kChannelCount;
  const bool balance = id >= kChannelBalancePart && id < kChannelBalancePart + kChannelCount;
  if (!level && !balance) {
    return;
  }
  const int channel = static_cast<int>(id - (level ? kChannelLevelPart : kChannelBalancePart));
  const MixerChannel& ch = Mixer.channels[channel];
  // Step by step, as the keys would, until the value is reached or a step changes nothing.
  for (int guard = 0; guard < 4 * kSegmentsPerBar; ++guard) {
    const int now = level ? LevelOf(ch) : BalanceOf(ch);
    if (now == value) {
      return;
    }
    const std::uint32_t left = ch.left;
    const std::uint32_t right = ch.right;
    if (level) {
      StepChannelVolume(channel, value > now ? StepDirection::Up : StepDirection::Down);
    } else {
      StepChannelBalance(channel, value > now ? BalanceSide::Right : BalanceSide::Left);
    }
    if (ch.left == left && ch.right == right) {
      return;
    }
  }
}
