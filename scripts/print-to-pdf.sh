#!/bin/sh
# The test prefix's printer port: a print job on standard input becomes the PDF $VKD_PDF_OUT
# (default build/print/last.pdf), written whole or not at all. A job is PostScript (Wine's
# printer driver), or a PDF already (the .html print verb's page, rendered by a browser).
out=${VKD_PDF_OUT:-$(dirname "$0")/../build/print/last.pdf}
mkdir -p "$(dirname "$out")"
cat >"$out.job" || exit 1
if [ "$(head -c 4 "$out.job")" = "%PDF" ]; then
  mv -f "$out.job" "$out"
else
  ps2pdf "$out.job" "$out.part" && mv -f "$out.part" "$out"
  status=$?
  rm -f "$out.job"
  exit $status
fi
