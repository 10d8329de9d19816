#!/bin/sh
# Runs a Windows program under Wine for CTest, its standard error through a file.
# Wine starts its desktop process (explorer /desktop) from whichever process first needs a
# window on the desktop, and that helper inherits the process's Unix standard error; it lives
# until the desktop has had no user for a while. CTest ends a case only at end-of-file on the
# case's output, so the case whose process started the desktop would not end while other
# cases keep the desktop in use, under a loaded parallel run until the time-out. A helper now
# holds only the file. Standard output stays the live pipe (the desktop gets /dev/null for it).
#
# Wine's own errors of loading and starting a process reach the case's output whatever else the
# debug channels say, and a failing status is named: a program that never started, or died before
# its first line, still says why.
err=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || { echo "wine-run: no temporary file for $1" >&2; exit 1; }
WINEDEBUG="${WINEDEBUG:+$WINEDEBUG,}err+module,err+process" wine "$@" 2>"$err"
status=$?
cat "$err" >&2
rm -f "$err"
[ "$status" -eq 0 ] || echo "wine-run: $1 ended with exit status $status" >&2
exit $status
