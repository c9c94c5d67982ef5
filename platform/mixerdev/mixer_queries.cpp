// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: lookups in the driver's tables; line info; line controls; control
// details (the shared checks, get, list texts, set).
#include "platform/mixerdev/mixer_queries.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// ---- lookups --------------------------------------------------------------

std::optional<std::size_t> FindLine(const MixerDriver& driver, auto matches) {
  // The result is an index into the driver's line table, and the first match in table order wins.
  for (std::size_t i = 0; i < driver.LineCount(); ++i) {
    if (matches(driver.Line(i))) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindLineById(const MixerDriver& driver, std::uint32_t lineId) {
  return FindLine(driver, [&](const MixerLineEntry& l) { return l.lineId == lineId; });
}

// Controls the current settings leave out are skipped, so lookups by identifier or type treat them
// as unknown. The index returned still counts them, because it addresses the driver's full table.
std::optional<std::size_t> FindControl(const MixerDriver& driver, auto matches) {
  for (std::size_t i = 0; i < driver.ControlCount(); ++i) {
    if (driver.HasControl(i) && matches(driver.Control(i))) return i;
  }
  return std::nullopt;
}

// This must count by the same test as the copying loop in QueryLineControls, since callers size
// their buffer from this number.
std::uint32_t ControlsOnLine(const MixerDriver& driver, std::uint32_t lineId) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < driver.ControlCount(); ++i) {
    if (driver.HasControl(i) && driver.Control(i).lineId == lineId) ++count;
  }
  return count;
}

std::uint32_t SourcesOf(const MixerDriver& driver, std::uint32_t destination) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < driver.LineCount(); ++i) {
    const MixerLineEntry& l = driver.Line(i);
    // A destination line carries its own destination number too, so it is left out by its source:
    // a destination with three sources has four entries and counts 3.
    if (l.destination == destination && l.source != kNoSource) ++count;
  }
  return count;
}

// Needs a control whose lineId is in the driver's line table. The reference is to the driver's own
// entry.
const MixerLineEntry& LineOfControl(const MixerDriver& driver, const MixerControlEntry& control) {
  std::optional<std::size_t> line = FindLineById(driver, control.lineId);
  assert(line && "a driver's control sits on a line of its own table");
  return driver.Line(*line);
}

// Names are cut to fit and always NUL-ended.
template <std::size_t N>
void CopyName(char (&target)[N], const char* name) {
  // A 20-character name in a 16-byte field keeps 15 characters. strncpy writes no NUL when the
  // name fills those 15, so the last zero comes from this memset; a null name leaves the field
  // empty.
  std::memset(target, 0, N);
  if (name != nullptr) std::strncpy(target, name, N - 1);
}

// ---- line info ------------------------------------------------------------

MixerLine DescribeLine(const MixerDriver& driver, const MixerLineEntry& entry) {
  MixerLine line{};
  line.cbStruct = sizeof(MixerLine);
  const bool isSource = entry.source != kNoSource;
  line.dwDestination = entry.destination;
  // kNoSource is not passed on to callers. A destination reports 0, just as its first source does,
  // so only the SOURCE flag in fdwLine tells them apart.
  line.dwSource = isSource ? entry.source : 0;
  line.dwLineID = entry.lineId;
  line.fdwLine = MIXERLINE_LINEF_ACTIVE | (isSource ? MIXERLINE_LINEF_SOURCE : 0u);
  line.dwComponentType = entry.componentType;
  line.cChannels = entry.channels;
  line.cConnections = isSource ? 0 : SourcesOf(driver, entry.destination);
  // The caller has to give this number back as cControls when asking for ALL the controls.
  line.cControls = ControlsOnLine(driver, entry.lineId);
  CopyName(line.szShortName, entry.shortName);
  CopyName(line.szName, entry.name);
  return line;
}

// ---- line controls --------------------------------------------------------

MixerControl DescribeControl(const MixerControlEntry& entry) {
  MixerControl control{};
  control.cbStruct = sizeof(MixerControl);
  control.dwControlID = entry.controlId;
  control.dwControlType = entry.controlType;
  // The driver's flags go out unchanged, so its tables must use the MIXERCONTROL_CONTROLF bits;
  // CheckDetails tests the same ones.
  control.fdwControl = entry.flags;
  control.cMultipleItems = entry.items;
  CopyName(control.szShortName, entry.shortName);
  CopyName(control.szName, entry.name);
  control.Bounds = {entry.minimum, entry.maximum};
  control.Metrics = {entry.steps};
  return control;
}

// ---- control details: shared checks ---------------------------------------

