// SPDX-License-Identifier: GPL-3.0-or-later
// A sound card's mixer for tests, as ALSA's control interface shows one: an
// external control module ALSA loads, named in a configuration file of the
// test's. Its values live in a small state file, so every process that opens
// it (the program, `amixer -D <name>` in a test) sees the same card; a change
// by one reaches the others as the card's events, as a driver's would: each
// process watches the file with inotify, and reports what differs from what
// it saw last through the control's poll descriptor and its events. The
// writer is told of its own change too, as a kernel's subscribers are.
//
// The controls are those of a common codec's mixer:
//   Master Playback Volume   stereo 0..127, -95.25 dB in steps of 0.75 dB, lowest is mute
//   Master Playback Switch   stereo
//   Line Playback Volume     stereo 0..31, -34.5 dB in steps of 1.5 dB (23 is 0 dB)
//   Line Playback Switch
//   Mic Playback Volume      mono 0..31, as Line
//   Mic Playback Switch
//   Capture Volume           stereo 0..15, 0 dB in steps of 1.5 dB
//   Capture Switch
//   Capture Source           stereo enumeration "Mic", "CD", "Line"
//
//   ctl_type.jovmixer { lib "<path of this module>" }
//   ctl.card { type jovmixer state "<path>" without [ "Line" "Capture" ] source "Input Source" }
//
// `without` leaves out the volume and switch of the groups named ("Master",
// "Line", "Mic", "Capture") or the enumeration ("Capture Source"); `source`
// names the enumeration otherwise (ALSA's simple mixer shows a "Capture
// Source" as capture switches of the elements its items name, any other as
// an enumerated element of its own); `db false` leaves out the dB scales, as
// some cards' drivers do.
//
// File: one line per control, "<name>=<value>[,<value>]"; a missing file or
// line gives the defaults below. Writes replace the file (temporary file,
// rename) under an flock of "<path>.lock", after taking in what others wrote.
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ControlEntry {
  const char* name;
  const char* group;  // what `without` names
  snd_ctl_elem_type_t type;
  unsigned count;
  long minimum, maximum;
  int dbMin, dbStep;  // hundredths of a dB; dbStep 0: no dB scale
  bool lowestIsMute;
  std::array<long, 2> initial;
};

const char* const kSourceItems[] = {"Mic", "CD", "Line"};

// clang-format off
const ControlEntry kControls[] = {
  {"Master Playback Volume", "Master", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 127, -9525, 75, true, {100, 100}},
  {"Master Playback Switch", "Master", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 0, 0, false, {1, 1}},
  {"Line Playback Volume", "Line", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 31, -3450, 150, false, {23, 23}},
  {"Line Playback Switch", "Line", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 0, 1, 0, 0, false, {1, 0}},
  {"Mic Playback Volume", "Mic", SND_CTL_ELEM_TYPE_INTEGER, 1, 0, 31, -3450, 150, false, {23, 0}},
  {"Mic Playback Switch", "Mic", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 0, 1, 0, 0, false, {1, 0}},
  {"Capture Volume", "Capture", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 15, 0, 150, false, {0, 0}},
  {"Capture Switch", "Capture", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 0, 1, 0, 0, false, {1, 0}},
  {"Capture Source", "Capture Source", SND_CTL_ELEM_TYPE_ENUMERATED, 2, 0, 2, 0, 0, false, {0, 0}},
};
// clang-format on

using Values = std::vector<std::array<long, 2>>;  // per entry of the card's controls

struct TestCard {
  snd_ctl_ext_t ext{};
  std::string state;
  std::string stateName;                 // the file's name in its folder, as inotify tells it
  std::vector<const ControlEntry*> has;  // the card's controls, in numid order
  std::vector<std::string> names;        // theirs
  bool db = true;                        // whether the volumes tell their dB scales
  Values values;                         // as this process saw them last
  std::deque<unsigned> pending;          // controls changed since the poller last read, by index in has
  int watch = -1;                        // the inotify descriptor, the control's poll descriptor
};

