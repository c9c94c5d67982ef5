// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: levels and raw values; opening; the event thread; what the
// program reads and sets.
#include "platform/mixerdev/card_mixer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// Presents an ALSA card's simple mixer elements as channels with levels from 0 to 65535 and a
// choice of capture input. Open attaches to the card, describes the elements it finds, reads their
// first levels and then starts Watch in its own thread. From then on that thread and the program's
// calls share the mixer handle and the cached levels under mutex_. Set writes raw values and
// remembers them, which lets ReadLocked tell the program's own settings from outside changes;
// Watch reports the latter through NotifyChanged.
constexpr std::uint32_t kFull = 65535;
// Describe cuts a wider range at its lower end: with a top of 0 and a bottom of -9600, level 0 to
// 65535 spans -6400 to 0, so the slider's travel is not spent on near silence.
constexpr long kMostDbRange = 6400;  // 64 dB, in hundredths

// The element's side of the calls, playback or capture.
int RawRange(snd_mixer_elem_t* e, bool playback, long* lo, long* hi) {
  return playback ? snd_mixer_selem_get_playback_volume_range(e, lo, hi)
                  : snd_mixer_selem_get_capture_volume_range(e, lo, hi);
}
int DbRange(snd_mixer_elem_t* e, bool playback, long* lo, long* hi) {
  return playback ? snd_mixer_selem_get_playback_dB_range(e, lo, hi) : snd_mixer_selem_get_capture_dB_range(e, lo, hi);
}
int DbOfRaw(snd_mixer_elem_t* e, bool playback, long raw, long* db) {
  return playback ? snd_mixer_selem_ask_playback_vol_dB(e, raw, db) : snd_mixer_selem_ask_capture_vol_dB(e, raw, db);
}
// Direction -1 asks for the exact step or the first one below it, so a result can land on the
// lowest step; RawOfLevel clamps for that.
int RawOfDb(snd_mixer_elem_t* e, bool playback, long db, long* raw) {
  return playback ? snd_mixer_selem_ask_playback_dB_vol(e, db, -1, raw)
                  : snd_mixer_selem_ask_capture_dB_vol(e, db, -1, raw);
}
int ReadRaw(snd_mixer_elem_t* e, bool playback, snd_mixer_selem_channel_id_t c, long* raw) {
  return playback ? snd_mixer_selem_get_playback_volume(e, c, raw) : snd_mixer_selem_get_capture_volume(e, c, raw);
}
int WriteRaw(snd_mixer_elem_t* e, bool playback, snd_mixer_selem_channel_id_t c, long raw) {
  return playback ? snd_mixer_selem_set_playback_volume(e, c, raw) : snd_mixer_selem_set_capture_volume(e, c, raw);
}
int ReadSwitch(snd_mixer_elem_t* e, bool playback, snd_mixer_selem_channel_id_t c, int* on) {
  return playback ? snd_mixer_selem_get_playback_switch(e, c, on) : snd_mixer_selem_get_capture_switch(e, c, on);
}
int WriteSwitch(snd_mixer_elem_t* e, bool playback, int on) {
  return playback ? snd_mixer_selem_set_playback_switch_all(e, on) : snd_mixer_selem_set_capture_switch_all(e, on);
}

snd_mixer_elem_t* FindElement(snd_mixer_t* mixer, const char* name) {
  snd_mixer_selem_id_t* id = nullptr;
  snd_mixer_selem_id_alloca(&id);
  snd_mixer_selem_id_set_name(id, name);
  snd_mixer_selem_id_set_index(id, 0);
  return snd_mixer_find_selem(mixer, id);
}

// libasound prints its failures to stderr; a card that is not there is
// expected, and the program's own message says what was tried.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// --- levels and raw values ---------------------------------------------------

