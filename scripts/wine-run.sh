#!/usr/bin/env bash
# Runs one Win32 program under Wine, in a prefix of the build's own:
#   wine-run.sh [--arch win32|win64] --prefix <folder> <program.exe> [args...]
# win32 (the default) runs i686 programs under the 32-bit Wine, win64 runs x86_64 programs under
# the 64-bit Wine (for machines whose kernel cannot execute 32-bit code).
# ANSI code page 950 (LANG=zh_TW.UTF-8), no Wine debug output, no crash dialog, sound routed to a
# capture file (VELMORA_SOUND_CAPTURE, default /dev/null), and, when no display is set, the
# prefix's own Xvfb display at 16-bit depth (shared by its programs). The program's exit code is
# returned.
set -u
prefix=""
arch=${VELMORA_WINEARCH:-win32}
while [ $# -ge 2 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$prefix" ] || prefix=${VELMORA_WINEPREFIX:-$(pwd)/wineprefix}
prefix=$(realpath -m "$prefix")  # Wine takes an absolute prefix only
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--prefix DIR] program.exe [args]" >&2; exit 2; }

export WINEPREFIX=$prefix
export WINEARCH=$arch
case $arch in
  win32) wine=wine ;;
  win64)
    wine=/usr/lib/wine/wine64
    [ -x "$wine" ] || wine=wine64
    export WINELOADER=$wine ;;
  *) echo "wine-run.sh: unknown architecture $arch" >&2; exit 2 ;;
esac
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=zh_TW.UTF-8
unset LC_ALL LC_CTYPE
mkdir -p "$(dirname "$prefix")"
# A home folder of this run's own: it holds the ALSA configuration naming this run's capture file,
# so programs run side by side never share one.
home=$(mktemp -d "$prefix.home.XXXXXX")
export HOME=$home

# ALSA's default device writes every played sample to a file, so sound works without a card: raw
# samples in the format Wine mixes into (32-bit float stereo at a rate of its choosing), or, for
# a capture file named *.wav, a WAV file at 44.1 kHz, 16-bit, stereo.
capture=${VELMORA_SOUND_CAPTURE:-/dev/null}
case $capture in
  *.wav)
    cat > "$home/.asoundrc" <<ASOUND
pcm.!default {
  type plug
  slave {
    pcm { type file; slave.pcm "null"; file "$capture"; format "wav" }
    format S16_LE
    rate 44100
    channels 2
  }
}
ASOUND
    ;;
  *)
    cat > "$home/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$capture"
  format "raw"
}
ASOUND
    ;;
esac

