# Shared by build.sh, test.sh and run.sh: packages, builds, the Wine prefix and the display.
# Sourced, never run. Works from any current directory.

VKD_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VKD_BUILD=$VKD_REPO/build
VKD_WIN_BUILD=$VKD_BUILD/win
VKD_NATIVE_BUILD=$VKD_BUILD/tools
VKD_COM_DIR=$VKD_BUILD/com
VKD_SIM=$VKD_NATIVE_BUILD/vkdsim
VKD_LOG_DIR=$VKD_BUILD/logs
VKD_JOBS=${VKD_JOBS:-$(nproc 2>/dev/null || echo 2)}
export VKD_REPO VKD_COM_DIR VKD_SIM

# The Windows version the prefix reports: the programs branch on NT family vs. 9x and on
# major version 6 and later; Windows 7 is the NT branch they were tested against.
VKD_WINE_VERSION=win7
VKD_COM_PORTS=30
# Wine gives the machine's own serial devices (/dev/ttyS*, at most 32) the next free numbers,
# COM31 on: the tests take COM91 and above as ports that do not exist.
# The programs' users run Russian Windows: system texts in Russian, ANSI code page 1251.
VKD_WINE_LOCALE=ru_RU.UTF-8

# Each configurator's model folder in dist/ (its configuration file is the folder's name + ".cfg").
VKD_MODELS=(VKD752 VKD742 VKD741 VKD740 VKD640 VKD750)
declare -A VKD_MODEL_FOLDERS=([VKD752]=VKD752v020025 [VKD742]=VKD742v020020 [VKD741]=VKD741v020024
                              [VKD740]=VKD740v020022 [VKD640]=VKD640v020021 [VKD750]=VKD750v020022)

vkd_log() { printf '== %s\n' "$*" >&2; }

# fonts-wine: Wine's own fonts (without them the caption buttons show letters); locales: the
# Russian locale the programs run in; ghostscript: the test printer's PPD and its PDF writer;
# poppler-utils, imagemagick, xdotool: printed pages and screenshots as pictures, mouse drives;
# unixODBC and its headers for the spreadsheet driver, and python3-xlrd, the independent reader
# of the workbooks it writes; chromium: the browser the HTML reports are checked in.
vkd_packages=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb googletest cmake make gcc g++ libc6-dev
              python3 procps locales ghostscript poppler-utils imagemagick xdotool
              unixodbc unixodbc-dev odbcinst python3-xlrd chromium)

vkd_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

