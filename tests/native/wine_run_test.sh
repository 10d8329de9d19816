#!/bin/sh
# The Wine runner of the Windows test cases: a helper that the program starts inherits none of
# the case's own output, while the case still gets the program's standard error and exit status,
# Wine's errors of starting it, and a line naming a failing status.
#   wine_run_test.sh <path of wine-run.sh>
set -u
runner=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# A stand-in for wine: it notes what its standard error is, which a helper it started would
# inherit (as the desktop process inherits it from Wine), then speaks on it and fails.
mkdir "$dir/bin"
cat > "$dir/bin/wine" <<'STANDIN'
#!/bin/sh
readlink "/proc/$$/fd/2" > "$STANDIN_FD2"
echo "stand-in: $* [$WINEDEBUG]" >&2
exit 3
STANDIN
chmod +x "$dir/bin/wine"

PATH="$dir/bin:$PATH" WINEDEBUG=-all STANDIN_FD2="$dir/fd2" "$runner" prog.exe --flag 2>"$dir/case-stderr" >"$dir/case-stdout"
status=$?
fail=0
[ "$status" -eq 3 ] || { echo "exit status $status, expected 3"; fail=1; }
# The program's own words, with Wine's load and start errors let through, then its status.
expected='stand-in: prog.exe --flag [-all,err+module,err+process]
wine-run: prog.exe ended with exit status 3'
[ "$(cat "$dir/case-stderr")" = "$expected" ] || { echo "case stderr: $(cat "$dir/case-stderr")"; fail=1; }
inherited=$(cat "$dir/fd2")
case "$inherited" in
  "$dir"/case-*) echo "a helper would hold the case's output: $inherited"; fail=1 ;;
esac
[ "$fail" -eq 0 ] && echo "wine runner: ok"
exit $fail