# The prefix's desktop process (explorer.exe) belongs to the X display it was started on, and a
# program of the prefix on another display fails on the desktop's windows (an X BadWindow). So,
# with no DISPLAY set, the programs of a prefix share one Xvfb display of the prefix's own, named
# in $prefix.display ("<number> <Xvfb pid>"): the first run starts it, each run holds a share of
# that file while it lasts, and the display ends once no run holds one and the prefix's Wine
# server has ended.
display_share=""
cleanup() {
  [ -n "$display_share" ] && kill "$display_share" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

# watch_display <record> <lock> <Xvfb pid>: ends that Xvfb once no run holds a share of the record
# and the prefix's server has ended.
watch_display() {
  local record=$1 lock=$2 xvfb=$3
  while kill -0 "$xvfb" 2>/dev/null; do
    wineserver -w >/dev/null 2>&1  # at once when none runs
    (
      flock 8
      flock -xn "$record" true || exit 1
      kill "$xvfb"
      : >"$record"
    ) 8>>"$lock" && return
    sleep 1
  done
}

if [ -z "${DISPLAY:-}" ]; then
  record=$prefix.display
  exec 8>>"$prefix.display.lock"
  flock 8
  : >>"$record"
  read -r number xvfb <"$record"
  if ! { [ -n "${xvfb:-}" ] && [ "$(cat "/proc/$xvfb/comm" 2>/dev/null)" = Xvfb ] &&
         [ -S "/tmp/.X11-unix/X$number" ]; }; then
    # in sessions of their own: they belong to the prefix, not to this run
    setsid Xvfb -displayfd 1 -screen 0 1024x768x16 -nolisten tcp </dev/null >"$home/display" 2>/dev/null 8>&- &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.05; done
    number=$(head -n1 "$home/display")
    echo "$number $xvfb" >"$record"
    setsid bash -c "$(declare -f watch_display); watch_display \"\$@\"" watch_display "$record" \
      "$prefix.display.lock" "$xvfb" </dev/null >/dev/null 2>&1 8>&- &
  fi
  # This run's share: a process that holds it until this run ends, however it ends.
  exec 7<"$record"
  flock -s 7
  tail --pid=$$ -f /dev/null </dev/null >/dev/null 2>&1 8>&- &
  display_share=$!
  exec 7<&- 8>&-
  export DISPLAY=":$number"
fi

# never_started <stdout file> <stderr file>: true when a Wine program failed before it ran. A
# program that meets a server in the moment it ends (Debian's wineserver quits when its last
# program ends, or when the minute below has run out) fails with nothing on its output and
# "wine client error:0:" first on its error output (0: the thread does not exist yet). Such a
# program can be started again, which starts a new server; a failure after it started is its own.
never_started() {
  [ ! -s "$1" ] && head -c 20 "$2" | grep -q '^wine client error:0:'
}

# wine_quietly <args>: a Wine command of the prefix's set-up, its output dropped, started again
# once if it never started.
wine_quietly() {
  local err
  err=$(mktemp)
  "$wine" "$@" >/dev/null 2>"$err" 9>&-
  local rc=$?
  if [ $rc -ne 0 ] && never_started /dev/null "$err"; then
    "$wine" "$@" >/dev/null 2>&1 9>&-
    rc=$?
  fi
  rm -f "$err"
  return $rc
}

# The prefix is made once and reused; parallel runs wait for whoever makes it.
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix.boothome"
    export HOME=$prefix.boothome  # the prefix's user folders link here, not to the run's home
    wine_quietly wineboot -i
    wine_quietly reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    # DirectDraw through GDI, not OpenGL: a blit to the window's primary surface is then in the
    # window when the call returns, so the tests read back what was presented.
    wine_quietly reg add 'HKCU\Software\Wine\Direct3D' /v renderer /t REG_SZ /d no3d /f
    wineserver -w
  fi
  # Wine has none of the faces the programs name: dialog templates ask for 9-point "新細明體"
  # (velmconf) and 10-point "System" (the editor), message boxes for "MS Shell Dlg", which code
  # page 950 maps to PMingLiU, and the default font of every device context (the captions, the
  # battle tester's lines and the loading screen on the DirectDraw surfaces) is a bold "System".
  # Each gets a DejaVu face for its Latin letters and dialog units, with UMing TW linked to it for
  # the Chinese characters, in regular and in bold: a link belongs to one face's full name, and
  # "DejaVu Sans Bold" without a link of its own draws every Chinese character as an empty box.
  # UMing in their place would give thin grey Latin letters beside its Chinese bitmaps
  # (modeprobe's "RGB565") and dialog units too small for velmconf's Chinese lines. "System" takes
  # the condensed face: DejaVu Sans's dialog units make the editor's object panel (201 units) too
  # wide to stand beside the 640-pixel game window on a 1024-pixel screen.
  font_link='uming.ttc,AR PL UMing TW'
  linked_faces=("DejaVu Sans" "DejaVu Sans Bold" "DejaVu Sans Condensed" "DejaVu Sans Condensed Bold")
  replaced_faces=("新細明體=DejaVu Sans" "PMingLiU=DejaVu Sans" "System=DejaVu Sans Condensed")
  fonts="${replaced_faces[*]}, ${linked_faces[*]} + $font_link"
  if [ "$(cat "$prefix/velmora-fonts" 2>/dev/null)" != "$fonts" ]; then
    fonts_set=1
    for face in "${linked_faces[@]}"; do
      wine_quietly reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
        /t REG_MULTI_SZ /d "$font_link" /f || fonts_set=0
    done
    for pair in "${replaced_faces[@]}"; do
      wine_quietly reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f || fonts_set=0
    done
    [ $fonts_set -eq 0 ] || echo "$fonts" >"$prefix/velmora-fonts"
  fi
  # A server that outlives each program by a minute, so that programs run one after another
  # mostly find one running (a program that still meets one ending is started again, below).
  # Exits 2 if one is running.
  wineserver -p60 </dev/null >/dev/null 2>&1 9>&-  # not holding the lock
) 9>"$prefix.lock"

# The program writes to files that are copied out as they grow: Wine's helper processes (services,
# the desktop window) keep the descriptors of the program that started them for as long as the
# server lives, and a caller reading our output through a pipe (ctest) would wait for them.
: >"$home/stdout"
: >"$home/stderr"
tail -n +1 -s 0.1 -f --pid=$$ "$home/stdout" &
tail -n +1 -s 0.1 -f --pid=$$ "$home/stderr" >&2 &
"$wine" "$@" >"$home/stdout" 2>"$home/stderr"
rc=$?
if [ $rc -ne 0 ] && never_started "$home/stdout" "$home/stderr"; then
  echo "wine-run.sh: Wine could not reach its server before $1 started; starting it again" >&2
  "$wine" "$@" >>"$home/stdout" 2>>"$home/stderr"
  rc=$?
fi
exit $rc
