#!/usr/bin/env bash
# scripts/play-demo.sh over a stage folder the editor changed, with the game replaced by a stub
# that records where it was started: with the Debug the setup programs store ("0", under the key
# name "debug" that modeprobe writes), it says the game starts and packs the edit first, so that
# s1map.bin, which a new game unpacks over the folder, holds it; with Debug "1" it says the editor
# starts and leaves the folder and the archives as they are; a folder unpacked for the other
# layout is no edit and is not packed.
#   demo_play_kept_test.sh <arch> <wine prefix of its own> <native build folder> <demo data folder>
#                          <work folder>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$1 prefix=$2 native=$3 fixture=$4 work=$5
export VELMORA_DEMO_TOOLS=$native
fail() { echo "FAILED: $*"; [ -f "$work/play.log" ] && sed 's/^/  play-demo: /' "$work/play.log"; exit 1; }
run=(bash "$root/scripts/wine-run.sh" --arch "$arch" --prefix "$prefix")
unpack() { mkdir -p "$2" && (cd "$2" && "$native/tools/stage_unzip" -x "$1" >/dev/null) || fail "cannot unpack $1"; }
source "$root/scripts/ccache-env.sh"
source "$root/scripts/demo-stage.sh"
# unpacked_by_the_editor <data folder> <archive>: the stage unpacked as scripts/edit-demo.sh
# unpacks it for the editor (the archive as s1map.bin, unpacked and recorded).
unpacked_by_the_editor() {
  cp -f "$1/$2" "$1/s1map.bin" && note_copy "$1" && unpack_stage "$1" "$native/tools/stage_unzip" "$1.unpack" &&
    rm -rf "$1.unpack" || fail "cannot unpack $2"
}

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
source "$root/tests/demo/stub_game_display.sh"
stub_game_display "$work" "$prefix"

# Each case: the Debug key and value stored (as a setup program or the editor's script left it),
# ("-": none), the archive the stage folder was unpacked from, the file changed in it, what play-demo.sh says
# it starts, and whether the archives then hold the change; "cut" cuts s1map.bin short after the
# edit, which is then no stage: it is set aside, said so, and the layout's archive put in its place.
cases=(
  "debug|0|s1map-RGB565.bin|S1-M01.map|the game starts|packed"
  "Debug|0|s1map-RGB565.bin|cod/s1cod.lib|the game starts|packed"
  "-|-|s1map-RGB565.bin|S1-M01.npc|the game starts|packed"
  "Debug|1|s1map-RGB565.bin|S1-M01.map|the editor starts|kept unpacked"
  "debug|0|s1map-RGB555.bin|-|the game starts|unchanged"
  "Debug|0|s1map-RGB565.bin|S1-M01.map|the game starts|packed|cut"
  "Debug|1|s1map-RGB565.bin|S1-M01.map|the editor starts|kept unpacked|cut"
)
i=0
for c in "${cases[@]}"; do
  IFS='|' read -r key value archive file says archives cut <<<"$c"
  i=$((i + 1))
  stored="stored $key \"$value\""
  [ "$key" != - ] || stored="no Debug stored"
  what="case $i ($stored, unpacked from $archive, ${file/#-/nothing} changed${cut:+, s1map.bin cut short})"
  data=$work/$i/data
  mkdir -p "$work/$i" && cp -a "$fixture" "$data" || fail "cannot copy $fixture"
  rm -rf "$data/s1map"
  unpacked_by_the_editor "$data" "$archive"
  [ "$file" = - ] || printf 'an edit' >>"$data/s1map/$file"
  cp -a "$data/s1map" "$work/$i/edited"
  if [ -n "$cut" ]; then
    truncate -s 2000 "$data/s1map.bin" && cp -a "$data/s1map.bin" "$work/$i/cut.bin" || fail "$what: cannot cut s1map.bin"
  fi
  md5sum "$data"/s1map*.bin >"$work/$i/archives.md5"
  for name in Debug vga Fullscreen; do "${run[@]}" reg delete "HKCU\\Software\\Velmora\\$name" /f >/dev/null 2>&1; done
  { [ "$key" = - ] || "${run[@]}" reg add "HKCU\\Software\\Velmora\\$key" /ve /d "$value" /f >/dev/null; } &&
    "${run[@]}" reg add 'HKCU\Software\Velmora\vga' /ve /d RGB565 /f >/dev/null &&
    "${run[@]}" reg add 'HKCU\Software\Velmora\Fullscreen' /ve /d 0 /f >/dev/null || fail "$what: cannot store the settings"

  bash "$root/scripts/play-demo.sh" --arch "$arch" --prefix "$prefix" "$work/game.bat" "$data" >"$work/play.log" 2>&1 ||
    fail "$what: play-demo.sh ended with $?"
  grep -q "$says" "$work/play.log" || fail "$what: play-demo.sh does not say \"$says\""
  [ "$(tr -d '\r' <"$data/started.txt" 2>/dev/null)" = "Z:${data//\//\\}" ] || fail "$what: the game did not start in $data"
  [ -z "$(ls -d "$data".* 2>/dev/null)" ] || fail "$what: a work folder is left beside $data"
  diff -r "$data/s1map" "$work/$i/edited" >/dev/null || fail "$what: the stage folder was changed"
  if [ -n "$cut" ]; then
    ! grep -q "an edited stage" "$work/play.log" || fail "$what: play-demo.sh calls the cut archive an edited stage"
    ! grep -q "another stage than the archives" "$work/play.log" || fail "$what: the edit was set aside"
    aside=$(sed -n 's/.*s1map\.bin cannot be read (cut short or damaged).*: kept as \(.*\)\/s1map-unreadable\.bin, .*/\1/p' \
      "$work/play.log")
    [ -n "$aside" ] && cmp -s "$aside/s1map-unreadable.bin" "$work/$i/cut.bin" ||
      fail "$what: play-demo.sh does not say it cannot read s1map.bin and where it put it"
    (cd "$work/$i" && mkdir -p placed && cd placed && "$native/tools/stage_unzip" -x "$data/s1map.bin" >/dev/null) ||
      fail "$what: s1map.bin still cannot be read"
  fi
  case $archives in
    packed)
      grep -q "packed first" "$work/play.log" || fail "$what: play-demo.sh does not say it packed the edit"
      # What a new game does: s1map.bin unpacked over the stage folder.
      unpack "$data/s1map.bin" "$data"
      diff -r "$data/s1map" "$work/$i/edited" >/dev/null || fail "$what: the edit is lost when a new game unpacks s1map.bin"
      unpack "$data/s1map-RGB555.bin" "$work/$i/RGB555"
      cmp -s "$work/$i/RGB555/s1map/$file" "$work/$i/edited/$file" || fail "$what: s1map-RGB555.bin does not hold the edit"
      ;;
    *)
      ! grep -q "packed" "$work/play.log" || fail "$what: play-demo.sh packed a stage that needs no packing"
      grep -v ' .*/s1map\.bin$' "$work/$i/archives.md5" | md5sum -c --quiet >/dev/null ||
        fail "$what: a layout's archive was changed"
      ;;
  esac
  echo "$what: $says, the stage $archives"; [ $i -ne 1 ] || sed "s/^/  /" "$work/play.log"
done
echo "an edit in the stage folder survives play-demo.sh"
