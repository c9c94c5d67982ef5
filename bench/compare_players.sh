#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the same files with jov300-mci and with the measuring sticks, side by
# side in one run, and prints CPU and wake-ups per second of each and their
# ratios:
#   - WAVs of 44.1, 22.05 and 48 kHz, a FLAC and a CD image (BIN/CUE, and the
#     same sound as a WAV for the other players) against GStreamer's playbin,
#     and against ffplay where it is installed;
#   - a MIDI file against FluidSynth's command-line player on the same
#     SoundFont, with its default period (64 frames) and with ours (2048, what
#     SDL asks the engine for at a time);
#   - the program's window at rest with nothing loaded (and a common skinned
#     player's at rest, where Audacious is installed);
#   - the WAV and the CD image on an ALSA card, the tests' card on the
#     monotonic clock (tests/media/alsa_clock_device.cpp, through ALSA's plug
#     layer): jov300-mci through its paced ALSA output, playbin through
#     alsasink with its default period (10 ms) and with ours (1/30 s), and mpv
#     where it is installed.
# Every player works in real time: jov300-mci and ffplay through SDL's disk
# driver (paced like a device) into a file; playbin converts to 44.1 kHz
# stereo float as we do and writes to a file in step with its clock;
# FluidSynth renders through its file driver, paced by its own timer.
#
# Only the steady state counts: each player is measured from JOV_BENCH_WARMUP
# seconds (3) after its start to a second before its end, so start-up, the
# SoundFont's loading and the end are left out. CPU is the scheduler's
# account of each thread's time (/proc/PID/task/*/schedstat, to the
# nanosecond: the tick counts of /proc/PID/stat are too coarse for a span of
# seconds), wake-ups the context switches of its threads
# (/proc/PID/task/*/status), both summed over the threads living at each end
# of the span (a player's threads live through its steady state). Each row is run JOV_BENCH_ROUNDS times
# (5) and shows the median with the least and the most. After every round
# the player's output is checked for the tone: a round that played silence
# fails the bench, and at rest the output must not grow.
#
#   bench/compare_players.sh [build-dir] [seconds]
#
# The measuring sticks are only that: the program never uses them. GStreamer
# and FluidSynth are installed here when missing (Debian: gstreamer1.0-tools,
# gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-alsa,
# fluidsynth); ffplay, mpv and Audacious are measured only where they are.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-20}"
[ "$seconds" -ge 8 ] || { echo "seconds: 8 or more (a warm-up and a steady span)" >&2; exit 1; }
mci="$build/tools/mci/jov300-mci"
[ -x "$mci" ] || { echo "no $mci: build first (scripts/build.sh)" >&2; exit 1; }

