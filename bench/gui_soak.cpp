// SPDX-License-Identifier: GPL-3.0-or-later
// The rack's memory over a long session of use: the real window system
// (offscreen) and devices, with a WAV on each deck and a MIDI file loaded,
// driven round after round by what a user and the desktop do: key clicks,
// held searches on every unit, deck switches, panel switches, the media
// controls' requests and track descriptions, later starts handing files over,
// and the timer's ticks. Prints the resident size at the start and every
// tenth of the run, and the growth per thousand rounds over the second half
// (after warm-up). A flat soak grows by page noise only.
//   gui_soak [rounds] [round-ms]   (default 6000 rounds, as fast as they go)
// With round-ms, each round takes that long in real time, the 200 ms timer
// runs as in the program and the devices play meanwhile: a soak of minutes.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/desktop/media_controls.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/single_instance.h"
#include "platform/window/ui_driver.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/media_keys.h"
#include "shell/rack_controls.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "wave/wave_commands.h"
#include "wave/wave_deck.h"

namespace {

// Answers what comes up as a user passing through would: the default of a
// message, no choice in a menu or file dialog, Cancel in a dialog.
class SoakDriver final : public UiDriver {
 public:
  int OnMessageBox(WindowHandle, const char*, const char*, unsigned) override {
    ++boxes;
    return IDOK;
  }
  unsigned OnPopupMenu(MenuHandle, int, int, WindowHandle) override { return 0; }
  bool OnFileDialog(bool, OpenFileName*) override { return false; }
  void OnDialogShown(WindowHandle dialog) override { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); }
  int boxes = 0;
};

void Drain() {
  QCoreApplication::processEvents();
  Message message;
  while (PeekMessage(&message, PM_REMOVE) && message.message != WM_QUIT) {
    DispatchMessage(&message);
  }
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A 16-bit stereo WAV of a 440 Hz tone, seconds long.
std::string WriteTone(const std::string& path, double seconds) {
  const int rate = 44100;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  put32(36 + frames * 4);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(2);
  put32(rate);
  put32(rate * 4);
  put16(4);
  put16(16);
  out.write("data", 4);
  put32(frames * 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto s = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
    put16(static_cast<std::uint16_t>(s));
    put16(static_cast<std::uint16_t>(s));
  }
  return path;
}

// A format-0 MIDI file: a few notes on a piano.
std::string WriteSong(const std::string& path) {
  const unsigned char song[] = {'M', 'T', 'h', 'd',  0,  0,   0,    6,    0,    0,  0,    1,  1,    0xE0, 'M',  'T',
                                'r', 'k', 0,   0,    0,  20,  0,    0xC0, 0,    0,  0x90, 60, 100,  0x83, 0x60, 0x80,
                                60,  0,   0,   0x90, 64, 100, 0x83, 0x60, 0x80, 64, 0,    0,  0xFF, 0x2F, 0};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(song), sizeof song);
  return path;
}

void Command(unsigned id) {
  SendMessage(Rack.mainWindow, WM_COMMAND, id, 0);
  Drain();
}

void Held(unsigned id, int steps) {
  WindowProcedure step = HeldStep(id);
  for (int i = 0; i < steps && step != nullptr; ++i) step(Rack.mainWindow, WM_COMMAND, id, 0);
  Drain();
}

// A later start asks the running copy to show itself, on a thread of its own
// while this one answers, as two processes would.
void HandOver(const std::vector<std::string>& files) {
  std::atomic<bool> done{false};
  std::thread later([&] {
    HandOverToRunningInstance(files);
    done = true;
  });
  while (!done) Drain();
  later.join();
  Drain();
}

