# Sourced by scripts/play-demo.sh, scripts/edit-demo.sh and scripts/make-demo-data.sh: the demo's
# stage in its data folder. The game draws a stage's tile banks as stored, so the data folder holds
# the stage archive of each layout (s1map-RGB565.bin, s1map-RGB555.bin) beside the one the game
# opens (s1map.bin). The banks are never edited (the editor paints cells with them), so the banks
# in an unpacked stage folder tell the layout it was unpacked for. The editor works on the unpacked
# folder s1map/, and an ordinary game unpacks s1map.bin over it: an edit lives there until it is
# packed.
#
# Which stage the folder was unpacked from is kept in the record s1map.sums beside it, in the form
# of sha256sum: a line "<digest>  s1map/<file>" for each file of that stage (its tile banks left
# out where they are either layout's), written whenever these scripts unpack or pack the stage or
# start an ordinary game (which unpacks s1map.bin); and a line "<digest>  s1map.bin" for the last
# copy of a layout's archive these scripts made s1map.bin. The folder holds an edit only where it
# differs from the stage of its record, so a folder left by an older game is told apart from an
# edit when the archives were copied back over (from build/demo/kept-edits/) since.

# unpack_stage_archives <data folder> <stage_unzip> <work folder>: unpacks each stage archive of the
# data folder into <work folder>/<archive's name> (s1map-RGB565.bin, s1map-RGB555.bin, and
# s1map.bin where there is one), each once. Fails when a layout's archive cannot be unpacked; an
# s1map.bin that cannot is left out (the game says what it makes of it).
unpack_stage_archives() {
  local data unzip work=$3 archive
  # absolute: each archive is unpacked from inside its own folder
  data=$(realpath "$1") && unzip=$(realpath "$2") || return 1
  for archive in s1map-RGB565.bin s1map-RGB555.bin s1map.bin; do
    [ -d "$work/$archive" ] && continue
    [ "$archive" != s1map.bin ] || [ -f "$data/$archive" ] || continue
    mkdir -p "$work/$archive"
    (cd "$work/$archive" && "$unzip" -x "$data/$archive" >/dev/null 2>&1) && continue
    rm -rf "$work/$archive"
    [ "$archive" = s1map.bin ] || return 1
  done
}

# banks_of <tile folder> <work folder>: prints the layout whose tile banks (those unpacked in
# <work folder>/s1map-<layout>.bin/s1map/tile) the folder holds: nothing when neither's.
banks_of() {
  local layout found=""
  for layout in RGB565 RGB555; do
    diff -rq "$1" "$2/s1map-$layout.bin/s1map/tile" >/dev/null 2>&1 && found=$layout
  done
  echo "$found"
}

# banks_layout <data folder> <stage_unzip> <work folder>: prints the layout whose banks
# <data folder>/s1map/tile holds: nothing when neither's (banks of the player's own). Fails when an
# archive cannot be unpacked.
banks_layout() {
  unpack_stage_archives "$1" "$2" "$3" || return 1
  banks_of "$1/s1map/tile" "$3"
}

# stage_unpacked <data folder>: true when the stage folder <data folder>/s1map holds a file (an
# ordinary game that ends deletes the files it unpacked and leaves their empty folders).
stage_unpacked() {
  [ -n "$(find "$1/s1map" -type f -print -quit 2>/dev/null)" ]
}

# stage_sums <folder> <work folder>: the record's lines of the stage <folder>/s1map, sorted: every
# file but those of an interrupted write (*.tmp, which stage_pack leaves out), the tile banks only
# where they are neither layout's (the layouts' archives unpacked in <work folder>).
stage_sums() {
  local skip='^$'
  [ -z "$(banks_of "$1/s1map/tile" "$2")" ] || skip='  s1map/tile/'
  (cd "$1" 2>/dev/null && find s1map -type f ! -name '*.tmp' -print0 2>/dev/null | xargs -0r sha256sum) | { grep -v "$skip" || true; } |
    LC_ALL=C sort
}