vkd_install_debian_packages() {
  local missing=() p
  for p in "${vkd_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  vkd_log "installing Debian packages: ${missing[*]} (log in build/logs/apt.log)"
  mkdir -p "$VKD_LOG_DIR"
  local log=$VKD_LOG_DIR/apt.log
  if ! { vkd_sudo apt-get update -qq &&
         vkd_sudo env DEBIAN_FRONTEND=noninteractive \
           apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    return 1
  fi
}

vkd_have_wine_locale() {
  locale -a 2>/dev/null | grep -qix "${VKD_WINE_LOCALE/UTF-8/utf8}"
}

vkd_install_locale() {
  vkd_have_wine_locale && return 0
  vkd_log "generating the locale $VKD_WINE_LOCALE"
  local entry="$VKD_WINE_LOCALE UTF-8"
  vkd_sudo sed -i "s/^# *$entry\$/$entry/" /etc/locale.gen
  grep -qx "$entry" /etc/locale.gen || echo "$entry" | vkd_sudo tee -a /etc/locale.gen >/dev/null
  vkd_sudo locale-gen >/dev/null
}

vkd_install_packages() {
  vkd_install_debian_packages
  vkd_install_locale
}

# Each builds everything, or only the targets named.
vkd_build_native() {
  cmake -S "$VKD_REPO" -B "$VKD_NATIVE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$VKD_NATIVE_BUILD" -j "$VKD_JOBS" ${1:+--target "$@"}
}

vkd_build_win() {
  cmake -S "$VKD_REPO" -B "$VKD_WIN_BUILD" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$VKD_REPO/cmake/mingw-w64.cmake" >/dev/null
  cmake --build "$VKD_WIN_BUILD" -j "$VKD_JOBS" ${1:+--target "$@"}
}

# What a run of the programs needs, without the tests: the programs laid out in dist/, the
# prefix's PDF printer, the simulator, the default configurations' writer and the spreadsheet
# driver.
VKD_WIN_PROGRAM_TARGETS=(vkd_loader vkd752_configurator vkd742_configurator vkd741_configurator
                         vkd740_configurator vkd640_configurator vkd750_configurator plotwin pdf_printer)
VKD_NATIVE_PROGRAM_TARGETS=(vkdsim vkd-default-configs xlsodbc)

# Installs the programs over dist/ (or the folder given), laid out as a user unpacks it: the
# loader and each configurator's default configuration file at the root (the loader's default
# settings name the VKD742 type and need its file), each configurator in its model folder with
# its settings file codes.ini, and the loader's beside it. The files a user made there
# (configurations, the loader's settings) stay. Needs both builds.
vkd_layout_dist() {
  local dist=${1:-$VKD_REPO/dist} folder
  cmake --install "$VKD_WIN_BUILD" --prefix "$dist" >/dev/null
  "$VKD_NATIVE_BUILD/vkd-default-configs" "$dist"
  vkd_maker_settings >"$dist/codes.ini"
  vkd_write_access_codes "$dist/VKD752v020025/codes.ini"
  for folder in VKD640v020021 VKD750v020022; do vkd_write_vkd640_group_codes "$dist/$folder/codes.ini"; done
  for folder in VKD742v020020 VKD741v020024 VKD740v020022; do
    vkd_write_vkd74x_group_codes "$dist/$folder/codes.ini"
  done
}

# The maker's web site, which the question on an unsupported firmware version names: none unless
# VKD_MAKER_SITE gives it (the question then advises an update without naming a site).
vkd_maker_settings() {
  printf '[Maker]\r\nMakerSite=%s\r\n' "${VKD_MAKER_SITE:-}"
}

# The VKD752 configurator's access codes, in its settings file beside the program (a registry
# value of the same name under the configurator's key takes precedence). Chosen here; set the
# variables to lay out other codes.
vkd_write_access_codes() {
  { printf '[Codes]\r\nFactoryLevelCode=%s\r\nSecrGroupCode=%s\r\nSelfGroupCode=%s\r\n' \
      "${VKD752_FACTORY_LEVEL_CODE:-517}" "${VKD752_SECR_GROUP_CODE:-284}" "${VKD752_SELF_GROUP_CODE:-39}"
    vkd_maker_settings; } >"$1"
}

# The factory-level code and the group codes of the VKD640's and the VKD750's calibration,
# secrecy and SELF tabs, in the same settings file beside each program; set the variables to lay
# out other codes.
vkd_write_vkd640_group_codes() {
  { printf '[Codes]\r\nFactoryLevelCode=%s\r\nCalibrationGroupCode=%s\r\nSecrGroupCode=%s\r\nSelfGroupCode=%s\r\n' \
      "${VKD640_FACTORY_LEVEL_CODE:-461}" "${VKD640_CALIBRATION_GROUP_CODE:-629}" "${VKD640_SECR_GROUP_CODE:-738}" \
      "${VKD640_SELF_GROUP_CODE:-53}"
    vkd_maker_settings; } >"$1"
}

# The factory-level code and the group codes of the calibration and secrecy tabs of the VKD742,
# VKD741 and VKD740, the same settings file beside each program; the VKD640's group codes unless
# the variables say otherwise.
vkd_write_vkd74x_group_codes() {
  { printf '[Codes]\r\nFactoryLevelCode=%s\r\nCalibrationGroupCode=%s\r\nSecrGroupCode=%s\r\n' \
      "${VKD74X_FACTORY_LEVEL_CODE:-853}" "${VKD74X_CALIBRATION_GROUP_CODE:-629}" "${VKD74X_SECR_GROUP_CODE:-738}"
    vkd_maker_settings; } >"$1"
}

# --- simulators' control ports --------------------------------------------------------------
# The simulator on COMn listens on VKD_CONTROL_PORT_BASE + n (from COM9 on, + 1000 + n: see
# tests/sim_fixture.sh and tests/support/sim_control.h), read when the tests run. A run takes a
# range no other program uses and that no other run of any checkout holds (a lock per range, held
# until the script and its children end), so that runs on one machine never share a port. A base
# given in the environment is taken as it is.
VKD_CONTROL_PORT_SPAN=1100
vkd_pick_control_ports() {
  [ -n "${VKD_CONTROL_PORT_BASE:-}" ] && { export VKD_CONTROL_PORT_BASE; return 0; }
  local ephemeral used base first count i
  # Below the system's ephemeral ports: no outgoing connection takes one of ours meanwhile.
  read -r ephemeral _ </proc/sys/net/ipv4/ip_local_port_range
  used=$(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2>/dev/null |
         while read -r _ local _; do echo $((16#${local##*:})); done | sort -nu)
  count=$(( (ephemeral - 20000) / VKD_CONTROL_PORT_SPAN ))
  (( count > 0 )) || count=1
  first=$(( RANDOM % count ))
  mkdir -p /tmp/vkd-control-ports
  for i in $(seq 0 $((count - 1))); do
    base=$(( 20000 + (first + i) % count * VKD_CONTROL_PORT_SPAN ))
    exec {VKD_CONTROL_PORT_LOCK}>"/tmp/vkd-control-ports/$base.lock"
    if flock -n "$VKD_CONTROL_PORT_LOCK" &&
       ! awk -v low="$base" -v high=$((base + VKD_CONTROL_PORT_SPAN)) \
           '$1 >= low && $1 < high { found = 1 } END { exit !found }' <<<"$used"; then
      export VKD_CONTROL_PORT_BASE=$base
      return 0
    fi
    exec {VKD_CONTROL_PORT_LOCK}>&-
  done
  vkd_log "no free range of simulator control ports"
  return 1
}

# The tests of a CTest log (--repeat until-pass) that failed a run and passed a later one, one
# name a line. A case is known by its number: names may hold blanks (a parameterised case's
# "  # GetParam() = VKD740"), and a long name leaves no dots before the result.
vkd_retried_tests() {
  sed -nE 's/^ *([0-9]+\/[0-9]+ +)?Test +#([0-9]+): (.*[^ .])( \.*)?( +|\*\*\*)(Passed|Failed|Timeout|Exception|Not Run|Skipped|Disabled)\b.*/\2\t\6\t\3/p' "$1" |
    awk -F '\t' '$2 == "Passed" { if (failed[$1]) print $3 } $2 != "Passed" { failed[$1] = 1 }' | sort -u
}

# --- Wine -----------------------------------------------------------------------------------
vkd_wine_env() {
  export WINEPREFIX=$VKD_BUILD/wineprefix
  export WINEARCH=win64
  export WINEDEBUG=${WINEDEBUG:--all}
  # No .NET runtime download prompts in a fresh prefix.
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=}
  # Wine takes the Windows locale, code page and system texts from the Unix locale.
  if vkd_have_wine_locale; then
    export LC_ALL=$VKD_WINE_LOCALE
  else
    vkd_log "locale $VKD_WINE_LOCALE missing: the programs run in the current locale"
  fi
}

vkd_prefix_stamp() {
  printf 'version=%s ports=%s absent=91 com=%s locale=%s unmanaged html-verbs printer=%s\n' "$VKD_WINE_VERSION" "$VKD_COM_PORTS" \
    "$VKD_COM_DIR" "${LC_ALL:-}" "$VKD_PDF_PRINTER"
}

# Wine's console programs (reg, cmd) write to a file in the prefix locale's OEM code page (866 for
# Russian) with CR LF: the prefix log keeps their lines readable, as UTF-8.
vkd_log_wine_output() {
  iconv -f CP866 -t UTF-8 -c | tr -d '\r' >>"$VKD_LOG_DIR/prefix.log"
}

# The prefix's default printer turns every job into a PDF (scripts/print-to-pdf.sh): Wine's
# PostScript driver with Ghostscript's PPD, its port piping the job into ps2pdf. Needs the
# built tools; without them the prefix has no printer (and the print tests fail).
VKD_PDF_PRINTER=PDF
vkd_add_pdf_printer() {
  local tool=$VKD_WIN_BUILD/tools/win/pdf-printer.exe ppd
  ppd=$(ls /usr/share/ghostscript/*/lib/ghostpdf.ppd 2>/dev/null | head -n 1)
  if [ ! -f "$tool" ] || [ -z "$ppd" ]; then
    vkd_log "no PDF printer in the prefix: build the tools and install ghostscript first"
    return 1
  fi
  { wine "$tool" "$VKD_PDF_PRINTER" "$(winepath -w "$ppd")" "$VKD_REPO/scripts/print-to-pdf.sh" 2>&1 </dev/null |
      vkd_log_wine_output; [ "${PIPESTATUS[0]}" -eq 0 ]; } &&
    cp "$ppd" "$WINEPREFIX/drive_c/windows/system32/spool/drivers/x64/3/" && return 0
  vkd_log "the PDF printer could not be made (build/logs/prefix.log)"
  return 1
}

# The verbs of .html files that the configurators' reports go to, host scripts run by Wine:
# "print" renders the page as a browser does and prints it on the PDF printer
# (scripts/html-print.sh), "open" shows it in the host's browser quietly (scripts/html-open.sh).
vkd_add_html_verbs() {
  local verb script
  { wine reg add 'HKCR\.html' /ve /d htmlfile /f &&
    for verb in print open; do
      # A failed winepath prints its message instead of a path: no verb is better than that.
      script=$(winepath -w "$VKD_REPO/scripts/html-$verb.sh" 2>/dev/null) || exit 1
      [[ $script == [A-Za-z]:\\* ]] || exit 1
      wine reg add "HKCR\\htmlfile\\shell\\$verb\\command" /ve /d "\"$script\" \"%1\"" /f || exit 1
    done
  } 2>&1 </dev/null | vkd_log_wine_output
  [ "${PIPESTATUS[0]}" -eq 0 ]
}

# Makes the prefix once; settings are written before the run's own wineserver starts, because
# the port mapping is read when a wineserver starts.
vkd_prepare_prefix() {
  vkd_wine_env
  mkdir -p "$VKD_COM_DIR"
  local stamp=$WINEPREFIX/.vkd-prefix
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(vkd_prefix_stamp)" ]; then
    return 0
  fi
  vkd_log "creating Wine prefix $WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  (unset DISPLAY; wineboot -i >/dev/null 2>&1 </dev/null)
  wineserver -w >/dev/null 2>&1
  # This Wine looks for its own fonts (fonts-wine: Tahoma, MS Sans Serif, Marlett for the
  # caption buttons) only in the prefix's Fonts folder.
  ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  local n
  {
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$VKD_WINE_VERSION" /f
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f
    # Without a window manager Wine waits up to 2 s each time a managed window closes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f
    for n in $(seq 1 "$VKD_COM_PORTS"); do
      wine reg add 'HKLM\Software\Wine\Ports' /v "COM$n" /t REG_SZ /d "$VKD_COM_DIR/COM$n" /f
    done
  } >/dev/null 2>&1 </dev/null
  mkdir -p "$VKD_LOG_DIR"
  local printer=$VKD_PDF_PRINTER
  vkd_add_pdf_printer || printer=none  # a prefix without it is made again next time
  vkd_add_html_verbs || printer=none
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1 || true
  vkd_prefix_stamp | sed "s/printer=.*/printer=$printer/" >"$stamp"
}

# The spreadsheet driver (build/tools/libxlsodbc.so) registered with unixODBC under the name the
# programs' connection string asks for, in a configuration of our own: the machine's ODBC setup
# is neither used nor changed. Its narrow texts are in the programs' ANSI code page.
VKD_XLS_DRIVER_NAME='MICROSOFT EXCEL DRIVER (*.XLS)'
vkd_register_xls_driver() {
  local dir=$VKD_BUILD/odbc
  mkdir -p "$dir"
  printf '[%s]\nDriver = %s\nAnsiCharset = CP1251\n' "$VKD_XLS_DRIVER_NAME" \
    "$VKD_NATIVE_BUILD/libxlsodbc.so" >"$dir/odbcinst.ini"
  : >"$dir/odbc.ini"
  export ODBCSYSINI=$dir ODBCINSTINI=odbcinst.ini ODBCINI=$dir/odbc.ini
}

# One wineserver for the whole run (of the prefix vkd_wine_env chose), with its messages in build/logs/wineserver.log; its
# services must not inherit our pipes. It runs as a child of this script (-f) rather than as a
# daemon: a daemon leads a session of its own, takes the first simulator pty it opens as its
# controlling terminal and, when that pty hangs up, dumps its object tables.
vkd_start_wineserver() {
  mkdir -p "$VKD_LOG_DIR"
  wineserver -f -p >>"$VKD_LOG_DIR/wineserver.log" 2>&1 </dev/null &
  local server=$!
  # Ready once it listens in its server folder (its working directory).
  for _ in $(seq 1 50); do
    [ -S "$(readlink "/proc/$server/cwd" 2>/dev/null)/socket" ] && break
    sleep 0.1
  done
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# A private copy of the bench prefix with its own wineserver and display, for the benchmarks:
# nothing of a test run in progress is disturbed. Sets VKD_BENCH_PREFIX; vkd_end_bench_prefix
# undoes it all.
vkd_bench_prefix() {
  vkd_prepare_prefix
  VKD_BENCH_PREFIX=$(mktemp -d /tmp/vkd-bench-prefix.XXXXXX)
  cp -a "$VKD_BUILD/wineprefix/." "$VKD_BENCH_PREFIX/"
  export WINEPREFIX=$VKD_BENCH_PREFIX
  unset DISPLAY
  VKD_FORCE_XVFB=1 vkd_ensure_display || return 1
  vkd_start_wineserver
}

vkd_end_bench_prefix() {
  vkd_stop_wineserver
  vkd_stop_display
  [ -n "${VKD_BENCH_PREFIX:-}" ] && rm -rf "$VKD_BENCH_PREFIX"
  VKD_BENCH_PREFIX=
}

vkd_stop_wineserver() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# A private copy of the bench prefix with its own display, wineserver and COM links (the
# simulators' links and files under VKD_COM_DIR and VKD_SIM_LOG_DIR), removed on exit, so that a
# script never disturbs a test run of this checkout. `vkd_private_cleanup` is for the script's trap.
VKD_PRIVATE_PREFIX=
vkd_use_private_prefix() {
  vkd_prepare_prefix
  VKD_PRIVATE_PREFIX=$(mktemp -d /tmp/vkd-prefix.XXXXXX)
  cp -a "$VKD_BUILD/wineprefix/." "$VKD_PRIVATE_PREFIX/prefix"
  vkd_wine_env
  export WINEPREFIX=$VKD_PRIVATE_PREFIX/prefix
  # The copy's port map names the private links (read when its wineserver starts).
  sed -i "s|\"$VKD_COM_DIR/COM|\"$VKD_PRIVATE_PREFIX/com/COM|" "$WINEPREFIX/system.reg"
  export VKD_COM_DIR=$VKD_PRIVATE_PREFIX/com VKD_SIM_LOG_DIR=$VKD_PRIVATE_PREFIX/simlogs
  mkdir -p "$VKD_COM_DIR"
  VKD_FORCE_XVFB=1 vkd_ensure_display
  vkd_start_wineserver
}
vkd_private_cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  vkd_stop_display
  [ -n "$VKD_PRIVATE_PREFIX" ] && rm -rf "$VKD_PRIVATE_PREFIX"
  VKD_PRIVATE_PREFIX=
}

# --- display --------------------------------------------------------------------------------
VKD_XVFB_PID=
vkd_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${VKD_FORCE_XVFB:-0}" != 1 ]; then return 0; fi
  local d
  for d in $(seq 91 140); do
    [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] && continue
    Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VKD_XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$d" ] && break
      sleep 0.1
    done
    if kill -0 "$VKD_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$d"
      vkd_log "virtual display $DISPLAY"
      return 0
    fi
  done
  vkd_log "could not start Xvfb"
  return 1
}

vkd_stop_display() {
  [ -n "$VKD_XVFB_PID" ] && kill "$VKD_XVFB_PID" 2>/dev/null || true
  VKD_XVFB_PID=
}