long RawOfLevel(const CardMixer::Element& e, std::uint32_t level) {
  level = std::min(level, kFull);
  if (level == 0) return e.rawMin;
  // A level above 0 is never the lowest step, which is mute on most cards.
  const long lowest = e.rawMin + 1 <= e.rawMax ? e.rawMin + 1 : e.rawMin;
  if (e.haveDb) {
    const long db = e.dbMin + static_cast<long>(std::lround(static_cast<double>(e.dbMax - e.dbMin) * level / kFull));
    long raw = e.rawMin;
    if (RawOfDb(e.elem, e.playback, db, &raw) == 0) return std::clamp(raw, lowest, e.rawMax);
  }
  const long raw = e.rawMin + static_cast<long>(std::lround(static_cast<double>(e.rawMax - e.rawMin) * level / kFull));
  return std::clamp(raw, lowest, e.rawMax);
}

// The inverse of RawOfLevel, but not an exact one: on raw steps 0 to 87 without dB, level 32768 is
// stored as 44, and 44 reads back as 33144. ReadLocked works around this with the remembered raw
// pair.
std::uint32_t LevelOfRaw(const CardMixer::Element& e, long raw) {
  if (raw <= e.rawMin || e.rawMax <= e.rawMin) return 0;
  long db = 0;
  if (e.haveDb && DbOfRaw(e.elem, e.playback, raw, &db) == 0) {
    // The divisor is above zero because Describe clears haveDb unless dbMax exceeds dbMin. Steps
    // below dbMin give a negative part, and the clamp makes them 1, so a raw value above the
    // lowest does not read as level 0.
    const double part = static_cast<double>(db - e.dbMin) / static_cast<double>(e.dbMax - e.dbMin);
    return static_cast<std::uint32_t>(std::clamp<long>(std::lround(part * kFull), 1, kFull));
  }
  return static_cast<std::uint32_t>(std::lround(static_cast<double>(raw - e.rawMin) * kFull / (e.rawMax - e.rawMin)));
}

// Fills element from elem, its playback side where it has a volume there.
bool Describe(snd_mixer_elem_t* elem, CardMixer::Element& e) {
  // On failure e is left untouched, so a null elem marks an element the card does not have; Open
  // and Watch skip those.
  if (elem == nullptr) return false;
  if (snd_mixer_selem_has_playback_volume(elem)) {
    e.playback = true;
  } else if (snd_mixer_selem_has_capture_volume(elem)) {
    e.playback = false;
  } else {
    return false;
  }
  e.elem = elem;
  e.stereo = e.playback ? !snd_mixer_selem_is_playback_mono(elem) : !snd_mixer_selem_is_capture_mono(elem);
  e.hasSwitch = e.playback ? snd_mixer_selem_has_playback_switch(elem) : snd_mixer_selem_has_capture_switch(elem);
  RawRange(elem, e.playback, &e.rawMin, &e.rawMax);
  long lo = 0, hi = 0;
  e.haveDb = DbRange(elem, e.playback, &lo, &hi) == 0 && hi > lo;
  if (e.haveDb) {
    // A lowest setting that is mute has no dB of its own: the range starts at the next one.
    long first = lo;
    // The lowest step counts as mute when it lies more than twice the remaining range below the
    // next one. With hi 0 and first -6300 the limit is -18900: a lo of -9999999 is replaced by
    // -6300, while a lo of -6400 stays.
    if (e.rawMin < e.rawMax && DbOfRaw(elem, e.playback, e.rawMin + 1, &first) == 0 && lo < first - 2 * (hi - first)) {
      lo = first;
    }
    e.dbMax = hi;
    e.dbMin = std::max(lo, hi - kMostDbRange);
    e.haveDb = e.dbMax > e.dbMin;
  }
  return true;
}

}  // namespace

// --- opening -------------------------------------------------------------------

