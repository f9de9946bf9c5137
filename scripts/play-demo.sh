#!/usr/bin/env bash
# Starts the demo game on the user's display (DISPLAY), in the player's own Wine prefix, from its
# data folder; scripts/demo.sh and scripts/edit-demo.sh end with it.
#   play-demo.sh [--debug 0|1] --arch win32|win64 --prefix <folder> <zonewright.exe> <data folder>
#   play-demo.sh [--debug 0|1]   (the game scripts/demo.sh built, in its prefix and its data
#                                folder, neither made again; VELMORA_DEMO_PREFIX and
#                                VELMORA_DEMO_DATA name others)
# --debug stores the Debug setting first (the game reads it when it starts; without --debug the
# stored one holds), and it says which starts: the editor (Debug "1", as scripts/edit-demo.sh
# leaves it) or the game (Debug "0", as scripts/demo.sh, edit-demo.sh play and modeprobe leave
# it). An s1map.bin that cannot be read (cut short or damaged) is kept in a new folder of
# build/demo/kept-edits/ and the archive of the stored layout put in its place. A new game outside
# Debug mode unpacks s1map.bin over the stage folder s1map/, so an edit saved there and not packed
# yet is packed first, as scripts/edit-demo.sh play packs it, and the game plays it. The folder is judged against the stage it was unpacked from (scripts/demo-stage.sh
# keeps which, in s1map.sums): one left unchanged from archives copied over it since (a kept edit
# copied back from build/demo/kept-edits/) is removed and the archives are played; an edit of
# other archives than those there now, which cannot be told older or newer, is packed into a new
# folder of build/demo/kept-edits/ and removed, the archives played, and it says where. The
# display settings are the player's: where none is stored yet, those velmconf would leave on this
# display (RGB565, in a window) are written. The game draws tile banks as stored, so the stage
# archive of the chosen pixel layout (the data folder holds one for each) becomes the one the game
# opens, "s1map.bin", unless that is a stage of the player's own.
# Debug mode plays the stage from its folder s1map/ and never unpacks it, so with Debug "1" an
# unpacked stage is needed: where there is none, s1map.bin is unpacked first, and the tile banks of
# one unpacked for the other layout are replaced by the chosen layout's (with stage_unzip and
# stage_pack of the tools build, build/demo-tools or VELMORA_DEMO_TOOLS). The settings are read in
# one Wine start and written in one more where they change. The game's exit code is returned.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/ccache-env.sh"
source "$root/scripts/demo-stage.sh"
arch=win32 prefix="" debug=""
if [ "${1:-}" = --debug ]; then
  debug=${2:-}
  shift 2 || true
fi
if [ $# -eq 0 ]; then
  arch=$(bash "$root/scripts/demo-wine.sh" --arch)
  set -- --arch "$arch" --prefix "${VELMORA_DEMO_PREFIX:-$root/build/demo/wineprefix}" \
    "$root/build/$arch/zonewright.exe" "${VELMORA_DEMO_DATA:-$root/build/demo/data}"
fi
while [ $# -gt 2 ]; do
  case $1 in
    --arch) arch=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] && [ -n "$prefix" ] && [ -n "${DISPLAY:-}" ] && [[ "$debug" =~ ^[01]?$ ]] ||
  { echo "usage: DISPLAY=:N play-demo.sh [--debug 0|1] --arch ARCH --prefix DIR zonewright.exe DATA" >&2; exit 2; }
game=$(realpath "$1")
data=$(realpath "$2")
prefix=$(realpath -m "$prefix")
tools=${VELMORA_DEMO_TOOLS:-$root/build/demo-tools}
run=(bash "$root/scripts/wine-run.sh" --arch "$arch" --prefix "$prefix")
work=$(mktemp -d "$data.play.XXXXXX")  # beside the data folder: a packed stage is moved in whole
trap 'rm -rf "$work"' EXIT
winpath() { local p=Z:$1; echo "${p//\//\\}"; }  # Wine's drive Z: is the root folder