TestCard* Of(snd_ctl_ext_t* ext) { return static_cast<TestCard*>(ext->private_data); }

long Clamp(const ControlEntry& c, long v) { return v < c.minimum ? c.minimum : (v > c.maximum ? c.maximum : v); }

Values Defaults(const TestCard& card) {
  Values v;
  for (const ControlEntry* c : card.has) v.push_back(c->initial);
  return v;
}

Values ReadState(const TestCard& card) {
  Values v = Defaults(card);
  std::ifstream in(card.state);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    for (std::size_t i = 0; i < card.has.size(); ++i) {
      if (name != card.names[i]) continue;
      std::istringstream values(line.substr(eq + 1));
      std::string field;
      for (unsigned k = 0; k < card.has[i]->count && std::getline(values, field, ','); ++k) {
        v[i][k] = Clamp(*card.has[i], std::strtol(field.c_str(), nullptr, 10));
      }
    }
  }
  return v;
}

bool WriteState(const TestCard& card, const Values& v) {
  const std::string temporary = card.state + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (std::size_t i = 0; i < card.has.size(); ++i) {
      out << card.names[i] << '=' << v[i][0];
      if (card.has[i]->count == 2) out << ',' << v[i][1];
      out << '\n';
    }
    out.flush();
    if (!out.good()) return false;
  }
  return std::rename(temporary.c_str(), card.state.c_str()) == 0;
}

// Takes in what the file holds now; what differs from what this process saw
// is an event for its poller.
void TakeIn(TestCard& card, const Values& now) {
  for (unsigned i = 0; i < card.has.size(); ++i) {
    if (now[i] == card.values[i]) continue;
    bool queued = false;
    for (unsigned q : card.pending) queued = queued || q == i;
    if (card.ext.subscribed && !queued) card.pending.push_back(i);
  }
  card.values = now;
}

class StateLock {
 public:
  explicit StateLock(const TestCard& card)
      : fd_(open((card.state + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~StateLock() {
    if (fd_ >= 0) close(fd_);
  }
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

 private:
  int fd_;
};

// ---- the callbacks ----------------------------------------------------------

void Close(snd_ctl_ext_t* ext) {
  TestCard* card = Of(ext);
  if (card->watch >= 0) close(card->watch);
  delete card;
}

int ElemCount(snd_ctl_ext_t* ext) { return static_cast<int>(Of(ext)->has.size()); }

int ElemList(snd_ctl_ext_t* ext, unsigned offset, snd_ctl_elem_id_t* id) {
  TestCard* card = Of(ext);
  if (offset >= card->has.size()) return -EINVAL;
  snd_ctl_elem_id_set_numid(id, offset + 1);
  snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
  snd_ctl_elem_id_set_name(id, card->names[offset].c_str());
  return 0;
}

snd_ctl_ext_key_t FindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
  TestCard* card = Of(ext);
  const unsigned numid = snd_ctl_elem_id_get_numid(id);
  if (numid > 0) return numid <= card->has.size() ? numid - 1 : SND_CTL_EXT_KEY_NOT_FOUND;
  if (snd_ctl_elem_id_get_interface(id) != SND_CTL_ELEM_IFACE_MIXER || snd_ctl_elem_id_get_index(id) != 0) {
    return SND_CTL_EXT_KEY_NOT_FOUND;
  }
  for (std::size_t i = 0; i < card->has.size(); ++i) {
    if (card->names[i] == snd_ctl_elem_id_get_name(id)) return i;
  }
  return SND_CTL_EXT_KEY_NOT_FOUND;
}

int GetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned* access, unsigned* count) {
  const ControlEntry& c = *Of(ext)->has.at(key);
  *type = c.type;
  *access = SND_CTL_EXT_ACCESS_READWRITE;
  if (c.dbStep != 0 && Of(ext)->db) *access |= SND_CTL_EXT_ACCESS_TLV_READ | SND_CTL_EXT_ACCESS_TLV_CALLBACK;
  *count = c.count;
  return 0;
}

int GetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* minimum, long* maximum, long* step) {
  const ControlEntry& c = *Of(ext)->has.at(key);
  *minimum = c.minimum;
  *maximum = c.maximum;
  *step = 1;
  return 0;
}

int GetEnumeratedInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t, unsigned* items) {
  *items = std::size(kSourceItems);
  return 0;
}

int GetEnumeratedName(snd_ctl_ext_t*, snd_ctl_ext_key_t, unsigned item, char* name, size_t size) {
  if (item >= std::size(kSourceItems)) return -EINVAL;
  std::snprintf(name, size, "%s", kSourceItems[item]);
  return 0;
}

int ReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
  TestCard* card = Of(ext);
  for (unsigned k = 0; k < card->has.at(key)->count; ++k) value[k] = card->values[key][k];
  return 0;
}

int ReadEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items) {
  TestCard* card = Of(ext);
  for (unsigned k = 0; k < card->has.at(key)->count; ++k) items[k] = static_cast<unsigned>(card->values[key][k]);
  return 0;
}

// Returns 1 when the value changed, 0 when it was so already.
int Write(TestCard* card, snd_ctl_ext_key_t key, const std::array<long, 2>& value) {
  const ControlEntry& c = *card->has.at(key);
  for (unsigned k = 0; k < c.count; ++k) {
    if (value[k] < c.minimum || value[k] > c.maximum) return -EINVAL;
  }
  StateLock lock(*card);
  TakeIn(*card, ReadState(*card));
  Values next = card->values;
  for (unsigned k = 0; k < c.count; ++k) next[key][k] = value[k];
  if (next == card->values) return 0;
  if (!WriteState(*card, next)) return -EIO;
  TakeIn(*card, next);
  return 1;
}

int WriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
  return Write(Of(ext), key, {value[0], Of(ext)->has.at(key)->count == 2 ? value[1] : 0});
}

int WriteEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items) {
  return Write(Of(ext), key, {static_cast<long>(items[0]), Of(ext)->has.at(key)->count == 2 ? long{items[1]} : 0});
}

void SubscribeEvents(snd_ctl_ext_t* ext, int subscribe) {
  if (subscribe == 0) Of(ext)->pending.clear();
}

int ReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned* mask) {
  TestCard* card = Of(ext);
  if (card->pending.empty()) {
    // What inotify tells of the folder: the file replaced or written.
    alignas(inotify_event) char buffer[4096];
    bool touched = false;
    for (;;) {
      const ssize_t n = read(card->watch, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && card->stateName == e->name) touched = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    if (touched) TakeIn(*card, ReadState(*card));
  }
  if (card->pending.empty()) return -EAGAIN;
  const unsigned index = card->pending.front();
  card->pending.pop_front();
  snd_ctl_elem_id_clear(id);
  ElemList(ext, index, id);
  *mask = SND_CTL_EVENT_MASK_VALUE;
  return 1;
}

int ReadTlv(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int op, unsigned, unsigned* tlv, unsigned size) {
  const ControlEntry& c = *Of(ext)->has.at(key);
  if (op != 0) return -ENXIO;
  if (size < 4 * sizeof(unsigned)) return -ENOMEM;
  tlv[0] = SND_CTL_TLVT_DB_SCALE;
  tlv[1] = 2 * sizeof(unsigned);
  tlv[2] = static_cast<unsigned>(c.dbMin);
  tlv[3] = static_cast<unsigned>(c.dbStep) | (c.lowestIsMute ? 0x10000u : 0u);
  return 0;
}

const snd_ctl_ext_callback_t kCallbacks = [] {
  snd_ctl_ext_callback_t c{};
  c.close = Close;
  c.elem_count = ElemCount;
  c.elem_list = ElemList;
  c.find_elem = FindElem;
  c.get_attribute = GetAttribute;
  c.get_integer_info = GetIntegerInfo;
  c.get_enumerated_info = GetEnumeratedInfo;
  c.get_enumerated_name = GetEnumeratedName;
  c.read_integer = ReadInteger;
  c.read_enumerated = ReadEnumerated;
  c.write_integer = WriteInteger;
  c.write_enumerated = WriteEnumerated;
  c.subscribe_events = SubscribeEvents;
  c.read_event = ReadEvent;
  return c;
}();

}  // namespace

