// SPDX-License-Identifier: GPL-3.0-or-later
// TAPE II's recorder. Sections: the Attribute dialog; a new recording; the
// record button; saving and the question before unsaved sound is dropped.
#include "wave/recording.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mixer/mixer_device.h"
#include "platform/core/config_dir.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_batch.h"
#include "platform/window/close_signals.h"
#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "rack/media_helpers.h"
#include "rack/media_open.h"
#include "rack/rack_state.h"
#include "rack/settings.h"
#include "wave/deck_display.h"
#include "wave/deck_mci.h"
#include "wave/full_duplex.h"
#include "wave/wave_commands.h"

namespace {

constexpr unsigned kAttributeDialog = 213;
// In samples per second, while the field is typed in thousands: "22.05" is parsed to 22050.
constexpr int kLowestRate = 11000;
constexpr int kHighestRate = 44100;
constexpr char kUntitled[] = "UNTITLED.WAV";
// Record sources in the mixer's order: the capture device feeds LINE and MIC.
constexpr unsigned kLineSource = 0;
constexpr unsigned kMicSource = 3;

// --- the Attribute dialog -----------------------------------------------------

// A stored choice that is none of its group's buttons counts as the default.
unsigned ValidChoice(unsigned value, unsigned first, unsigned last, unsigned fallback) {
  return value >= first && value <= last ? value : fallback;
}

bool IsRecordableRate(int rate) { return rate >= kLowestRate && rate <= kHighestRate; }

void ReadAttributeChoice() {
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  Wave.rateChoice =
      ValidChoice(GetPrivateProfileInt("Rack", "SampRate", kRate44100, settings), kRate11025, kRateTyped, kRate44100);
  Wave.channelChoice =
      ValidChoice(GetPrivateProfileInt("Rack", "Channels", kStereo, settings), kMono, kStereo, kStereo);
  Wave.sizeChoice = ValidChoice(GetPrivateProfileInt("Rack", "SampSize", kSize16, settings), kSize8, kSize16, kSize16);
  const auto typed = static_cast<int>(GetPrivateProfileInt("Rack", "UserRate", 0, settings));
  Wave.UserRate = IsRecordableRate(typed) ? typed : 0;
}

// The choices, and beside them the typed rate it stands for, so the dialog
// shows that rate again when it opens.
void WriteAttributeChoice() {
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  ProfileBatch choice(settings);
  choice.WriteString("Rack", "SampRate", std::to_string(Wave.rateChoice).c_str());
  choice.WriteString("Rack", "SampSize", std::to_string(Wave.sizeChoice).c_str());
  choice.WriteString("Rack", "Channels", std::to_string(Wave.channelChoice).c_str());
  if (Wave.rateChoice == kRateTyped) {
    choice.WriteString("Rack", "UserRate", std::to_string(Wave.UserRate).c_str());
  }
  choice.Commit();
}

// Over the main window, its middle on the main window's middle.
void CentreOnMainWindow(WindowHandle dialog) {
  Rect main;
  Rect own;
  GetWindowRect(Rack.mainWindow, &main);
  GetWindowRect(dialog, &own);
  // A main window from 100 to 700 and a dialog 200 wide give 100 + (600 - 200) / 2 = 300.
  const int x = main.left + ((main.right - main.left) - (own.right - own.left)) / 2;
  const int y = main.top + ((main.bottom - main.top) - (own.bottom - own.top)) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The typed rate when "User Define:" is chosen; false, after the message,
// when it is no rate the device records at.
bool AcceptTypedRate(WindowHandle dialog) {
  if (Wave.rateChoice != kRateTyped) {
    return true;
  }
  char text[16] = "";
  GetDlgItemText(dialog, kRateField, text, sizeof text);
  Wave.UserRate = ParseUserRate(text);
  if (IsRecordableRate(Wave.UserRate)) {
    return true;
  }
  MessageBox(dialog, kInvalidRateMessage, "ERROR", MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, kRateField));
  return false;
}

void NewRecording();

std::intptr_t AttributeDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  switch (message) {
    case WM_INITDIALOG:
      ReadAttributeChoice();
      CentreOnMainWindow(dialog);
      CheckRadioButton(dialog, kRate11025, kRateTyped, Wave.rateChoice);
      CheckRadioButton(dialog, kSize8, kSize16, Wave.sizeChoice);
      CheckRadioButton(dialog, kMono, kStereo, Wave.channelChoice);
      if (Wave.UserRate != 0) {
        SetDlgItemText(dialog, kRateField, UserRateText(Wave.UserRate).c_str());
      }
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    case WM_COMMAND:
      break;
    default:
      return 0;
  }
  const unsigned id = LowWord(wParam);
  if (id >= kRate11025 && id <= kRateTyped) {
    Wave.rateChoice = id;
    CheckRadioButton(dialog, kRate11025, kRateTyped, id);
  } else if (id == kSize8 || id == kSize16) {
    Wave.sizeChoice = id;
    CheckRadioButton(dialog, kSize8, kSize16, id);
  } else if (id == kMono || id == kStereo) {
    Wave.channelChoice = id;
    CheckRadioButton(dialog, kMono, kStereo, id);
  } else if (id == IDOK) {
    if (!AcceptTypedRate(dialog)) {
      return 1;
    }
    // An unsaved recording the user keeps stays on the deck: no new one then.
    if (CloseWaveDeck(Wave.tape2)) {
      NewRecording();
      WriteAttributeChoice();
      if (FullDuplexRefusal() == kFullDuplexFormatMessage) {
        MessageBox(Rack.mainWindow, kFullDuplexFormatMessage, "Error", MB_ICONERROR);
      }
    }
    EndDialog(dialog, 0);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, 0);
  }
  return 1;
}

