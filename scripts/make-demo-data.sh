#!/usr/bin/env bash
# Makes the demo game's data folder from demo/: the tables, settings, pictures and the first
# stage (tools/make_demo), the fonts rendered from the system's CJK font (tools/render_fonts), and
# the music and sounds (the battle's blows among them) made with sox and encoded with lame.
#   make-demo-data.sh <native build folder> <data folder>
# The native build folder is configured and its two tools built when needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$1
out=$2
font=${VELMORA_DEMO_FONT:-/usr/share/fonts/truetype/arphic/uming.ttc}
source "$root/scripts/ccache-env.sh"

if [ ! -f "$native/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$native" -G Ninja "${launcher[@]}" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
fi
# One build at a time in a folder: parallel callers wait here.
(
  flock 9
  cmake --build "$native" -j "${VELMORA_JOBS:-4}" --target make_demo render_fonts >/dev/null
) 9>"$native.demo-tools.lock"

rm -rf "$out"
mkdir -p "$out"
# The tools run without the sanitizers' leak report (the game's tables are global for good).
export ASAN_OPTIONS=detect_leaks=0
"$native/tools/make_demo" "$root/demo" "$out"
"$native/tools/render_fonts" "$font" "$out" >/dev/null

# Music and sounds: notes of a plucked string, joined and encoded as 44.1 kHz stereo MP3.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tune() {  # tune <output.mp3> <seconds per note> <note>...
  local target=$1 length=$2; shift 2
  local parts=() i=0
  for note in "$@"; do
    i=$((i + 1))
    sox -q -n -r 44100 -c 2 -b 16 "$tmp/n$i.wav" synth "$length" pluck "$note" vol 0.6
    parts+=("$tmp/n$i.wav")
  done
  sox -q "${parts[@]}" "$tmp/tune.wav"
  mkdir -p "$(dirname "$target")"
  lame --quiet -b 128 "$tmp/tune.wav" "$target"
  rm -f "$tmp"/*.wav
}
tune "$out/soundmp3/bk/town.mp3" 0.35 C4 D4 E4 G4 A4 G4 E4 D4 C4 E4 G4 C5 A4 G4 E4 D4
for n in 1 2 3 4; do
  tune "$out/soundmp3/bk/戰鬥$n.mp3" 0.18 A3 A3 C4 A3 D4 A3 E4 D4 A3 A3 C4 A3 G4 E4 D4 C4
done
sox -q -n -r 44100 -c 2 -b 16 "$tmp/walk.wav" synth 0.05 brownnoise vol 0.3 fade 0 0.05 0.04
lame --quiet -b 64 "$tmp/walk.wav" "$out/soundmp3/walk.mp3"
# The battle's blows: the hero's attacks and moves, the bandit's sabre (short noise bursts).
mkdir -p "$out/soundmp3/fight" "$out/soundmp3/moster"
for blow in fight/p00001a:0.15 fight/p00002a:0.25 fight/p00000c:0.35 fight/p00001c:0.35 moster/m001001A:0.25; do
  sox -q -n -r 44100 -c 2 -b 16 "$tmp/blow.wav" synth "${blow#*:}" pinknoise vol 0.4 fade 0 "${blow#*:}" 0.2
  lame --quiet -b 64 "$tmp/blow.wav" "$out/soundmp3/${blow%%:*}.mp3"
done
echo "demo data: $out"
