#!/bin/sh
# The bench prefix's print verb of .html files (the configurators' "Печать" hands the report to
# it): the page rendered and printed as a browser prints it, by the host's Chromium headless, and
# the printed job sent to the prefix's printer port (scripts/print-to-pdf.sh), which puts it where
# every printout of the bench goes ($VKD_PDF_OUT). Messages go to build/logs/html-print.log.
#   html-print.sh 'C:\...\report.html'      (run by Wine, which hands over a Windows path)
here=$(dirname "$0")
log=$here/../build/logs/html-print.log
mkdir -p "$(dirname "$log")"
exec >>"$log" 2>&1
file=$(winepath -u "$1") || exit 1
work=$(mktemp -d /tmp/vkd-html-print.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
# The program deletes its print file at exit: print a copy.
cp "$file" "$work/report.html" || exit 1
# Root has no sandbox to run in: Chromium refuses to start as root without this switch.
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir="$work/profile" \
  --print-to-pdf="$work/report.pdf" "file://$work/report.html" || exit 1
"$here/print-to-pdf.sh" <"$work/report.pdf"
