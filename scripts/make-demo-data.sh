#!/usr/bin/env bash
# Makes the demo game's data folder from demo/: the tables, settings, pictures and the first
# stage (tools/make_demo), the fonts rendered from the system's CJK font (tools/render_fonts), and
# the music and sounds (the battle's blows among them) made with sox and encoded with lame.
#   make-demo-data.sh <native build folder> <data folder>
# The native build folder is configured and its two tools built when needed.
# Each of the three parts is made in demo-parts/ beside the data folder, again only when its
# sources changed (the tool, its inputs, this script). The data folder is then refilled from the
# parts; its save folder (the player's saved games) is kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$(realpath -m "$1")  # absolute, so that the parts' digests do not depend on how it is named
out=$2
font=${VELMORA_DEMO_FONT:-/usr/share/fonts/truetype/arphic/uming.ttc}
source "$root/scripts/ccache-env.sh"

pick_compiler_launcher
if needs_configure "$native"; then
  cmake -S "$root" -B "$native" -G Ninja "${ccache_options[@]}" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
fi
build_in_turn "$native" make_demo render_fonts stage_unzip stage_pack >/dev/null

parts=$(dirname "$out")/demo-parts
mkdir -p "$parts"
exec 8>"$parts.lock"
flock 8
# The tools run without the sanitizers' leak report (the game's tables are global for good).
export ASAN_OPTIONS=detect_leaks=0
script=$root/scripts/make-demo-data.sh

# part <name> <maker> <inputs...>: runs "<maker> <folder>" into a fresh folder when the inputs'
# digest differs from the one the part was last made from.
part() {
  local name=$1 maker=$2; shift 2
  local digest
  digest=$(find "$@" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
  [ "$(cat "$parts/$name.digest" 2>/dev/null)" = "$digest" ] && return 0
  echo "demo data: making the $name"
  rm -rf "$parts/$name" "$parts/$name.digest"
  mkdir -p "$parts/$name"
  "$maker" "$parts/$name"
  echo "$digest" >"$parts/$name.digest"
}

# What the player changed in the data folder is copied aside before the folder is refilled: the
# files of the game part last made here that differ from it (tables the editor saved, a stage
# packed into its archives; s1map.bin, a copy of either layout's archive, when it is neither), and
# a stage folder holding an edit not packed yet (scripts/demo-stage.sh tells), packed into the
# kept folder's own archives: copied back whole, the kept folder plays and edits what was kept.
source "$root/scripts/demo-stage.sh"
keep_edits() {
  [ -d "$out" ] && [ -d "$parts/game" ] || return 0
  local kept="" file work state
  keep() {
    [ -n "$kept" ] || kept=$(new_kept_folder "$out")
    mkdir -p "$kept/$(dirname "$1")" && cp -a "$out/$1" "$kept/$1"
  }
  while IFS= read -r -d '' file; do
    file=${file#"$parts/game/"}
    [ -f "$out/$file" ] || continue
    case $file in
      s1map.bin) cmp -s "$out/$file" "$parts/game/s1map-RGB565.bin" ||
                   cmp -s "$out/$file" "$parts/game/s1map-RGB555.bin" ||
                   cmp -s "$out/$file" "$parts/game/$file" || keep "$file" ;;
      *) cmp -s "$out/$file" "$parts/game/$file" || keep "$file" ;;
    esac
  done < <(find "$parts/game" -type f -print0)
  if stage_unpacked "$out"; then
    work=$(mktemp -d "$parts/stage.XXXXXX")
    state=$(stage_state "$out" "$native/tools/stage_unzip" "$work") || state=diverged
    rm -rf "$work"
    case $state in
      edited)  # newer than the archives it was unpacked from: packed over their kept copies
        [ -n "$kept" ] || kept=$(new_kept_folder "$out")
        keep_stage "$out" "$native" "$kept" ;;
      diverged)  # not to be told from the archives: a folder of its own beside their kept copies
        if [ -n "$kept" ] && [ -n "$(ls "$kept"/s1map*.bin 2>/dev/null)" ]; then
          tell "$kept"
          kept=$(new_kept_folder "$out")
        fi
        [ -n "$kept" ] || kept=$(new_kept_folder "$out")
        keep_stage "$out" "$native" "$kept" ;;
    esac
  fi
  [ -z "$kept" ] || tell "$kept"
}
tell() {
  echo "demo data: what was changed in $out (edits of the stage or the tables) is kept in $1;" \
    "the data folder is made again from demo/; to play or edit it again: cp -a $1/. $out/"
}
keep_edits

# The labels of the buttons and screens are drawn with the same font as the game's fonts.
make_game() { "$native/tools/make_demo" "$root/demo" "$1" "$font"; }
make_fonts() { "$native/tools/render_fonts" "$font" "$1" >/dev/null; }

# Music and sounds: notes of a plucked string, joined and encoded as 44.1 kHz stereo MP3.
make_sound() {
  local dest=$1 tmp
  tmp=$(mktemp -d)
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
  tune "$dest/soundmp3/bk/town.mp3" 0.35 C4 D4 E4 G4 A4 G4 E4 D4 C4 E4 G4 C5 A4 G4 E4 D4
  for n in 1 2 3 4; do
    tune "$dest/soundmp3/bk/戰鬥$n.mp3" 0.18 A3 A3 C4 A3 D4 A3 E4 D4 A3 A3 C4 A3 G4 E4 D4 C4
  done
  sox -q -n -r 44100 -c 2 -b 16 "$tmp/walk.wav" synth 0.05 brownnoise vol 0.3 fade 0 0.05 0.04
  lame --quiet -b 64 "$tmp/walk.wav" "$dest/soundmp3/walk.mp3"
  # The battle's blows: the hero's attacks and moves, the bandit's sabre (short noise bursts).
  mkdir -p "$dest/soundmp3/fight" "$dest/soundmp3/moster"
  for blow in fight/p00001a:0.15 fight/p00002a:0.25 fight/p00000c:0.35 fight/p00001c:0.35 moster/m001001A:0.25; do
    sox -q -n -r 44100 -c 2 -b 16 "$tmp/blow.wav" synth "${blow#*:}" pinknoise vol 0.4 fade 0 "${blow#*:}" 0.2
    lame --quiet -b 64 "$tmp/blow.wav" "$dest/soundmp3/${blow%%:*}.mp3"
  done
  rm -rf "$tmp"
}

part game make_game "$native/tools/make_demo" "$root/demo" "$font"
part fonts make_fonts "$native/tools/render_fonts" "$font"
part sound make_sound "$script"

# Everything but the saved games is the parts' (the stage files a game unpacked, its logs).
mkdir -p "$out"
find "$out" -mindepth 1 -maxdepth 1 ! -name save -exec rm -rf {} +
for name in game fonts sound; do cp -a "$parts/$name/." "$out/"; done
note_copy "$out"  # s1map.bin, a copy of a layout's archive
echo "demo data: $out"