need=()
command -v gst-launch-1.0 >/dev/null || need+=(gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
{ command -v gst-inspect-1.0 >/dev/null && gst-inspect-1.0 flacenc >/dev/null 2>&1; } || need+=(gstreamer1.0-plugins-good)
{ command -v gst-inspect-1.0 >/dev/null && gst-inspect-1.0 alsasink >/dev/null 2>&1; } || need+=(gstreamer1.0-alsa)
command -v fluidsynth >/dev/null || need+=(fluidsynth)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
soundfont=/usr/share/sounds/sf2/default-GM.sf2
[ -e "$soundfont" ] || soundfont="$(ls /usr/share/sounds/sf2/*.sf2 | head -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/jov300"
python3 - "$work" "$seconds" <<'EOF'
import math, struct, sys, wave
work, seconds = sys.argv[1], int(sys.argv[2])

def tone(rate, frames):
    out = bytearray()
    for i in range(frames):
        v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
        out += struct.pack('<hh', v, -v)
    return bytes(out)

def wav(path, rate, data):
    w = wave.open(path, 'wb'); w.setnchannels(2); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes(data); w.close()

wav(f'{work}/cd.wav', 44100, tone(44100, 44100 * seconds))
wav(f'{work}/half.wav', 22050, tone(22050, 22050 * seconds))
wav(f"{work}/r48.wav", 48000, tone(48000, 48000 * seconds))
# The CD image: whole sectors of 588 frames, and its sound again as a WAV.
sectors = 75 * seconds
disc = tone(44100, 588 * sectors)
open(f'{work}/disc.bin', 'wb').write(disc)
open(f'{work}/disc.cue', 'w').write('FILE "disc.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n')
wav(f'{work}/disc.wav', 44100, disc)
open(f'{work}/config/jov300/jov.ini', 'w').write(f'[Devices]\nCDAudio={work}/disc.cue\n')

# Four channels of four-note chords, an eighth note each at 120 beats a minute.
ticks, events, pending = 480, bytearray(), [0]
def vlq(v):
    out = [v & 0x7F]; v >>= 7
    while v: out.insert(0, (v & 0x7F) | 0x80); v >>= 7
    return bytes(out)
def put(b):
    events.extend(vlq(pending[0]) + bytes(b)); pending[0] = 0
for ch, program in enumerate([0, 24, 48, 73]): put([0xC0 | ch, program])
for step in range(seconds * 4):
    keys = [[n + ch * 2 - 12 + (step % 4) * 2 for n in (60, 64, 67, 72)] for ch in range(4)]
    for ch in range(4):
        for k in keys[ch]: put([0x90 | ch, k, 90])
    pending[0] += ticks // 2
    for ch in range(4):
        for k in keys[ch]: put([0x80 | ch, k, 0])
put([0xFF, 0x2F, 0x00])
open(f'{work}/song.mid', 'wb').write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, ticks) + b'MTrk' +
                                     struct.pack('>I', len(events)) + bytes(events))
EOF

# A FLAC of the 44.1 kHz sound, made by GStreamer's encoder.
gst-launch-1.0 -q filesrc location="$work/cd.wav" ! wavparse ! audioconvert ! flacenc ! filesink location="$work/cd.flac"

