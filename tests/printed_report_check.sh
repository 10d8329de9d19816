#!/usr/bin/env bash
# The report_print_test's printout as a reader sees it: the PDF's first page as a picture
# (kept beside it as PDF-1.png) shows the report as a browser prints it, its names in navy
# (#000080), its title and values in green (#006000) and its tables' grey (#C0C0C0) grid, not plain black
# text; its text holds the title; its pages are A4, and the document is titled as the report.
#   tests/printed_report_check.sh PDF
set -euo pipefail
pdf=$1
pdftotext "$pdf" - | grep -qF 'Конфигурация прибора VKD752' || { echo "the printout has no title" >&2; exit 1; }
info=$(pdfinfo -enc UTF-8 "$pdf")
grep -qE '^Page size: .*\(A4\)$' <<<"$info" ||
  { echo "the printout is not on A4: $(grep '^Page size' <<<"$info")" >&2; exit 1; }
grep -qE '^Title: +Конфигурация прибора VKD752 [0-9]+\.[0-9]+\.[0-9]+$' <<<"$info" ||
  { echo "the printout is not titled as the report: $(grep '^Title' <<<"$info" || echo 'no title')" >&2; exit 1; }
pdftoppm -r 100 -f 1 -l 1 -png -singlefile "$pdf" "${pdf%.pdf}-1"
pdftoppm -r 100 -f 1 -l 1 -singlefile "$pdf" "${pdf%.pdf}-1"  # the same page as PPM, for counting
python3 - "${pdf%.pdf}-1.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# P6 header: magic, width, height, maximum value, each after white space.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    end = pos
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[pos:end]); pos = end
pixels = data[pos + 1:]
# Colour, and how far a pixel may lie from it: text is smoothed; the grid's lines are solid.
wanted = {'navy names': ((0x00, 0x00, 0x80), 40), 'green title and values': ((0x00, 0x60, 0x00), 40),
          'grey grid': ((0xC0, 0xC0, 0xC0), 8)}
counts = dict.fromkeys(wanted, 0)
for i in range(0, len(pixels) - 2, 3):
    pixel = pixels[i:i + 3]
    for name, (colour, tolerance) in wanted.items():
        if all(abs(a - c) <= tolerance for a, c in zip(pixel, colour)): counts[name] += 1
missing = [name for name, n in counts.items() if n < 1000]
print('printed page 1:', ', '.join(f'{name} {n} px' for name, n in counts.items()))
sys.exit(f"the printout lacks the report's {', '.join(missing)}" if missing else 0)
PY