// --- a new recording ------------------------------------------------------------

void ApplyAttributes(WaveDeck& deck) {
  switch (Wave.rateChoice) {
    case kRate11025:
      deck.samplesPerSecond = 11025;
      break;
    case kRate22050:
      deck.samplesPerSecond = 22050;
      break;
    case kRateTyped:
      deck.samplesPerSecond = Wave.UserRate;
      break;
    default:
      deck.samplesPerSecond = 44100;
      break;
  }
  deck.bitsPerSample = Wave.sizeChoice == kSize8 ? 8 : 16;
  deck.channels = Wave.channelChoice == kMono ? 1 : 2;
}

// Needs the alias open, since the device id is looked up from it. Returns the MCI error, 0 for
// success. The time format is set in the same call, so positions and lengths are then counted in
// milliseconds.
unsigned SetRecordingFormat(const WaveDeck& deck) {
  MciWaveSetParms parms;
  parms.timeFormat = MCI_FORMAT_MILLISECONDS;
  parms.formatTag = WAVE_FORMAT_PCM;
  parms.channels = static_cast<unsigned>(deck.channels);
  parms.samplesPerSec = static_cast<unsigned>(deck.samplesPerSecond);
  // Must agree with blockAlign times the rate: 16-bit stereo at 44100 gives 2 * 44100 * 2 = 176400
  // bytes a second, in blocks of 2 * 16 / 8 = 4 bytes.
  parms.avgBytesPerSec = static_cast<unsigned>((deck.bitsPerSample / 8) * deck.samplesPerSecond * deck.channels);
  parms.blockAlign = static_cast<unsigned>((deck.channels * deck.bitsPerSample) / 8);
  parms.bitsPerSample = static_cast<unsigned>(deck.bitsPerSample);
  return mciSendCommand(mciGetDeviceID(deck.alias), MCI_SET,
                        MCI_SET_TIME_FORMAT | MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC |
                            MCI_WAVE_SET_AVGBYTESPERSEC | MCI_WAVE_SET_BLOCKALIGN | MCI_WAVE_SET_BITSPERSAMPLE,
                        &parms);
}