// The desktop's side of the media controls, on a connection of its own to
// the session bus (its messages go through the bus daemon as another
// program's would): the properties a panel reads, and the requests of media
// keys, one after another until told to stop.
struct MediaControlsClient {
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};
  std::atomic<long> calls{0};
  std::thread thread;

  void Start(const std::string& busName) {
    thread = std::thread([this, busName] {
      QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "gui-soak-client");
      const QString service = QString::fromStdString(busName);
      const auto call = [&](const char* interface, const char* method, const QVariantList& args) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, "/org/mpris/MediaPlayer2", interface, method);
        message.setArguments(args);
        bus.call(message, QDBus::Block, 5000);
        ++calls;
      };
      const char* player = "org.mpris.MediaPlayer2.Player";
      while (!stop) {
        call("org.freedesktop.DBus.Properties", "Get", {QString(player), QString("PlaybackStatus")});
        call("org.freedesktop.DBus.Properties", "Get", {QString(player), QString("Metadata")});
        call("org.freedesktop.DBus.Properties", "GetAll", {QString(player)});
        call(player, "PlayPause", {});
        call(player, "Next", {});
      }
      QDBusConnection::disconnectFromBus("gui-soak-client");
      finished = true;
    });
  }
  // Answers the client's last call while it ends.
  void Stop(void (*drain)()) {
    stop = true;
    if (!thread.joinable()) return;
    while (!finished) drain();
    thread.join();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 6000;
  const int roundMs = argc > 2 ? std::atoi(argv[2]) : 0;
  char pattern[] = "/tmp/jov300-soak-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", (directory + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (directory + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
  chmod(directory.c_str(), 0700);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SoakDriver driver;
  SetUiDriver(&driver);
  if (!StartRack()) {
    std::fprintf(stderr, "gui_soak: the rack did not start\n");
    return 1;
  }
  if (roundMs == 0) KillTimer(Rack.mainWindow, kRackTimerId);
  Drain();
  const std::string tone = WriteTone(directory + "/tone.wav", 20.0);
  const std::string song = WriteSong(directory + "/song.mid");
  OpenWaveDeckFile(Wave.tape1, tone);
  OpenWaveDeckFile(Wave.tape2, tone);
  HandOver({song});

  // As the program's main does after the start; on a session bus only.
  StartRackMediaControls();
  MediaControlsClient desktop;
  if (!MediaControlsBusName().empty()) desktop.Start(MediaControlsBusName());

  static const unsigned kClicks[] = {kWavePlay,     kWaveStop,        kMidiPlay,    kMidiStop,
                                     kCdPlay,       kCdStop,          kVolumeUp,    kVolumeDown,
                                     kNextChannel,  kPreviousChannel, kMidiDisplay, kTape1Display,
                                     kTape2Display, kCdRandom,        kCdRepeat,    kTape1AutoRepeat};
  static const unsigned kSearches[] = {kWaveForward, kWaveRewind, kMidiForward, kMidiRewind, kCdForward, kCdRewind};
  static const RackPlayer kPlayers[] = {RackPlayer::Wave, RackPlayer::Midi, RackPlayer::Cd};
  std::vector<double> samples;
  const double start = ResidentMiB();
  std::printf("round %6d: %.2f MiB\n", 0, start);
  for (int round = 1; round <= rounds; ++round) {
    for (unsigned id : kClicks) Command(id);
    for (unsigned id : kSearches) Held(id, 3);
    Command(round % 2 ? kTape2Label : kTape1Label);
    if (round % 50 == 0) {
      Command(kCdPanelSwitch);
      Command(kCdPanelSwitch);
    }
    for (RackPlayer player : kPlayers) {
      (void)DescribePlayer(player);
      Command(MediaKeyCommand(player, MediaRequest::PlayPause, false));
    }
    RefreshMediaControls();
    if (round % 10 == 0) HandOver(round % 20 == 0 ? std::vector<std::string>{tone} : std::vector<std::string>{});
    if (roundMs == 0) {
      RackTimerProc(Rack.mainWindow, WM_TIMER, kRackTimerId, 0);
      Drain();
    } else {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(roundMs);
      while (std::chrono::steady_clock::now() < end) {
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    if (round % (rounds / 10 > 0 ? rounds / 10 : 1) == 0) std::printf("round %6d: %.2f MiB\n", round, ResidentMiB());
    if (round > rounds / 2) samples.push_back(ResidentMiB());
  }
  // Least squares slope of the second half, per thousand rounds.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sx += static_cast<double>(i);
    sy += samples[i];
    sxx += static_cast<double>(i) * static_cast<double>(i);
    sxy += static_cast<double>(i) * samples[i];
  }
  const double n = static_cast<double>(samples.size());
  const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0.0;
  std::printf("growth over the second half: %.3f MiB per 1000 rounds (%.2f -> %.2f MiB); %d messages answered\n",
              slope * 1000.0, samples.empty() ? start : samples.front(), samples.empty() ? start : samples.back(),
              driver.boxes);
  desktop.Stop(Drain);
  std::printf("media controls: %ld calls over the session bus\n", desktop.calls.load());
  StopRackMediaControls();
  Wave.tape2.modified = 0;
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Drain();
  SetUiDriver(nullptr);
  std::filesystem::remove_all(directory);
  return 0;
}
