# Sourced by scripts/play-demo.sh and scripts/edit-demo.sh: the pixel layout of the demo's stage.
# The game draws a stage's tile banks as stored, so the data folder holds the stage archive of
# each layout (s1map-RGB565.bin, s1map-RGB555.bin). The banks are never edited (the editor paints
# cells with them), so the banks in an unpacked stage folder tell the layout it was unpacked for.

# banks_layout <data folder> <stage_unzip> <work folder>: unpacks the stage archive of each layout
# into <work folder>/<layout> (its banks in <work folder>/<layout>/s1map/tile) and prints the
# layout whose banks <data folder>/s1map/tile holds: nothing when neither's (banks of the player's
# own). Fails when an archive cannot be unpacked.
banks_layout() {
  local data=$1 unzip=$2 work=$3 layout found=""
  for layout in RGB565 RGB555; do
    mkdir -p "$work/$layout"
    (cd "$work/$layout" && "$unzip" -x "$data/s1map-$layout.bin" >/dev/null) || return 1
    diff -rq "$data/s1map/tile" "$work/$layout/s1map/tile" >/dev/null 2>&1 && found=$layout
  done
  echo "$found"
}