// A device that cannot make the element says why; the deck stays empty, so
// that nobody records into nothing.
void NewRecording() {
  WaveDeck& deck = Wave.tape2;
  // Comes before SetRecordingFormat, which takes its numbers from the deck.
  ApplyAttributes(deck);
  const std::string open = std::string("open new type waveaudio alias ") + deck.alias + " buffer 4";
  unsigned error = mciSendString(open.c_str(), nullptr, 0, nullptr);
  if (error == 0) {
    error = SetRecordingFormat(deck);
    if (error != 0) {
      // The element is open although its format was refused; closing it frees the alias for the
      // next open.
      SendDeckCommand(deck, "close");
    }
  }
  if (error != 0) {
    MciErrorBox(error);
    return;
  }
  // Set only after the device took the format, so a failure above leaves the path untouched. The
  // name has no folder, hence nameStart 0.
  deck.path = kUntitled;
  deck.nameStart = 0;
  QueryWaveFormat(deck);
  deck.state = Stopped;
  deck.modified = 0;
  deck.deviceId = mciGetDeviceID(deck.alias);
  deck.playsFromPlaylist = 0;
  DrawDeckInfo(deck);
  DrawDeckPosition(deck);
  SelectWaveDeck(deck);
  SendDeckCommand(deck, "cue", " input wait");
  // From here the deck waits to record. The flag and the blink timer start together, and
  // EndRecordStandby ends both.
  Wave.RecordStandby = 1;
  SetTimer(Rack.mainWindow, kLampBlinkTimerId, kLampBlinkPeriodMs, nullptr);
}

// --- the record button -------------------------------------------------------------

// LINE or MIC is among the sources while no capture device gives them sound:
// said once a run, so that nobody records an hour of silence unknowingly.
void TellOfSilentInput() {
  if (Wave.SilentInputTold == 1) {
    return;
  }
  std::int32_t sources[4] = {};
  ReadRecordSources(sources, 4);
  if (sources[kLineSource] == 0 && sources[kMicSource] == 0) {
    return;
  }
  char input[128] = "";
  const std::string query = std::string("info ") + Wave.tape2.alias + " input";
  // A failed query proves nothing and a named input may well bring sound, so the warning needs a
  // query that succeeds with an empty reply.
  if (mciSendString(query.c_str(), input, sizeof input, nullptr) != 0 || input[0] != '\0') {
    return;
  }
  // Set before the box opens, because the box handles messages while it waits and a second
  // recording could otherwise bring up another.
  Wave.SilentInputTold = 1;
  MessageBox(Rack.mainWindow, kSilentInputMessage, "Record", MB_ICONWARNING);
}

// The take has no recovery file (the data folder cannot be written): it is
// recorded all the same, and the user hears once a run what a crash would cost.
void TellOfUnguardedTake() {
  if (Wave.UnguardedTakeTold == 1) {
    return;
  }
  char file[1024] = "";
  const std::string query = std::string("info ") + Wave.tape2.alias + " recovery";
  if (mciSendString(query.c_str(), file, sizeof file, nullptr) != 0 || file[0] != '\0') {
    return;
  }
  Wave.UnguardedTakeTold = 1;
  char text[sizeof kUnguardedTakeMessage + 1024];
  std::snprintf(text, sizeof text, kUnguardedTakeMessage, DataDirectory().c_str());
  MessageBox(Rack.mainWindow, text, "Record", MB_ICONWARNING);
}

void StartRecording() {
  WaveDeck& deck = Wave.tape2;
  if (deck.state == Playing) {
    SendDeckCommand(deck, "stop");
    deck.state = Stopped;
  }
  // The notice tells of a recording the device had to stop (a full disk).
  const std::string record = std::string("record ") + deck.alias + " notify";
  if (const unsigned error = mciSendString(record.c_str(), nullptr, 0, Rack.mainWindow); error != 0) {
    MciErrorBox(error);
    return;
  }
  deck.modified = 1;
  Wave.RecordLit = 1;
  deck.state = Recording;
  DrawRecordButton();
  EndRecordStandby();
  TellOfUnguardedTake();
  TellOfSilentInput();
}

// --- saving --------------------------------------------------------------------------

