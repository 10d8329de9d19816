#!/bin/sh
# The bench prefix's open verb of .html files (the configurators' "Экспорт в HTML" opens the
# report with it): the report shown in the host's browser, whose messages go to
# build/logs/html-open.log rather than the terminal. Where no browser can show it, one line on
# standard error says so and where the report is.
#   html-open.sh 'C:\...\report.html'       (run by Wine, which hands over a Windows path)
here=$(dirname "$0")
log=$here/../build/logs/html-open.log
mkdir -p "$(dirname "$log")"
file=$(winepath -u "$1" 2>>"$log") || file=$1
say() { echo "html-open: $1; the report is $file" >&2; }
[ -n "${DISPLAY:-}" ] || { say "no display to show the report on"; exit 1; }
if [ "$(id -u)" -ne 0 ] && command -v xdg-open >/dev/null; then
  set -- xdg-open "file://$file"
elif command -v chromium >/dev/null; then
  # Root has no sandbox to run in: Chromium refuses to start as root without this switch.
  set -- chromium --no-sandbox --no-first-run --user-data-dir="${TMPDIR:-/tmp}/vkd-html-open-$(id -u)" \
    "file://$file"
else
  say "no browser to show the report"
  exit 1
fi
echo "$(date '+%F %T') $*" >>"$log"
"$@" >>"$log" 2>&1 </dev/null &