# recorded <data folder> <pattern>: the record's lines whose name matches <pattern> (fails where
# there is none).
recorded() { grep "  $2" "$1/s1map.sums" 2>/dev/null; }

# record <data folder> <pattern> [<line>...]: the record's lines of names matching <pattern> become
# the lines given (none: they are dropped).
record() {
  local data=$1 pattern=$2 line; shift 2
  {
    grep -v "  $pattern" "$data/s1map.sums" 2>/dev/null || true
    for line in "$@"; do [ -z "$line" ] || printf '%s\n' "$line"; done
  } >"$data/s1map.sums.tmp" && mv -f "$data/s1map.sums.tmp" "$data/s1map.sums"
}

# record_stage <data folder> <folder> <work folder>: the record says s1map/ holds the stage of
# <folder>/s1map (an archive unpacked there, or the stage folder itself once it is packed).
record_stage() {
  local lines
  mapfile -t lines < <(stage_sums "$2" "$3")
  record "$1" 's1map/' "${lines[@]}"
}

# note_copy <data folder>: where s1map.bin is a copy of a layout's archive, the record keeps its
# digest, so that it is still known as one once that archive is replaced.
note_copy() {
  local data=$1
  cmp -s "$data/s1map.bin" "$data/s1map-RGB565.bin" || cmp -s "$data/s1map.bin" "$data/s1map-RGB555.bin" || return 0
  record "$data" 's1map\.bin$' "$(cd "$data" && sha256sum s1map.bin)"
}

# stage_readable <data folder> <stage_unzip>: true when s1map.bin unpacks whole (the game's own
# check of the archive and of each file it holds); false for one cut short or damaged, or none.
stage_readable() {
  local check status=0
  [ -f "$1/s1map.bin" ] && check=$(mktemp -d "$1.check.XXXXXX") || return 1
  (cd "$check" && "$(realpath "$2")" -x "$(realpath "$1")/s1map.bin" >/dev/null 2>&1) || status=1
  rm -rf "$check"
  return $status
}

# set_aside_unreadable <data folder> <stage_unzip> <layout> <name>: an s1map.bin that cannot be
# read (stage_readable) is no stage, an edit's or the demo's: it is copied into a new folder of
# build/demo/kept-edits/ as s1map-unreadable.bin and the archive of <layout> put in its place. Says
# so in a line that starts with "<name>:"; fails, leaving it, where that archive is missing.
set_aside_unreadable() {
  local data=$1 unzip=$2 layout=$3 name=$4 kept
  [ -f "$data/s1map.bin" ] && ! stage_readable "$data" "$unzip" || return 0
  [ -f "$data/s1map-$layout.bin" ] && kept=$(new_kept_folder "$data") &&
    cp -a "$data/s1map.bin" "$kept/s1map-unreadable.bin" && cp -f "$data/s1map-$layout.bin" "$data/s1map.bin" &&
    note_copy "$data" || return 1
  echo "$name: $data/s1map.bin cannot be read (cut short or damaged), so it holds no stage: kept as" \
    "$kept/s1map-unreadable.bin, and s1map-$layout.bin put in its place"
}

# stage_own <data folder> <stage_unzip>: true when s1map.bin is a stage of the player's own (packed
# by hand, or by pack_stage from tile banks of neither layout), not a copy of a layout's archive,
# nor one that cannot be read (stage_readable), which holds no stage at all.
stage_own() {
  local data=$1 copy
  [ -f "$data/s1map.bin" ] || return 1
  cmp -s "$data/s1map.bin" "$data/s1map-RGB565.bin" && return 1
  cmp -s "$data/s1map.bin" "$data/s1map-RGB555.bin" && return 1
  stage_readable "$data" "$2" || return 1
  copy=$(recorded "$data" 's1map\.bin$') || return 0
  ! (cd "$data" && sha256sum -c --status <<<"$copy")
}