# Every setting (the default string of each subkey of Software\Velmora) as "name=value" lines,
# from one export of the key (none where it does not exist yet).
"${run[@]}" reg export 'HKCU\Software\Velmora' "$(winpath "$work/stored.reg")" /y >/dev/null 2>&1 || true
# Key names compare without regard to case (modeprobe writes "debug"): they are kept in lower case.
stored=$( { iconv -f UTF-16 -t UTF-8 "$work/stored.reg" 2>/dev/null || true; } | tr -d '\r' | awk '
  /^\[/ { key = $0; sub(/\]$/, "", key); sub(/.*\\/, "", key); key = tolower(key) }
  /^@="/ { value = $0; sub(/^@="/, "", value); sub(/"$/, "", value); print key "=" value }')
setting() { sed -n "s/^${1,,}=//p" <<<"$stored" | head -n1; }

# What is written, in one import: the display settings velmconf leaves here where none is stored,
# and the Debug setting asked for.
changes=()
change() {
  changes+=("[HKEY_CURRENT_USER\\Software\\Velmora\\$1]" "@=\"$2\"" "")
  stored=$(grep -v "^${1,,}=" <<<"$stored" || true)$'\n'"${1,,}=$2"
}
[ -n "$(setting vga)" ] || change vga RGB565
[ -n "$(setting Fullscreen)" ] || change Fullscreen 0
if [ -n "$debug" ] && [ "$(setting Debug)" != "$debug" ]; then
  [ "$(setting Debug)" = 1 ] &&
    echo "demo: Debug was \"1\" (the editor, as scripts/edit-demo.sh sets it): set to \"0\", the game alone"
  change Debug "$debug"
fi
if [ ${#changes[@]} -gt 0 ]; then
  printf '%s\r\n' REGEDIT4 "" "${changes[@]}" >"$work/changes.reg"
  "${run[@]}" reg import "$(winpath "$work/changes.reg")" >/dev/null 2>&1 ||
    { echo "play-demo.sh: cannot write the settings into $prefix" >&2; exit 1; }
fi

# As the game reads Debug: leading digits (with a sign) other than 0 make it the editor.
editor=0
[[ "$(setting Debug)" =~ ^[[:space:]]*[-+]?0*[1-9] ]] && editor=1
stored_debug="is not stored"
[ -z "$(setting Debug)" ] || stored_debug="is \"$(setting Debug)\""
if [ $editor -eq 1 ]; then
  echo "demo: Debug $stored_debug: the editor starts (scripts/edit-demo.sh sets Debug \"1\"), on $data/s1map"
else
  echo "demo: Debug $stored_debug: the game starts, not its editor (scripts/demo.sh, edit-demo.sh play and" \
    "modeprobe set Debug \"0\")"
fi

# As the game reads vga: RGB565 in any case of letters, anything else RGB555. A stage archive
# that is neither of the demo's own (one packed by hand from an edited stage) is kept as it is.
layout=RGB555
[ "$(setting vga | tr '[:lower:]' '[:upper:]')" = RGB565 ] && layout=RGB565
place_stage() {
  if ! stage_own "$data" "$unzip"; then
    cp -f "$data/s1map-$layout.bin" "$data/s1map.bin"
    note_copy "$data"
  else
    echo "demo: s1map.bin is not one of the demo's stage archives (an edited stage?): kept, its tiles as they were saved"
  fi
}
build_in_turn "$tools" stage_unzip stage_pack >"$work/tools.log" 2>&1 || { cat "$work/tools.log"; exit 1; }
unzip=$tools/tools/stage_unzip
# A cut or damaged s1map.bin holds no stage to play or to judge the stage folder by.
set_aside_unreadable "$data" "$unzip" "$layout" demo ||
  { echo "play-demo.sh: cannot set aside the unreadable $data/s1map.bin" >&2; exit 1; }
place_stage
# What the stage folder is to the archives: a folder left unchanged from archives copied over since
# is removed, one that cannot be told from a newer edit is kept aside (scripts/demo-stage.sh).
settled_for=""
[ $editor -eq 0 ] || settled_for=editor
settle_stage "$data" "$tools" "$work/stage" demo $settled_for ||
  { echo "play-demo.sh: cannot unpack the stage archives of $data" >&2; exit 1; }
if [ $editor -eq 0 ]; then
  # An edit the editor saved in s1map/ and never packed would be overwritten: it is packed first.
  if [ "$stage_settled" = edited ]; then
    echo "demo: $data/s1map holds an edit not packed yet, which a new game would overwrite: packed first," \
      "as scripts/edit-demo.sh play packs it, and played"
    pack_stage "$data" "$tools" "$work/stage" demo
    place_stage >/dev/null
  fi
  # What a new game unpacks (the folder holds it or nothing now).
  rm -rf "$work/stage" && unpack_stage_archives "$data" "$unzip" "$work/stage" &&
    record_stage "$data" "$work/stage/s1map.bin" "$work/stage"
elif [ ! -f "$data/s1map/cod/s1cod.lib" ] && [ "$stage_settled" != edited ]; then
  # Debug mode plays the stage from s1map/ and never unpacks it.
  echo "demo: Debug mode plays the stage from $data/s1map, which holds none: unpacking s1map.bin"
  unpack_stage "$data" "$unzip" "$work/stage"
else
  banks=$(banks_layout "$data" "$unzip" "$work/stage") || banks=""
  if [ -n "$banks" ] && [ "$banks" != "$layout" ]; then
    rm -rf "$data/s1map/tile"
    cp -a "$work/stage/s1map-$layout.bin/s1map/tile" "$data/s1map/"
    echo "demo: the tile banks in $data/s1map were the $banks ones: the $layout ones put in their place"
  fi
fi
if [ "$(setting Fullscreen)" = 1 ]; then
  echo "demo: Fullscreen is 1 (velmconf or modeprobe wrote it): the game switches the display to 640x480 at"
  echo "      16 bits; where it cannot (Xvfb), it runs in a window and its error.log says so. Always a window:"
  if [ "$prefix" = "$(realpath -m "${VELMORA_DEMO_PREFIX:-$root/build/demo/wineprefix}")" ]; then
    echo "      scripts/demo-wine.sh reg add 'HKCU\\Software\\Velmora\\Fullscreen' /ve /d 0 /f"
  else
    echo "      scripts/wine-run.sh --arch $arch --prefix $prefix reg add 'HKCU\\Software\\Velmora\\Fullscreen' /ve /d 0 /f"
  fi
fi

cd "$data"
rm -rf "$work"
trap - EXIT
exec "${run[@]}" "$game"