bool SameFile(const std::string& a, const std::string& b) {
  // Equal texts need no look at the disk. Otherwise device and inode are compared, which also
  // finds one file under two spellings or through a link. A path that does not exist yet matches
  // no other.
  if (a == b) {
    return true;
  }
  struct stat one {};
  struct stat two {};
  return stat(a.c_str(), &one) == 0 && stat(b.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

// The save dialog with the deck's file name proposed; true with the chosen path.
bool ChooseSaveTarget(const WaveDeck& deck, bool inDeckFolder, std::string& path) {
  const std::string filter = MediaFileFilter(kWaveFileFilter);
  // The buffer carries the proposed name in and the chosen path out. At most 4095 characters are
  // copied into it, so the last zero stays.
  std::vector<char> file(4096, '\0');
  const std::string name = DeckFileNameText(deck);
  std::strncpy(file.data(), name.c_str(), file.size() - 1);
  // With the path "/music/take.wav" and nameStart 7 this is "/music/". An untitled recording has
  // nameStart 0, so the folder is empty and none is passed to the dialog.
  const std::string folder = inDeckFolder ? deck.path.substr(0, static_cast<std::size_t>(deck.nameStart)) : "";
  // Holds bare pointers into filter, file and folder, so these must live until the dialog returns.
  OpenFileName ofn;
  ofn.owner = Rack.mainWindow;
  ofn.filter = filter.c_str();
  ofn.filterIndex = 1;
  ofn.file = file.data();
  ofn.fileSize = static_cast<unsigned>(file.size());
  ofn.initialDirectory = folder.empty() ? nullptr : folder.c_str();
  ofn.defaultExtension = "wav";
  ofn.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
  if (!GetSaveFileName(&ofn)) {
    return false;
  }
  path = file.data();
  return !path.empty();
}

void SaveFailedBox(unsigned error) {
  char text[256];
  if (!mciGetErrorString(error, text, sizeof text)) {
    std::strcpy(text, "Unknow Error");
  }
  std::string message = std::string("The recording was not saved; it stays on TAPE II.\n\n") + text;
  char detail[1024];
  if (mciGetErrorDetail(detail, sizeof detail) > 0) {
    message += std::string("\n\n") + detail;
  }
  MessageBox(Rack.mainWindow, message.c_str(), "Save", MB_ICONWARNING);
}

// "save <alias> <path>"; true when the device wrote the file. A failure, or a
// name that would replace the file TAPE I plays, is told and saves nothing.
bool SaveDeckAs(WaveDeck& deck, const std::string& path) {
  // A recording is saved under a name that may be spelled differently from tape1's path, hence
  // SameFile and not a plain comparison. Saving tape1 itself is not held back.
  if (&deck != &Wave.tape1 && DeckHasFile(Wave.tape1) && SameFile(path, Wave.tape1.path)) {
    MessageBox(Rack.mainWindow, kSaveOverTape1Message, "Save", MB_ICONWARNING);
    return false;
  }
  // MCI splits a command string at blanks, so the path goes through MciQuote.
  const std::string save = std::string("save ") + deck.alias + " " + MciQuote(path);
  if (const unsigned error = mciSendString(save.c_str(), nullptr, 0, nullptr); error != 0) {
    SaveFailedBox(error);
    return false;
  }
  // What a running recording takes in after the save is not saved yet.
  if (deck.state != Recording) {
    deck.modified = 0;
  }
  return true;
}

}  // namespace

// Reads thousands with an optional decimal part, blanks allowed around it, and returns samples per
// second: "22.05" gives 22 * 1000 + 0 * 100 + 5 * 10 = 22050. Anything else gives 0.
int ParseUserRate(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') {
    ++i;
  }
  long long whole = 0;
  int digits = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + (text[i] - '0');
    // Stops long inputs early and keeps the result within an int: at most 1000000 * 1000 + 999.
    if (whole > 1000000) {
      return 0;
    }
  }
  int millis = 0;
  if (i < n && text[i] == '.') {
    ++i;
    // Runs 100, 10, 1 and then 0, so decimals after the third are accepted but add nothing:
    // "11.0259" gives 11025.
    int scale = 100;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      millis += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  while (i < n && text[i] == ' ') {
    ++i;
  }
  // "." has no digit, and "44k" leaves i short of the end; both are refused.
  if (digits == 0 || i != n) {
    return 0;
  }
  return static_cast<int>(whole * 1000 + millis);
}

std::string UserRateText(int rate) {
  std::string text = std::to_string(rate / 1000);
  if (int millis = rate % 1000; millis != 0) {
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, ".%03d", millis);
    text += decimals;
    while (text.back() == '0') {
      text.pop_back();
    }
  }
  return text;
}