// What a details record asks for, once it has been checked against the control.
struct DetailsRequest {
  // Position in the driver's control table, not the control's identifier.
  std::size_t control;
  std::uint32_t callerChannels;  // channels in the caller's buffer
  std::uint32_t driverChannels;  // channels the driver keeps (1 for a uniform control)
  std::uint32_t perChannel;      // values per channel: the items, or 1
};

// The shared gate for reading and writing values and for list texts. The caller passes the record
// size its query transfers, and the request is filled only when every check has passed, so later
// code can index buffers from it without checking again.
MmResult CheckDetails(const MixerDriver& driver, const MixerControlDetails* details, std::uint32_t recordSize,
                      DetailsRequest* request) {
  // The record's size is checked before its other members are used.
  if (details == nullptr || details->cbStruct != sizeof(MixerControlDetails)) return MMSYSERR_INVALPARAM;
  std::optional<std::size_t> index =
      FindControl(driver, [&](const MixerControlEntry& c) { return c.controlId == details->dwControlID; });
  if (!index) return MIXERR_INVALCONTROL;
  const MixerControlEntry& control = driver.Control(*index);
  const std::uint32_t lineChannels = LineOfControl(driver, control).channels;
  // A stereo line takes 1 or 2 channels, a mono line only 1. As lines have at least one channel, 0
  // is refused, which keeps callerChannels - 1 from wrapping round in ApplyControlDetails.
  if (details->cChannels != 1 && details->cChannels != lineChannels) return MMSYSERR_INVALPARAM;
  const bool isList = (control.flags & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
  // A list of four items needs exactly 4 here, a fader or switch exactly 0; perChannel below turns
  // that 0 into one value.
  if (details->cMultipleItems != (isList ? control.items : 0u)) return MMSYSERR_INVALPARAM;
  // Only the size of one record is declared. The buffer must hold callerChannels * perChannel of
  // them.
  if (details->cbDetails != recordSize || details->paDetails == nullptr) return MMSYSERR_INVALPARAM;
  request->control = *index;
  request->callerChannels = details->cChannels;
  // A uniform mute on a stereo line keeps one value, though the caller may still pass two
  // channels.
  request->driverChannels = (control.flags & MIXERCONTROL_CONTROLF_UNIFORM) != 0 ? 1u : lineChannels;
  request->perChannel = isList ? control.items : 1u;
  return MMSYSERR_NOERROR;
}

// Caller channel c reads driver channel c, or the last one the driver keeps
// (a uniform control's one value shows on every channel).
std::uint32_t DriverChannelFor(const DetailsRequest& r, std::uint32_t callerChannel) {
  // With one driver channel, caller channel 1 gives min(1, 0) = 0; with two it gives min(1, 1) =
  // 1.
  return std::min(callerChannel, r.driverChannels - 1);
}

// ---- control details: get --------------------------------------------------

MmResult GetValues(const MixerDriver& driver, const MixerControlDetails* details) {
  DetailsRequest r{};
  if (MmResult e = CheckDetails(driver, details, sizeof(MixerControlDetailsUnsigned), &r); e != MMSYSERR_NOERROR) {
    return e;
  }
  // Values lie channel by channel: a stereo list of three items takes 6, and item 2 of channel 1
  // is at 1 * 3 + 2 = 5.
  std::vector<std::uint32_t> values(r.driverChannels * r.perChannel);
  driver.GetValues(r.control, values);
  auto* out = static_cast<unsigned char*>(details->paDetails);
  // A caller that passes one channel for a stereo fader gets channel 0 alone, not a mean of both.
  for (std::uint32_t c = 0; c < r.callerChannels; ++c) {
    for (std::uint32_t i = 0; i < r.perChannel; ++i) {
      const std::uint32_t v = values[DriverChannelFor(r, c) * r.perChannel + i];
      // Copied as bytes because the buffer may hold Unsigned or Boolean records; both are four
      // bytes, so the size check accepts either.
      std::memcpy(out + (c * r.perChannel + i) * sizeof v, &v, sizeof v);
    }
  }
  return MMSYSERR_NOERROR;
}

MmResult GetListTexts(const MixerDriver& driver, const MixerControlDetails* details) {
  DetailsRequest r{};
  if (MmResult e = CheckDetails(driver, details, sizeof(MixerControlDetailsListText), &r); e != MMSYSERR_NOERROR) {
    return e;
  }
  const MixerControlEntry& control = driver.Control(r.control);
  // A fader or switch with an item count of 0 gets through CheckDetails, so it has to be turned
  // away here, before anything is written.
  if ((control.flags & MIXERCONTROL_CONTROLF_MULTIPLE) == 0) return MMSYSERR_INVALPARAM;
  const std::uint32_t destination = LineOfControl(driver, control).destination;
  auto* out = static_cast<MixerControlDetailsListText*>(details->paDetails);
  for (std::uint32_t c = 0; c < r.callerChannels; ++c) {
    for (std::uint32_t i = 0; i < r.perChannel; ++i) {
      // Item i is found by its source number within the destination, not by its row in the table,
      // which also holds the lines of other destinations.
      std::optional<std::size_t> source =
          FindLine(driver, [&](const MixerLineEntry& l) { return l.destination == destination && l.source == i; });
      assert(source && "a list's items are the sources of its destination");
      MixerControlDetailsListText text{};
      text.dwParam1 = driver.Line(*source).lineId;
      text.dwParam2 = driver.Line(*source).componentType;
      CopyName(text.szName, driver.ItemName(r.control, i));
      // Each caller channel gets the same texts, so a list of three items read with two channels
      // fills six records.
      out[c * r.perChannel + i] = text;
    }
  }
  return MMSYSERR_NOERROR;
}

// ---- control details: set --------------------------------------------------

// Brings the values into the control's form: switches and list entries become
// 0 or 1, a fader must lie within its bounds, a multiplexer selects exactly one item.
MmResult CheckValues(const MixerControlEntry& control, const DetailsRequest& r, std::vector<std::uint32_t>& values) {
  // Works on the copy made by ApplyControlDetails, so the caller's own records keep what they
  // held.
  switch (control.controlType) {
    case MIXERCONTROL_CONTROLTYPE_MUTE:
    case MIXERCONTROL_CONTROLTYPE_MIXER:
      // Any non-zero value counts as on, so a Boolean of -1, read as 0xFFFFFFFF, becomes 1.
      for (std::uint32_t& v : values) v = v != 0 ? 1u : 0u;
      return MMSYSERR_NOERROR;
    case MIXERCONTROL_CONTROLTYPE_MUX:
      for (std::uint32_t c = 0; c < r.driverChannels; ++c) {
        // Each channel is judged on its own, after its values are made 0 or 1: 0, 5, 0 becomes 0,
        // 1, 0 and passes, while 1, 1, 0 adds up to 2 and 0, 0, 0 to 0, and both are refused.
        std::uint32_t selected = 0;
        for (std::uint32_t i = 0; i < r.perChannel; ++i) {
          std::uint32_t& v = values[c * r.perChannel + i];
          v = v != 0 ? 1u : 0u;
          selected += v;
        }
        if (selected != 1) return MIXERR_INVALVALUE;
      }
      return MMSYSERR_NOERROR;
    default:
      // Faders, and control types not named above, are held to their bounds, both ends included.
      // One value outside refuses the whole set; nothing is clamped.
      for (std::uint32_t v : values) {
        if (v < control.minimum || v > control.maximum) return MIXERR_INVALVALUE;
      }
      return MMSYSERR_NOERROR;
  }
}

}  // namespace