extern "C" {

SND_CTL_PLUGIN_DEFINE_FUNC(jovmixer) {
  (void)root;
  std::string state;
  std::string source = "Capture Source";
  bool db = true;
  std::vector<std::string> without;
  snd_config_iterator_t i, next;
  snd_config_for_each(i, next, conf) {
    snd_config_t* n = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(n, &id) < 0) continue;
    if (std::strcmp(id, "comment") == 0 || std::strcmp(id, "type") == 0 || std::strcmp(id, "hint") == 0) continue;
    if (std::strcmp(id, "state") == 0) {
      const char* value = nullptr;
      if (snd_config_get_string(n, &value) < 0) return -EINVAL;
      state = value;
      continue;
    }
    if (std::strcmp(id, "source") == 0) {
      const char* value = nullptr;
      if (snd_config_get_string(n, &value) < 0) return -EINVAL;
      source = value;
      continue;
    }
    if (std::strcmp(id, "db") == 0) {
      const int value = snd_config_get_bool(n);
      if (value < 0) return -EINVAL;
      db = value != 0;
      continue;
    }
    if (std::strcmp(id, "without") == 0) {
      snd_config_iterator_t j, nextJ;
      snd_config_for_each(j, nextJ, n) {
        const char* group = nullptr;
        if (snd_config_get_string(snd_config_iterator_entry(j), &group) < 0) return -EINVAL;
        without.emplace_back(group);
      }
      continue;
    }
    SNDERR("jovmixer: unknown field %s", id);
    return -EINVAL;
  }
  if (state.empty()) return -EINVAL;

  auto* card = new TestCard;
  card->state = state;
  card->db = db;
  const auto slash = state.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : state.substr(0, slash);
  card->stateName = slash == std::string::npos ? state : state.substr(slash + 1);
  for (const ControlEntry& c : kControls) {
    bool left = false;
    for (const std::string& group : without) left = left || group == c.group;
    if (left) continue;
    card->has.push_back(&c);
    card->names.emplace_back(c.type == SND_CTL_ELEM_TYPE_ENUMERATED ? source : c.name);
  }
  card->watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (card->watch < 0 || inotify_add_watch(card->watch, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    Close(&card->ext);
    return -errno;
  }
  {
    StateLock lock(*card);
    card->values = ReadState(*card);
    if (access(state.c_str(), F_OK) != 0) WriteState(*card, card->values);
  }
  card->ext.version = SND_CTL_EXT_VERSION;
  card->ext.card_idx = 0;
  std::snprintf(card->ext.id, sizeof card->ext.id, "%s", "JovTest");
  std::snprintf(card->ext.driver, sizeof card->ext.driver, "%s", "jovmixer");
  std::snprintf(card->ext.name, sizeof card->ext.name, "%s", "JOV300 test card");
  std::snprintf(card->ext.longname, sizeof card->ext.longname, "%s", "JOV300 test card with a codec's mixer");
  std::snprintf(card->ext.mixername, sizeof card->ext.mixername, "%s", "JOV300 test codec");
  card->ext.poll_fd = card->watch;
  card->ext.callback = &kCallbacks;
  card->ext.private_data = card;
  card->ext.tlv.c = ReadTlv;
  const int e = snd_ctl_ext_create(&card->ext, name, mode);
  if (e < 0) {
    Close(&card->ext);
    return e;
  }
  *handlep = card->ext.handle;
  return 0;
}

SND_CTL_PLUGIN_SYMBOL(jovmixer)
}
