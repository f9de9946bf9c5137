#!/usr/bin/env bash
# scripts/wine-run.sh starts a program once more, and only once, when Wine failed before the
# program ran ("wine client error:0:" first on its error output, nothing on its output: the
# server it met was ending), and never when the program itself failed. A stand-in "wine" on the
# PATH plays each case (and answers the set-up of the prefix).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix"
: >"$work/prefix/system.reg"
# The stand-in counts its starts per program; <name>.plan lists what each start does, one line a
# start: "unreached" (the server was ending), "ran" (exit 0), "fail" (exit 3), "died" (output,
# then a client error).
cat >"$work/bin/wine" <<'STUB'
#!/usr/bin/env bash
name=$1
n=$(( $(cat "$WORK/$name.count" 2>/dev/null || echo 0) + 1 ))
echo $n >"$WORK/$name.count"
case $(sed -n "${n}p" "$WORK/$name.plan") in
  unreached) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  ran) echo "$name ran"; exit 0 ;;
  fail) echo "$name: bad input" >&2; exit 3 ;;
  died) echo "$name started"; echo "wine client error:2c: recvmsg: Connection reset by peer" >&2; exit 1 ;;
esac
STUB
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"

failed=0
# check <program> <plan> <exit code> <starts> <text>...: the run's exit code, the program's starts,
# and texts its output holds
check() {
  local name=$1 plan=$2 want_rc=$3 want_starts=$4; shift 4
  tr ' ' '\n' <<<"$plan" >"$work/$name.plan"
  out=$(PATH="$work/bin:$PATH" WORK=$work DISPLAY=:0 bash "$root/scripts/wine-run.sh" --arch win32 \
          --prefix "$work/prefix" "$name" 2>&1)
  rc=$?
  starts=$(cat "$work/$name.count")
  local text missing=""
  for text in "$@"; do grep -qF -- "$text" <<<"$out" || missing+=" \"$text\""; done
  if [ $rc -ne "$want_rc" ] || [ "$starts" -ne "$want_starts" ] || [ -n "$missing" ]; then
    echo "FAILED $name ($plan): exit $rc, $starts starts; wanted exit $want_rc, $want_starts starts;${missing:+ missing$missing}"
    sed 's/^/  /' <<<"$out"
    failed=1
  else
    echo "ok $name ($plan): exit $rc after $starts starts"
  fi
}
check again.exe "unreached ran" 0 2 "again.exe ran" \
  "could not reach its server before again.exe started; starting it again"
check once-only.exe "unreached unreached ran" 1 2 "wine client error:0:"
check own-failure.exe "fail ran" 3 1 "bad input"
check died-running.exe "died ran" 1 1 "died-running.exe started"
check first-time.exe "ran" 0 1 "first-time.exe ran"
exit $failed