// The record is both question and answer: the searches read its members, so it is overwritten only
// once a line is found. After an error it is unchanged.
MmResult QueryLineInfo(const MixerDriver& driver, MixerLine* line, std::uint32_t query) {
  if (line == nullptr || line->cbStruct != sizeof(MixerLine)) return MMSYSERR_INVALPARAM;
  std::optional<std::size_t> found;
  switch (query) {
    case MIXER_GETLINEINFOF_DESTINATION:
      found = FindLine(driver, [&](const MixerLineEntry& l) {
        // Sources carry the same destination number, so the source test is needed to get the
        // destination line itself.
        return l.source == kNoSource && l.destination == line->dwDestination;
      });
      break;
    case MIXER_GETLINEINFOF_SOURCE:
      found = FindLine(driver, [&](const MixerLineEntry& l) {
        // Without the first test, a caller's dwSource of 0xFFFFFFFF would match the destination
        // line.
        return l.source != kNoSource && l.destination == line->dwDestination && l.source == line->dwSource;
      });
      break;
    case MIXER_GETLINEINFOF_LINEID:
      found = FindLineById(driver, line->dwLineID);
      break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
      // Several lines may share a component type; the one listed first is returned.
      found = FindLine(driver, [&](const MixerLineEntry& l) { return l.componentType == line->dwComponentType; });
      break;
    default:
      return MMSYSERR_INVALFLAG;
  }
  if (!found) return MIXERR_INVALLINE;
  *line = DescribeLine(driver, driver.Line(*found));
  return MMSYSERR_NOERROR;
}

