#!/usr/bin/env bash
# The reports html_report_test left in FOLDER, opened in headless Chromium: the document as the
# browser decoded and parsed it (rows, value texts, groups, Cyrillic, markup from the
# configuration kept as text), the page as printed (title and group texts readable), and a
# screenshot of each kept beside it (FOLDER/*.png).
#   tests/html_report_browser.sh FOLDER
set -euo pipefail
folder=$(cd "$1" && pwd)
browser=$(command -v chromium || true)
[ -n "$browser" ] || { echo "chromium is not installed" >&2; exit 1; }
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
failed=0

run_browser() { "$browser" --headless --no-sandbox --disable-gpu --user-data-dir="$profile" "$@" 2>/dev/null; }

# file, then texts the parsed document holds ("--absent": texts it must not hold from there on),
# "--printed" texts the printed page shows.
check() {
  local file=$1 dom printed mode=holds
  shift
  dom=$(run_browser --dump-dom "file://$folder/$file")
  run_browser --print-to-pdf="$folder/${file%.html}.pdf" "file://$folder/$file" >/dev/null
  run_browser --window-size=700,2600 --screenshot="$folder/${file%.html}.png" "file://$folder/$file" >/dev/null
  printed=$(pdftotext "$folder/${file%.html}.pdf" - | tr -s ' \n' ' ')
  for wanted in "$@"; do
    case $wanted in --absent) mode=absent; continue ;; --printed) mode=printed; continue ;; esac
    case $mode in
      holds) grep -qF -- "$wanted" <<<"$dom" || { echo "$file: no '$wanted'" >&2; failed=1; } ;;
      absent) ! grep -qF -- "$wanted" <<<"$dom" || { echo "$file: holds '$wanted'" >&2; failed=1; } ;;
      printed) grep -qF -- "$wanted" <<<"$printed" || { echo "$file: does not show '$wanted'" >&2; failed=1; } ;;
    esac
  done
}

check vkd752_fullest.html "&nbsp;ТХА  ( K )</font>" "&nbsp;4 ... 20 мА</font>" "&nbsp;X10, Y10</font>" \
  "&nbsp;-1234.5</font>" "&nbsp;wtPt</font>" \
  --printed "Конфигурация прибора VKD752" "Группа GrAF Параметры графика коррекции уставки" \
  "Группа SECr Параметры секретности"
check vkd752_key_outputs.html "&nbsp;  датчик откл.</font>" "&nbsp;Управление от ПК, RS-485</font>" \
  "&nbsp;V.tOF</font>" "&nbsp;38.4</font>" --absent "GrAF" "&nbsp;mdSt</font>" "&nbsp;diS4</font>"
check vkd752_graph_displays.html "&nbsp;diS2</font>" "&nbsp;diS4</font>" "&nbsp;nOdE</font>" \
  --absent "&nbsp;diS3</font>" "&nbsp;diS5</font>"
check vkd752_markup.html "&nbsp;&lt;b&gt;&amp;'\"x</font>" "&nbsp;11b</font>" --absent "<b>&amp;" \
  --printed "<b>&'\"x"
check vkd742_mixed.html "&nbsp;&lt;i&gt;1&lt;/i&gt;</font>" "&nbsp;Обр. упр. нагрев.</font>" \
  "&nbsp;ТХА  ( K )</font>" "кан. 1" --absent "<i>1</i>" \
  --printed "Конфигурация прибора VKD742" "<i>1</i>" "Группа LvoU Настройки регулирования и регистрации"
exit $failed