# stage_state <data folder> <stage_unzip> <work folder>: prints what the stage folder s1map/ is to
# the stage the data folder plays (s1map.bin where it is the player's own, else the layouts'):
#   none      it holds no file of a stage
#   packed    the archives played hold each of its files as it is
#   stale     it holds, unchanged, the stage it was unpacked from, and the archives hold another
#             (they were copied in since): nothing of its own
#   edited    it differs from the stage it was unpacked from, which the archives still hold: an
#             edit, which an ordinary game's unpacking of s1map.bin would overwrite
#   diverged  it differs from the stage it was unpacked from, and the archives hold another; or,
#             with no record, it differs from every archive: which is newer cannot be told
# Without a record, an archive that holds the folder as it is counts as the one it came from.
# Fails when an archive cannot be unpacked.
stage_state() {
  local data=$1 unzip=$2 work=$3 archive played
  stage_unpacked "$data" || { echo none; return 0; }
  unpack_stage_archives "$data" "$unzip" "$work" || return 1
  played=(s1map-RGB565.bin s1map-RGB555.bin)
  ! stage_own "$data" "$unzip" || played=(s1map.bin)
  stage_sums "$data" "$work" >"$work/folder.sums"
  within() { [ -z "$(LC_ALL=C comm -23 "$work/folder.sums" "$1")" ]; }
  for archive in "${played[@]}"; do
    stage_sums "$work/$archive" "$work" >"$work/$archive.sums"
    within "$work/$archive.sums" && { echo packed; return 0; }
  done
  if recorded "$data" 's1map/' >"$work/record.sums"; then
    LC_ALL=C sort -o "$work/record.sums" "$work/record.sums"
    within "$work/record.sums" && { echo stale; return 0; }
    for archive in "${played[@]}"; do
      cmp -s "$work/$archive.sums" "$work/record.sums" && { echo edited; return 0; }
    done
  else
    for archive in s1map.bin s1map-RGB565.bin s1map-RGB555.bin; do
      [ -d "$work/$archive" ] || continue
      stage_sums "$work/$archive" "$work" >"$work/other.sums"
      within "$work/other.sums" && { echo stale; return 0; }
    done
  fi
  echo diverged
}

# unpack_stage <data folder> <stage_unzip> <work folder>: s1map.bin unpacked into s1map/ (emptied
# first), and recorded.
unpack_stage() {
  local data=$1 unzip=$2 work=$3
  rm -rf "$data/s1map" "$work/s1map.bin"
  unzip=$(realpath "$unzip") && (cd "$data" && "$unzip" -x s1map.bin >/dev/null) &&
    unpack_stage_archives "$data" "$unzip" "$work" && record_stage "$data" "$data" "$work"
}

# pack_stage <data folder> <tools build folder> <work folder> <name>: packs s1map/ once per pixel
# layout, its tile banks replaced by those of the layout's archive, into s1map-RGB565.bin and
# s1map-RGB555.bin; s1map.bin becomes the one of the layout it was unpacked for. A folder whose
# banks are neither layout's (a stage of the player's own) is packed as it is into s1map.bin alone.
# Both archives are made before either replaces the old one; the work folder must be on the data
# folder's file system (the archives are moved in whole). The record then says s1map/ holds the
# packed stage. Says what it packed, in lines that start with "<name>:".
pack_stage() {
  local data=$1 tools=$2 work=$3 name=$4 unpacked layout
  unpacked=$(banks_layout "$data" "$tools/tools/stage_unzip" "$work") ||
    { echo "$name: cannot unpack $data/s1map-RGB565.bin and s1map-RGB555.bin" >&2; return 1; }
  local layouts=(own)
  [ -z "$unpacked" ] || layouts=(RGB565 RGB555)
  for layout in "${layouts[@]}"; do
    mkdir -p "$work/$layout/data"
    cp -a "$data/s1map" "$work/$layout/data/"
    if [ "$layout" != own ]; then
      rm -rf "$work/$layout/data/s1map/tile"
      cp -a "$work/s1map-$layout.bin/s1map/tile" "$work/$layout/data/s1map/"
    fi
    "$tools/tools/stage_pack" "$work/$layout/data" s1map >/dev/null || return 1
  done
  record_stage "$data" "$data" "$work"
  if [ -z "$unpacked" ]; then
    mv -f "$work/own/data/s1map.bin" "$data/s1map.bin"
    echo "$name: the tile banks of $data/s1map are neither layout's: packed as they are into s1map.bin alone"
  else
    for layout in RGB565 RGB555; do
      mv -f "$work/$layout/data/s1map.bin" "$data/s1map-$layout.bin"
      echo "$name: $data/s1map packed into s1map-$layout.bin"
    done
    # One of the layouts' archives, which play-demo.sh replaces by the one of the stored layout.
    cp -f "$data/s1map-$unpacked.bin" "$data/s1map.bin"
    note_copy "$data"
  fi
  rm -rf "$work"/s1map*.bin "$work/own" "$work/RGB565" "$work/RGB555"  # the archives unpacked before
}

