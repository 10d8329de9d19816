#!/bin/sh
# The test prefix's printer port: a print job (PostScript) on standard input becomes the PDF
# $VKD_PDF_OUT (default build/print/last.pdf), written whole or not at all.
out=${VKD_PDF_OUT:-$(dirname "$0")/../build/print/last.pdf}
mkdir -p "$(dirname "$out")"
ps2pdf - "$out.part" && mv -f "$out.part" "$out"