// The two single-control queries also write back the member the caller did not supply: the line
// for a search by identifier, the identifier for a search by type.
MmResult QueryLineControls(const MixerDriver& driver, MixerLineControls* controls, std::uint32_t query) {
  if (controls == nullptr || controls->cbStruct != sizeof(MixerLineControls)) return MMSYSERR_INVALPARAM;
  if (controls->cbmxctrl != sizeof(MixerControl) || controls->pamxctrl == nullptr) return MMSYSERR_INVALPARAM;
  switch (query) {
    case MIXER_GETLINECONTROLSF_ALL: {
      // Checked apart from the count, so that an unknown line gives INVALLINE and a known line
      // without controls gives INVALPARAM.
      if (!FindLineById(driver, controls->dwLineID)) return MIXERR_INVALLINE;
      const std::uint32_t count = ControlsOnLine(driver, controls->dwLineID);
      // The count must match exactly; a larger buffer is refused as well. As the loop below uses
      // the same test as ControlsOnLine, written ends at count and stays inside the caller's
      // array.
      if (count == 0 || controls->cControls != count) return MMSYSERR_INVALPARAM;
      std::uint32_t written = 0;
      for (std::size_t i = 0; i < driver.ControlCount(); ++i) {
        if (driver.HasControl(i) && driver.Control(i).lineId == controls->dwLineID) {
          controls->pamxctrl[written++] = DescribeControl(driver.Control(i));
        }
      }
      return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYID: {
      if (controls->cControls != 1) return MMSYSERR_INVALPARAM;
      std::optional<std::size_t> found =
          FindControl(driver, [&](const MixerControlEntry& c) { return c.controlId == controls->dwControlID; });
      if (!found) return MIXERR_INVALCONTROL;
      controls->dwLineID = driver.Control(*found).lineId;
      controls->pamxctrl[0] = DescribeControl(driver.Control(*found));
      return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
      if (controls->cControls != 1) return MMSYSERR_INVALPARAM;
      // Looked up first so that a wrong line is not reported as a missing control.
      if (!FindLineById(driver, controls->dwLineID)) return MIXERR_INVALLINE;
      // If the line has several controls of this type, the first in table order is taken.
      std::optional<std::size_t> found = FindControl(driver, [&](const MixerControlEntry& c) {
        return c.lineId == controls->dwLineID && c.controlType == controls->dwControlType;
      });
      if (!found) return MIXERR_INVALCONTROL;
      controls->dwControlID = driver.Control(*found).controlId;
      controls->pamxctrl[0] = DescribeControl(driver.Control(*found));
      return MMSYSERR_NOERROR;
    }
    default:
      return MMSYSERR_INVALFLAG;
  }
}

// The query is judged before the record, so an unknown query gives INVALFLAG even with a null
// record; QueryLineInfo and QueryLineControls check the record first.
MmResult QueryControlDetails(const MixerDriver& driver, MixerControlDetails* details, std::uint32_t query) {
  switch (query) {
    case MIXER_GETCONTROLDETAILSF_VALUE:
      return GetValues(driver, details);
    case MIXER_GETCONTROLDETAILSF_LISTTEXT:
      return GetListTexts(driver, details);
    default:
      return MMSYSERR_INVALFLAG;
  }
}

// Copies the caller's values into the driver's layout, checks them there and only then hands them
// over, so a refused call leaves the driver as it was.
MmResult ApplyControlDetails(MixerDriver& driver, const MixerControlDetails* details, std::uint32_t query,
                             std::uint32_t* changedControl) {
  assert(changedControl != nullptr);
  *changedControl = 0;
  if (query != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
  DetailsRequest r{};
  if (MmResult e = CheckDetails(driver, details, sizeof(MixerControlDetailsUnsigned), &r); e != MMSYSERR_NOERROR) {
    return e;
  }
  // A uniform control takes the caller's first channel; one value for a
  // stereo fader sets both sides.
  const auto* in = static_cast<const unsigned char*>(details->paDetails);
  std::vector<std::uint32_t> values(r.driverChannels * r.perChannel);
  for (std::uint32_t c = 0; c < r.driverChannels; ++c) {
    // The reverse of DriverChannelFor: with one caller channel, driver channel 1 reads from min(1,
    // 0) = 0.
    const std::uint32_t from = std::min(c, r.callerChannels - 1);
    for (std::uint32_t i = 0; i < r.perChannel; ++i) {
      std::memcpy(&values[c * r.perChannel + i], in + (from * r.perChannel + i) * sizeof(std::uint32_t),
                  sizeof(std::uint32_t));
    }
  }
  const MixerControlEntry& control = driver.Control(r.control);
  // SetValues expects values within bounds, so this must come before it.
  if (MmResult e = CheckValues(control, r, values); e != MMSYSERR_NOERROR) return e;
  // Setting what is already set still succeeds but leaves 0 in *changedControl, so the caller can
  // tell that nothing changed.
  if (driver.SetValues(r.control, values)) *changedControl = control.controlId;
  return MMSYSERR_NOERROR;
}