rounds="${JOV_BENCH_ROUNDS:-5}"
warmup="${JOV_BENCH_WARMUP:-3}"
# measure OUTPUT KIND -- command...: runs the command $rounds times and
# prints "cpu-median cpu-least cpu-most wake-median" (CPU in ms per second,
# wake-ups per second) over each round's steady span. OUTPUT is the file the
# player writes its sound to (raw stereo float), checked after each round.
# KIND: "ends" (the player ends by itself, having played the tone) or
# "rests" (it runs until told to end, and from 6.5 s on, once the output
# has come to rest, its output must not grow).
measure() {
  python3 - "$work/err.log" "$rounds" "$warmup" "$seconds" "$@" <<'EOF'
import glob, os, signal, statistics, struct, subprocess, sys, time
log, rounds, warmup, seconds, output, kind = sys.argv[1:7]
rounds, warmup, seconds = int(rounds), float(warmup), float(seconds)
command = sys.argv[8:]
if kind == 'rests':
    warmup = max(warmup, 6.5)  # the output rests 5 s after the last sound

def sample(pid):
    # Time on the CPU to the nanosecond (the scheduler's account of each
    # thread) and context switches, summed over the threads living now.
    cpu, switches = 0.0, 0
    for task in glob.glob(f'/proc/{pid}/task/*'):
        try:
            cpu += int(open(f'{task}/schedstat').read().split()[0]) / 1e9
            for line in open(f'{task}/status'):
                if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')):
                    switches += int(line.split()[1])
        except OSError:
            pass
    return time.monotonic(), cpu, switches

def size():
    return os.path.getsize(output) if os.path.exists(output) else 0

def holds_sound():
    # The middle of what was played, stereo float: loud enough to be the tone.
    n = size() // 8
    if n < 2 * 44100:
        return False
    with open(output, 'rb') as f:
        f.seek((n // 2) * 8)
        block = struct.unpack(f'<{2 * 4096}f', f.read(8 * 4096))
    return max(abs(x) for x in block) > 0.05

cpus, wakes = [], []
for _ in range(rounds):
    if os.path.exists(output):
        os.remove(output)
    with open(log, 'w') as err:
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)
    time.sleep(warmup)
    t0, c0, s0 = sample(child.pid)
    size0 = size()
    time.sleep(seconds - warmup - 1)
    t1, c1, s1 = sample(child.pid)
    size1 = size()
    if kind == 'rests':
        child.send_signal(signal.SIGTERM)
    status = child.wait(timeout=60)
    if kind == 'ends' and status != 0:
        sys.stderr.write('failed: ' + ' '.join(command) + '\n' + open(log).read())
        sys.exit(1)
    if kind == 'ends' and not holds_sound():
        sys.stderr.write('no sound in the output of: ' + ' '.join(command) + '\n' + open(log).read())
        sys.exit(1)
    if kind == 'rests' and size1 != size0:
        sys.stderr.write(f'at rest the output grew by {size1 - size0} bytes: ' + ' '.join(command) + '\n')
        sys.exit(1)
    cpus.append((c1 - c0) * 1000 / (t1 - t0))
    wakes.append((s1 - s0) / (t1 - t0))
print(f'{statistics.median(cpus):.2f} {min(cpus):.2f} {max(cpus):.2f} {statistics.median(wakes):.1f}')
EOF
}

ours() {
  XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/ours.raw" \
    measure "$work/ours.raw" ends -- "$mci" "$@"
}
sink="audioconvert ! audioresample ! audio/x-raw,format=F32LE,rate=44100,channels=2"
playbin() {
  measure "$work/theirs.raw" ends -- gst-launch-1.0 -q playbin "uri=file://$1" \
    audio-sink="$sink ! filesink location=$work/theirs.raw sync=true"
}
fluid() {  # file [period]
  measure "$work/theirs.raw" ends -- fluidsynth -ni -q -a file -o audio.file.name="$work/theirs.raw" \
    -o audio.file.type=raw -o audio.file.format=float ${2:+-z "$2"} -r 44100 -g 0.4 "$soundfont" "$1"
}
ffplay_disk() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/theirs.raw" measure "$work/theirs.raw" ends -- \
    ffplay -nodisp -autoexit -loglevel quiet -af aformat=sample_fmts=flt:sample_rates=44100:channel_layouts=stereo "$1"
}

row() {  # name, our figures, their figures
  python3 - "$1" $2 $3 <<'EOF'
import sys
name = sys.argv[1]
oc, olo, ohi, ow, tc, tlo, thi, tw = map(float, sys.argv[2:])
print(f'{name:<26} {oc:7.2f} ({olo:5.2f}-{ohi:5.2f}) {ow:6.1f}   {tc:7.2f} ({tlo:5.2f}-{thi:5.2f}) {tw:6.1f}'
      f'   {oc / tc:5.2f} {ow / tw:5.2f}')
EOF
}
alone() {  # name, figures
  python3 - "$1" $2 <<'EOF'
import sys
name = sys.argv[1]
c, lo, hi, w = map(float, sys.argv[2:])
print(f'{name:<26} {c:7.2f} ({lo:5.2f}-{hi:5.2f}) {w:6.1f}')
EOF
}

echo "$seconds s each, measured from $warmup s to 1 s before the end; median (least-most) of $rounds rounds"
echo "CPU in ms per second, wake-ups per second"
printf '%-26s %7s %13s %6s   %7s %13s %6s   %5s %5s\n' "" "ours" "" "" "theirs" "" "" "ratio" ""
printf '%-26s %7s %13s %6s   %7s %13s %6s   %5s %5s\n' "" "CPU" "" "wake" "CPU" "" "wake" "CPU" "wake"
wave() { ours "open \"$1\" type waveaudio alias t" 'play t wait'; }
cd_image() { ours 'open cdaudio' 'set cdaudio time format tmsf' 'play cdaudio from 1 wait'; }
row "WAV 44.1 kHz/playbin" "$(wave "$work/cd.wav")" "$(playbin "$work/cd.wav")"
row "WAV 22.05 kHz/playbin" "$(wave "$work/half.wav")" "$(playbin "$work/half.wav")"
row "WAV 48 kHz/playbin" "$(wave "$work/r48.wav")" "$(playbin "$work/r48.wav")"
row "FLAC 44.1 kHz/playbin" "$(wave "$work/cd.flac")" "$(playbin "$work/cd.flac")"
row "CD image/playbin" "$(cd_image)" "$(playbin "$work/disc.wav")"
if command -v ffplay >/dev/null; then
  row "WAV 44.1 kHz/ffplay" "$(wave "$work/cd.wav")" "$(ffplay_disk "$work/cd.wav")"
  row "FLAC 44.1 kHz/ffplay" "$(wave "$work/cd.flac")" "$(ffplay_disk "$work/cd.flac")"