LResult NewRecordingCommand(WindowHandle, unsigned, WParam, LParam) {
  DialogBoxParam(kAttributeDialog, Rack.mainWindow, AttributeDialogProc, 0);
  return 0;
}

LResult ToggleRecord(WindowHandle, unsigned, WParam, LParam) {
  WaveDeck& tape2 = Wave.tape2;
  const char* refusal = FullDuplexRefusal();
  // A format mismatch does not hold back the press that ends a running recording. Comparing
  // pointers is enough, as FullDuplexRefusal returns the message constants themselves.
  if (refusal == kFullDuplexCardMessage || (refusal == kFullDuplexFormatMessage && tape2.state != Recording)) {
    MessageBox(Rack.mainWindow, refusal, "Error", MB_ICONERROR);
    return 0;
  }
  if (!DeckHasFile(tape2)) {
    return 0;
  }
  if (tape2.state == Recording) {
    FinishRecording();
  } else {
    StartRecording();
  }
  return 0;
}

// Does nothing unless tape2 is recording, so callers need not check first. The deck's modified
// mark stays set: the take is finished here, not saved.
void FinishRecording() {
  WaveDeck& deck = Wave.tape2;
  if (deck.state != Recording) {
    return;
  }
  SendDeckCommand(deck, "stop");
  SendDeckCommand(deck, "seek", " to start");
  // The recording has changed the length, so it is read again before the information and the
  // position are drawn.
  QueryWaveFormat(deck);
  DrawDeckInfo(deck);
  deck.state = Stopped;
  DrawDeckPosition(deck);
  Wave.RecordLit = 0;
  DrawRecordButton();
}

// True means the caller may drop the deck's sound: the user answered No, or the save succeeded.
// Cancel, a dismissed save dialog and a failed save all give false. A running recording is ended
// first, so the question concerns a finished take, and it stays ended whatever the answer.
bool PromptSaveRecording(WaveDeck& deck) {
  FinishRecording();
  const std::string name = DeckFileNameText(deck);
  // The question's size already counts its closing zero, so adding the name's length leaves room
  // for the whole text.
  std::vector<char> text(sizeof kModifiedQuestion + name.size());
  std::snprintf(text.data(), text.size(), kModifiedQuestion, name.c_str());
  const int answer = MessageBox(Rack.mainWindow, text.data(), "Verify", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDNO) {
    return true;
  }
  if (answer != IDYES) {
    return false;
  }
  std::string path;
  return ChooseSaveTarget(deck, false, path) && SaveDeckAs(deck, path);
}

bool ReleaseWaveDecksForClose() {
  WaveDeck& deck = Wave.tape2;
  if (!DeckHasFile(deck) || deck.modified != 1) {
    return true;
  }
  // The session ends and nobody is there to answer: the take is ended and
  // stays unsaved in its recovery file, for the next start to recover.
  if (SessionEnding()) {
    FinishRecording();
    return true;
  }
  // A second close (a signal) while the question is up waits for its answer.
  static bool asking = false;
  if (asking) {
    return false;
  }
  asking = true;
  const bool release = PromptSaveRecording(deck);
  asking = false;
  if (!release) {
    return false;
  }
  // Saved, or given up by the user: the close asks no more.
  deck.modified = 0;
  return true;
}

// Unlike PromptSaveRecording, this does not stop a running recording. SaveDeckAs then leaves the
// modified mark set, so the deck is still offered for saving later.
LResult SaveRecording(WindowHandle, unsigned, WParam, LParam) {
  WaveDeck& deck = Wave.tape2;
  if (!DeckHasFile(deck)) {
    return 0;
  }
  std::string path;
  if (ChooseSaveTarget(deck, true, path) && SaveDeckAs(deck, path)) {
    // Reached only when the file was written; a cancelled dialog or a failed save leaves the
    // standby running.
    EndRecordStandby();
  }
  return 0;
}

// A notice that arrives when tape2 is no longer recording is ignored. Otherwise the deck is
// brought to rest before the box opens, and what was recorded stays on it, still marked as
// unsaved.
void WaveRecordingFailed() {
  if (Wave.tape2.state != Recording) {
    return;
  }
  FinishRecording();
  MessageBox(Rack.mainWindow, kRecordingStoppedMessage, "Record", MB_ICONWARNING);
}
