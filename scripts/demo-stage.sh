# Sourced by scripts/play-demo.sh and scripts/edit-demo.sh: the demo's stage in its data folder.
# The game draws a stage's tile banks as stored, so the data folder holds the stage archive of
# each layout (s1map-RGB565.bin, s1map-RGB555.bin) beside the one the game opens (s1map.bin). The
# banks are never edited (the editor paints cells with them), so the banks in an unpacked stage
# folder tell the layout it was unpacked for. The editor works on the unpacked folder s1map/, and an
# ordinary game unpacks s1map.bin over it: an edit lives there until it is packed.

# unpack_stage_archives <data folder> <stage_unzip> <work folder>: unpacks each stage archive of the
# data folder into <work folder>/<archive's name> (s1map-RGB565.bin, s1map-RGB555.bin, and
# s1map.bin where there is one), each once. Fails when an archive cannot be unpacked.
unpack_stage_archives() {
  local data=$1 unzip=$2 work=$3 archive
  for archive in s1map-RGB565.bin s1map-RGB555.bin s1map.bin; do
    [ -d "$work/$archive" ] && continue
    [ "$archive" != s1map.bin ] || [ -f "$data/$archive" ] || continue
    mkdir -p "$work/$archive"
    (cd "$work/$archive" && "$unzip" -x "$data/$archive" >/dev/null) || return 1
  done
}

# banks_layout <data folder> <stage_unzip> <work folder>: prints the layout whose banks
# <data folder>/s1map/tile holds (those of <work folder>/s1map-<layout>.bin/s1map/tile): nothing
# when neither's (banks of the player's own). Fails when an archive cannot be unpacked.
banks_layout() {
  local data=$1 unzip=$2 work=$3 layout found=""
  unpack_stage_archives "$data" "$unzip" "$work" || return 1
  for layout in RGB565 RGB555; do
    diff -rq "$data/s1map/tile" "$work/s1map-$layout.bin/s1map/tile" >/dev/null 2>&1 && found=$layout
  done
  echo "$found"
}

# stage_unpacked <data folder>: true when the stage folder <data folder>/s1map holds a file (an
# ordinary game that ends deletes the files it unpacked and leaves their empty folders).
stage_unpacked() {
  [ -n "$(find "$1/s1map" -type f -print -quit 2>/dev/null)" ]
}

# stage_state <data folder> <stage_unzip> <work folder>: prints what the stage folder s1map/ is to
# its archives, from the files each archive lists and the folder's files of those names:
#   none    it holds no file of the stage
#   packed  an archive holds each of its files as it is (the tile banks as either layout's)
#   edited  no archive does: maps, scripts or objects changed, or tile banks of the player's own,
#           which an ordinary game's unpacking of s1map.bin would overwrite
# Fails when an archive cannot be unpacked.
stage_state() {
  local data=$1 unzip=$2 work=$3 banks archive file found=""
  stage_unpacked "$data" || { echo none; return 0; }
  banks=$(banks_layout "$data" "$unzip" "$work") || return 1
  for archive in s1map.bin s1map-RGB565.bin s1map-RGB555.bin; do
    [ -d "$work/$archive" ] || continue
    local kept=yes
    while IFS= read -r -d '' file; do
      file=${file#"$work/$archive/"}
      [ -e "$data/$file" ] || continue
      found=yes
      [ -n "$banks" ] && [[ $file == s1map/tile/* ]] && continue
      cmp -s "$data/$file" "$work/$archive/$file" || { kept=""; break; }
    done < <(find "$work/$archive" -type f -print0)
    [ -n "$kept" ] || continue
    [ -n "$found" ] && echo packed || echo none
    return 0
  done
  echo edited
}

# pack_stage <data folder> <tools build folder> <work folder> <name>: packs s1map/ once per pixel
# layout, its tile banks replaced by those of the layout's archive, into s1map-RGB565.bin and
# s1map-RGB555.bin; s1map.bin becomes the one of the layout it was unpacked for. A folder whose
# banks are neither layout's (a stage of the player's own) is packed as it is into s1map.bin alone.
# Both archives are made before either replaces the old one; the work folder must be on the data
# folder's file system (the archives are moved in whole). Says what it packed, in lines that start
# with "<name>:".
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
  fi
  rm -rf "$work"/s1map*.bin "$work/own" "$work/RGB565" "$work/RGB555"  # the archives unpacked before
}
