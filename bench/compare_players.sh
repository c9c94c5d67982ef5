#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the same files with jov300-mci and with two measuring sticks, side by
# side in one run, and prints CPU and wake-ups per second of each and their
# ratios:
#   - a 44.1 kHz WAV, a 22.05 kHz WAV and a CD image (BIN/CUE, and the same
#     sound as a WAV for the other player) against GStreamer's playbin;
#   - a MIDI file against FluidSynth's command-line player, on the same SoundFont.
# Every player works in real time: jov300-mci through SDL's disk driver (paced
# like a device) into /dev/null; playbin converts to 44.1 kHz stereo float as
# we do and writes to /dev/null in step with its clock; FluidSynth renders
# through its file driver into /dev/null, paced by its own timer.
# Then the WAV and the CD image once more on an ALSA card, the tests' card on
# the monotonic clock (tests/media/alsa_clock_device.cpp, through ALSA's plug
# layer): jov300-mci through its paced ALSA output, playbin through alsasink.
# Wake-ups are the process's context switches (voluntary and involuntary, all
# threads) as its resource usage counts them.
#
#   bench/compare_players.sh [build-dir] [seconds]
#
# Each is run JOV_BENCH_ROUNDS times (3), and its best round counts.
#
# The measuring sticks are only that: the program never uses them. They are
# installed here when missing (Debian: gstreamer1.0-tools,
# gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fluidsynth).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-20}"
mci="$build/tools/mci/jov300-mci"
[ -x "$mci" ] || { echo "no $mci: build first (scripts/build.sh)" >&2; exit 1; }

need=()
command -v gst-launch-1.0 >/dev/null || need+=(gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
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

# Runs a command $rounds times; prints "cpu-ms-per-second wakeups-per-second"
# of its best round, from its resource usage (all its threads, to the
# microsecond): other work on the machine only ever adds.
rounds="${JOV_BENCH_ROUNDS:-3}"
measure() {
  python3 - "$work/err.log" "$rounds" "$@" <<'EOF'
import os, subprocess, sys, time
log, rounds, command = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
best = None
for _ in range(rounds):
    start = time.monotonic()
    with open(log, 'w') as err:
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.monotonic() - start
    if status != 0:
        sys.stderr.write('failed: ' + ' '.join(command) + '\n' + open(log).read())
        sys.exit(1)
    figures = ((usage.ru_utime + usage.ru_stime) * 1000 / elapsed, (usage.ru_nvcsw + usage.ru_nivcsw) / elapsed)
    best = figures if best is None or figures[0] < best[0] else best
print(f'{best[0]:.2f} {best[1]:.1f}')
EOF
}

ours() {
  XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null measure "$mci" "$@"
}
playbin() {
  measure gst-launch-1.0 -q playbin "uri=file://$1" \
    audio-sink="audioconvert ! audioresample ! audio/x-raw,format=F32LE,rate=44100,channels=2 ! filesink location=/dev/null sync=true"
}
fluid() {
  measure fluidsynth -ni -q -a file -o audio.file.name=/dev/null -r 44100 -g 0.4 "$soundfont" "$1"
}

row() {  # name, our figures, their figures
  python3 - "$1" $2 $3 <<'EOF'
import sys
name, oc, ow, tc, tw = sys.argv[1], *map(float, sys.argv[2:])
print(f'{name:<22} {oc:8.2f} {ow:8.1f}   {tc:8.2f} {tw:8.1f}   {oc / tc:6.2f} {ow / tw:6.2f}')
EOF
}

echo "$seconds s each, best of $rounds; CPU in ms per second, wake-ups per second"
printf '%-22s %8s %8s   %8s %8s   %6s %6s\n' "" "ours" "" "theirs" "" "ratio" ""
printf '%-22s %8s %8s   %8s %8s   %6s %6s\n' "" "CPU" "wake" "CPU" "wake" "CPU" "wake"
row "WAV 44.1 kHz/playbin" "$(ours "open \"$work/cd.wav\" type waveaudio alias t" 'play t wait')" "$(playbin "$work/cd.wav")"
row "WAV 22.05 kHz/playbin" "$(ours "open \"$work/half.wav\" type waveaudio alias t" 'play t wait')" "$(playbin "$work/half.wav")"
row "CD image/playbin" "$(ours 'open cdaudio' 'set cdaudio time format tmsf' 'play cdaudio from 1 wait')" "$(playbin "$work/disc.wav")"
row "MIDI/fluidsynth" "$(ours "open \"$work/song.mid\" type sequencer alias m" 'play m wait')" "$(fluid "$work/song.mid")"

card="$build/tests/media/libjov_alsa_clock.so"
if [ -e "$card" ]; then
  mkdir -p "$work/home"
  printf 'pcm_type.jovclock { lib "%s" }\npcm.jovcard { type plug slave.pcm { type jovclock file "%s" } }\npcm.!default jovcard\n' \
    "$card" "$work/card.raw" >"$work/home/.asoundrc"
  ours_card() {
    (rm -f "$work/card.raw"*; unset SDL_AUDIODRIVER; HOME="$work/home" XDG_CONFIG_HOME="$work/config" measure "$mci" "$@")
  }
  playbin_card() {
    (rm -f "$work/card.raw"*; HOME="$work/home" measure gst-launch-1.0 -q playbin "uri=file://$1" \
      audio-sink="audioconvert ! audioresample ! audio/x-raw,format=F32LE,rate=44100,channels=2 ! alsasink device=jovcard")
  }
  row "WAV 44.1 kHz/card" "$(ours_card "open \"$work/cd.wav\" type waveaudio alias t" 'play t wait')" "$(playbin_card "$work/cd.wav")"
  row "CD image/card" "$(ours_card 'open cdaudio' 'set cdaudio time format tmsf' 'play cdaudio from 1 wait')" "$(playbin_card "$work/disc.wav")"
else
  echo "(no $card: the rows on an ALSA card need the tests built)"
fi
