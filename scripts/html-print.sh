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
# The program deletes its print file at exit: print a copy. The copy is titled as the report (its
# caption field, which holds the model and the date) and set on A4, as the users' printers are:
# the browser would otherwise print on US Letter and name the document after the file.
caption=$(LC_ALL=C tr -d '\000' <"$file" |
  LC_ALL=C sed -n "s/.*name='caption' size='20' value='\([^']*\)'.*/\1/p" | head -n 1 |
  LC_ALL=C tr -s ' ' | LC_ALL=C sed 's/^ //; s/ $//')
{ printf '<title>%s</title><style>@page { size: A4; }</style>' "$caption" && cat "$file"; } >"$work/report.html" ||
  exit 1
# Root has no sandbox to run in: Chromium refuses to start as root without this switch.
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir="$work/profile" \
  --print-to-pdf="$work/report.pdf" "file://$work/report.html" || exit 1
"$here/print-to-pdf.sh" <"$work/report.pdf"
