#!/bin/sh
# Runs a Windows program under Wine for CTest, its standard error through a file.
# Wine starts its desktop process (explorer /desktop) from whichever process first needs a
# window on the desktop, and that helper inherits the process's Unix standard error; it lives
# until the desktop has had no user for a while. CTest ends a case only at end-of-file on the
# case's output, so the case whose process started the desktop would not end while other
# cases keep the desktop in use, under a loaded parallel run until the time-out. A helper now
# holds only the file. Standard output stays the live pipe (the desktop gets /dev/null for it).
err=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 1
wine "$@" 2>"$err"
status=$?
cat "$err" >&2
rm -f "$err"
exit $status