# new_kept_folder <data folder>: makes and prints a new folder build/demo/kept-edits/<data
# folder's name>-<date>-<time> beside the data folder, for what the player changed there.
new_kept_folder() {
  local base n=1
  base=$(dirname "$1")/kept-edits/$(basename "$1")-$(date +%Y%m%d-%H%M%S)
  local kept=$base
  while [ -e "$kept" ]; do n=$((n + 1)); kept=$base-$n; done
  mkdir -p "$kept" && echo "$kept"
}

# keep_stage <data folder> <tools build folder> <kept folder>: the stage folder s1map/ packed into
# the kept folder's own stage archives (with the tile banks of the data folder's layouts, as
# pack_stage packs), so that copying the kept folder back into the data folder plays it; a stage
# that cannot be packed is copied there as it is. The data folder is left as it is.
keep_stage() {
  local data=$1 tools=$2 kept=$3 archive copied=()
  rm -rf "$kept/s1map" && cp -a "$data/s1map" "$kept/" || return 1
  for archive in s1map-RGB565.bin s1map-RGB555.bin; do
    [ -e "$kept/$archive" ] || [ ! -e "$data/$archive" ] || { cp -a "$data/$archive" "$kept/" && copied+=("$kept/$archive"); }
  done
  if pack_stage "$kept" "$tools" "$(mktemp -d "$kept.pack.XXXXXX")" keep >/dev/null 2>&1; then
    rm -rf "$kept/s1map"
  else
    rm -f "${copied[@]}"
  fi
  # The record is the data folder's: a copy of it would be taken for that of the folder there.
  rm -rf "$kept/s1map.sums" "$kept".pack.*
}

# settle_stage <data folder> <tools build folder> <work folder> <name> [editor]: sets stage_settled
# to what the stage folder is (stage_state) and clears what holds nothing of its own: a stale
# folder is removed; a diverged one is kept in a new folder of build/demo/kept-edits/ (packed, see
# keep_stage) and removed. Says so in lines that start with "<name>:", and what is played then: the
# archives, or, with "editor", s1map.bin unpacked for the editor. Fails when an archive cannot be
# unpacked or the folder cannot be kept.
settle_stage() {
  local data=$1 tools=$2 work=$3 name=$4 kept then="the archives are played"
  [ "${5:-}" != editor ] || then="the editor gets s1map.bin unpacked"
  stage_settled=$(stage_state "$data" "$tools/tools/stage_unzip" "$work") || return 1
  case $stage_settled in
    stale)
      echo "$name: $data/s1map holds, unchanged, the stage it was unpacked from, which the archives no longer" \
        "hold (they were copied in since): removed; $then"
      rm -rf "$data/s1map" && record "$data" 's1map/' ;;
    diverged)
      kept=$(new_kept_folder "$data") && keep_stage "$data" "$tools" "$kept" || return 1
      echo "$name: $data/s1map holds an edit of another stage than the archives (which is newer cannot be told):" \
        "both kept: $then, and the edit is packed into the archives of $kept;" \
        "to play or edit it instead: cp -a $kept/. $data/"
      rm -rf "$data/s1map" && record "$data" 's1map/' ;;
  esac
}