std::unique_ptr<CardMixer> CardMixer::Open(const std::string& card, std::string& why) {
  // The handler is set for the whole process, and before the first call that may fail.
  snd_lib_error_set_handler(&QuietAlsa);
  std::unique_ptr<CardMixer> self(new CardMixer());
  if (snd_mixer_open(&self->mixer_, 0) < 0) {
    why = "the ALSA mixer cannot be made";
    return nullptr;
  }
  // A card's name ("PCH") is tried as "hw:PCH" when it names no control itself.
  std::vector<std::string> names;
  // An empty card tries "default" alone, "PCH" tries "PCH" and then "hw:PCH", and a name with a
  // colon is tried as given. A failure message quotes the first name with the last error.
  names.push_back(card.empty() ? "default" : card);
  if (!card.empty() && card.find(':') == std::string::npos) names.push_back("hw:" + card);
  int attached = -1;
  for (const std::string& name : names) {
    attached = snd_mixer_attach(self->mixer_, name.c_str());  // with no card this fails, and only this
    if (attached == 0) {
      self->name_ = name;
      break;
    }
  }
  if (attached < 0) {
    why = "no ALSA mixer \"" + names.front() + "\": " + snd_strerror(attached);
    return nullptr;
  }
  // The simple element class has to be registered before the load, which builds the elements that
  // FindElement looks up.
  if (snd_mixer_selem_register(self->mixer_, nullptr, nullptr) < 0 || snd_mixer_load(self->mixer_) < 0) {
    why = "the ALSA mixer \"" + self->name_ + "\" cannot be read";
    return nullptr;
  }
  if (!Describe(FindElement(self->mixer_, "Master"), self->master_)) {
    why = "the ALSA mixer \"" + self->name_ + "\" has no Master element";
    return nullptr;
  }
  const bool line = Describe(FindElement(self->mixer_, "Line"), self->line_);
  const bool mic = Describe(FindElement(self->mixer_, "Mic"), self->mic_);
  const bool capture = Describe(FindElement(self->mixer_, "Capture"), self->capture_);
  // Indexed by SystemChannel: master, line, mic. Capture stands in for a missing Line or Mic; if
  // both are missing, the two channels share one Element and setting one moves the other.
  self->channels_ = {&self->master_, line ? &self->line_ : (capture ? &self->capture_ : nullptr),
                     mic ? &self->mic_ : (capture ? &self->capture_ : nullptr)};
  std::string missing;
  if (self->channels_[1] == nullptr) missing += "Line";
  if (self->channels_[2] == nullptr) missing += std::string(missing.empty() ? "" : ", ") + "Mic";

  // The capture source: an enumeration of the capture side with a Line and a Mic item.
  for (snd_mixer_elem_t* e = snd_mixer_first_elem(self->mixer_); e != nullptr; e = snd_mixer_elem_next(e)) {
    if (!snd_mixer_selem_is_enumerated(e)) continue;
    const std::string name = Lower(snd_mixer_selem_get_name(e));
    // An enumeration not flagged as capture is still accepted when its name contains "source".
    if (!snd_mixer_selem_is_enum_capture(e) && name.find("source") == std::string::npos) continue;
    const int items = snd_mixer_selem_get_enum_items(e);
    bool haveLine = false, haveMic = false;
    for (int i = 0; i < items; ++i) {
      char text[64] = {};
      if (snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof text, text) < 0) continue;
      const std::string item = Lower(text);
      // The first matching item wins: with "Front Mic", "Rear Mic", "Line", micItem_ becomes 0 and
      // lineItem_ 2. An element lacking either is passed over, and its indexes are overwritten by
      // the one that has both.
      if (!haveLine && item.find("line") != std::string::npos) {
        self->lineItem_ = static_cast<unsigned>(i);
        haveLine = true;
      }
      if (!haveMic && item.find("mic") != std::string::npos) {
        self->micItem_ = static_cast<unsigned>(i);
        haveMic = true;
      }
    }
    if (haveLine && haveMic) {
      self->source_ = e;
      break;
    }
  }
  if (self->source_ == nullptr) {
    // ALSA's simple mixer turns a "Capture Source" enumeration into a capture
    // switch on each element its items name, one of the group on at a time.
    snd_mixer_elem_t* line = FindElement(self->mixer_, "Line");
    snd_mixer_elem_t* mic = FindElement(self->mixer_, "Mic");
    // Both switches must be exclusive and in the same group, because SetInput turns one on and
    // relies on the card to turn the other off.
    if (line != nullptr && mic != nullptr && snd_mixer_selem_has_capture_switch_exclusive(line) &&
        snd_mixer_selem_has_capture_switch_exclusive(mic) &&
        snd_mixer_selem_get_capture_group(line) == snd_mixer_selem_get_capture_group(mic)) {
      self->lineSwitch_ = line;
      self->micSwitch_ = mic;
    }
  }
  if (!self->HasInputChoice()) missing += std::string(missing.empty() ? "" : ", ") + "capture source";
  if (!missing.empty()) self->missing_ = "the ALSA mixer \"" + self->name_ + "\" has no " + missing + " element";

  // No lock is needed yet, as the thread that shares this state starts below. The levels are
  // filled first so that Watch has something to compare with.
  for (Element* e : {&self->master_, &self->line_, &self->mic_, &self->capture_}) {
    if (e->elem != nullptr) self->ReadLocked(*e);
  }
  self->quit_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  self->watch_ = std::thread([raw = self.get()] { raw->Watch(); });
  return self;
}