else
  echo "(no ffplay here: its rows are left out)"
fi
midi="$(ours "open \"$work/song.mid\" type sequencer alias m" 'play m wait')"
row "MIDI/fluidsynth (64)" "$midi" "$(fluid "$work/song.mid")"
row "MIDI/fluidsynth (2048)" "$midi" "$(fluid "$work/song.mid" 2048)"

# The window at rest with nothing loaded, its panels as they start.
gui="$build/shell/jov300"
if [ -x "$gui" ]; then
  mkdir -p "$work/gui-config/jov300" "$work/gui-data"
  alone "window at rest" "$(XDG_CONFIG_HOME="$work/gui-config" XDG_DATA_HOME="$work/gui-data" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/gui.raw" \
    measure "$work/gui.raw" rests -- "$gui")"
fi
if command -v audacious >/dev/null && command -v Xvfb >/dev/null; then
  # Its own X server, so the figures are the player's alone.
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  alone "Audacious at rest" "$(HOME="$work/home-audacious" DISPLAY=":$(cat "$work/display")" \
    measure "$work/none.raw" rests -- audacious)"
  kill "$xvfb"
else
  echo "(no Audacious here: the skinned player's row is left out)"
fi

card="$build/tests/media/libjov_alsa_clock.so"
if [ -e "$card" ]; then
  mkdir -p "$work/home"
  printf 'pcm_type.jovclock { lib "%s" }\npcm.jovcard { type plug slave.pcm { type jovclock file "%s" } }\npcm.!default jovcard\n' \
    "$card" "$work/card.raw" >"$work/home/.asoundrc"
  ours_card() {
    (unset SDL_AUDIODRIVER; HOME="$work/home" XDG_CONFIG_HOME="$work/config" measure "$work/card.raw" ends -- "$mci" "$@")
  }
  playbin_card() {  # file [latency-time in microseconds]
    (HOME="$work/home" measure "$work/card.raw" ends -- gst-launch-1.0 -q playbin "uri=file://$1" \
      audio-sink="$sink ! alsasink device=jovcard ${2:+latency-time=$2}")
  }
  mpv_card() {
    (HOME="$work/home" measure "$work/card.raw" ends -- mpv --no-config --no-video --really-quiet --ao=alsa \
      --audio-device=alsa/jovcard "$1")
  }
  wave_card="$(ours_card "open \"$work/cd.wav\" type waveaudio alias t" 'play t wait')"
  cd_card="$(ours_card 'open cdaudio' 'set cdaudio time format tmsf' 'play cdaudio from 1 wait')"
  row "WAV 44.1 kHz/card (10 ms)" "$wave_card" "$(playbin_card "$work/cd.wav")"
  row "WAV 44.1 kHz/card (33 ms)" "$wave_card" "$(playbin_card "$work/cd.wav" 33333)"
  row "CD image/card (10 ms)" "$cd_card" "$(playbin_card "$work/disc.wav")"
  row "CD image/card (33 ms)" "$cd_card" "$(playbin_card "$work/disc.wav" 33333)"
  if command -v mpv >/dev/null; then
    row "WAV 44.1 kHz/card mpv" "$wave_card" "$(mpv_card "$work/cd.wav")"
  else
    echo "(no mpv here: its row is left out)"
  fi
else
  echo "(no $card: the rows on an ALSA card need the tests built)"
fi