CardMixer::~CardMixer() {
  if (watch_.joinable()) {
    const std::uint64_t one = 1;
    if (write(quit_, &one, sizeof one) != sizeof one) {
      // An eventfd that cannot be written is beyond repair; the thread is left to the process's end.
      watch_.detach();
    } else {
      // The join comes before the closes below, since Watch uses quit_ and mixer_ until it
      // returns.
      watch_.join();
    }
  }
  if (quit_ >= 0) close(quit_);
  if (mixer_ != nullptr) snd_mixer_close(mixer_);
}

// --- the event thread --------------------------------------------------------------

void CardMixer::Watch() {
  std::vector<pollfd> fds;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // The descriptors are fetched anew on each pass. Slot 0 is kept for quit_, so the mixer's
      // own start at slot 1.
      const int count = snd_mixer_poll_descriptors_count(mixer_);
      fds.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, pollfd{});
      if (count > 0) snd_mixer_poll_descriptors(mixer_, fds.data() + 1, static_cast<unsigned>(count));
    }
    fds[0] = {quit_, POLLIN, 0};
    // Waits without the lock; otherwise Get and Set would block until the card had an event.
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      unsigned short revents = 0;
      snd_mixer_poll_descriptors_revents(mixer_, fds.data() + 1, static_cast<unsigned>(fds.size() - 1), &revents);
      if (revents & (POLLERR | POLLNVAL)) return;  // the card went away
      if (revents == 0) continue;
      // Taken before the events are handled, to have the old input for the comparison below.
      const SystemInput input = InputLocked();
      snd_mixer_handle_events(mixer_);
      for (Element* e : {&master_, &line_, &mic_, &capture_}) {
        if (e->elem == nullptr) continue;
        const SystemLevels before = e->levels;
        ReadLocked(*e);
        changed = changed || !(before == e->levels);
      }
      // The card tells the program's own settings back too; those are no news.
      changed = changed || InputLocked() != input;
    }
    // Called once the lock is released, so a listener can call Get or Input, which take mutex_
    // themselves.
    if (changed) NotifyChanged();
  }
}

// --- what the program reads and sets --------------------------------------------------

void CardMixer::ReadLocked(Element& e) {
  // A failed read leaves the lowest raw value, which becomes level 0. A mono element reports its
  // left value on both sides.
  std::array<long, 2> raw{e.rawMin, e.rawMin};
  ReadRaw(e.elem, e.playback, SND_MIXER_SCHN_FRONT_LEFT, &raw[0]);
  raw[1] = raw[0];
  if (e.stereo) ReadRaw(e.elem, e.playback, SND_MIXER_SCHN_FRONT_RIGHT, &raw[1]);
  // While the card still holds the raw pair last written, the levels stay as the program set them:
  // 32768 remains 32768 rather than 33144. A different pair is converted and the remembered one
  // dropped.
  if (raw != e.written) {
    e.levels.left = LevelOfRaw(e, raw[0]);
    e.levels.right = LevelOfRaw(e, raw[1]);
    e.written = {-1, -1};
  }
  // No switch, or one that cannot be read, counts as not muted.
  int on = 1;
  if (e.hasSwitch) ReadSwitch(e.elem, e.playback, SND_MIXER_SCHN_FRONT_LEFT, &on);
  e.levels.muted = on == 0;
}

void CardMixer::WriteLocked(Element& e, const SystemLevels& levels) {
  const std::array<long, 2> raw{RawOfLevel(e, levels.left), RawOfLevel(e, e.stereo ? levels.right : levels.left)};
  if (e.stereo) {
    WriteRaw(e.elem, e.playback, SND_MIXER_SCHN_FRONT_LEFT, raw[0]);
    WriteRaw(e.elem, e.playback, SND_MIXER_SCHN_FRONT_RIGHT, raw[1]);
  } else {
    // A mono element takes one level for all its channels.
    if (e.playback) {
      snd_mixer_selem_set_playback_volume_all(e.elem, raw[0]);
    } else {
      snd_mixer_selem_set_capture_volume_all(e.elem, raw[0]);
    }
  }
  // For a mono element both entries are the same, matching the pair ReadLocked builds, so the echo
  // of this write is recognised.
  e.written = raw;
  e.levels = levels;
  if (!e.stereo) e.levels.right = levels.left;
  if (e.hasSwitch) {
    // The switch means sound on, the opposite of muted.
    WriteSwitch(e.elem, e.playback, levels.muted ? 0 : 1);
  } else {
    e.levels.muted = false;  // a card without a switch cannot mute it
  }
}

bool CardMixer::Has(SystemChannel channel) const { return channels_[static_cast<std::size_t>(channel)] != nullptr; }

// Answers from the cached levels without asking the card; a channel the card lacks gives default
// levels.
SystemLevels CardMixer::Get(SystemChannel channel) const {
  std::lock_guard lock(mutex_);
  const Element* e = channels_[static_cast<std::size_t>(channel)];
  return e != nullptr ? e->levels : SystemLevels{};
}

void CardMixer::Set(SystemChannel channel, const SystemLevels& levels) {
  std::lock_guard lock(mutex_);
  Element* e = channels_[static_cast<std::size_t>(channel)];
  if (e != nullptr) WriteLocked(*e, levels);
}

SystemInput CardMixer::Input() const {
  std::lock_guard lock(mutex_);
  return InputLocked();
}

SystemInput CardMixer::InputLocked() const {
  // Open sets both switches together, so testing one is enough for using micSwitch_ below.
  if (lineSwitch_ != nullptr) {
    int on = 0;
    if (snd_mixer_selem_get_capture_switch(lineSwitch_, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0 && on) {
      return SystemInput::Line;
    }
    on = 0;
    if (snd_mixer_selem_get_capture_switch(micSwitch_, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0 && on) {
      return SystemInput::Mic;
    }
    return SystemInput::Unknown;
  }
  if (source_ == nullptr) return SystemInput::Unknown;
  unsigned item = 0;
  if (snd_mixer_selem_get_enum_item(source_, SND_MIXER_SCHN_FRONT_LEFT, &item) < 0) return SystemInput::Unknown;
  if (item == lineItem_) return SystemInput::Line;
  if (item == micItem_) return SystemInput::Mic;
  return SystemInput::Unknown;
}

void CardMixer::SetInput(SystemInput input) {
  std::lock_guard lock(mutex_);
  if (input == SystemInput::Unknown) return;
  if (lineSwitch_ != nullptr) {
    snd_mixer_selem_set_capture_switch_all(input == SystemInput::Line ? lineSwitch_ : micSwitch_, 1);
    return;
  }
  if (source_ == nullptr) return;
  const unsigned item = input == SystemInput::Line ? lineItem_ : micItem_;
  // Channel 0, front left, is written even if the element does not report it as a capture channel:
  // Open may have accepted the element by name, and InputLocked reads the choice from that
  // channel.
  for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
    const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
    if (snd_mixer_selem_has_capture_channel(source_, channel) || c == 0) {
      snd_mixer_selem_set_enum_item(source_, channel, item);
    }
  }
}
