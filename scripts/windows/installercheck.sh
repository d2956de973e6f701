#!/usr/bin/env bash
# Tries the installer under Wine, in a Wine prefix made afresh:
#   installercheck.sh SETUP_EXE BUNDLE_DIR EXPECTED_REPORT WORKDIR [SCREENSHOT]
# 1. a silent install for the current user: every file of the bundle (and the
#    uninstaller) in %LOCALAPPDATA%\Programs\Quendrel, the Start-menu shortcut
#    starting the program in that folder, the Apps & features entry, .dtt;
# 2. the installed quendrel-report.exe writes EXPECTED_REPORT's bytes;
# 3. quendrel.exe starts on the `windows` platform under Xvfb with its window
#    and the welcome dialog (saved as SCREENSHOT when given);
# 4. a silent uninstall removes all that and leaves a project the user saved
#    in the folder;
# 5. a silent install for all users into a folder given with /D=, and its
#    silent uninstall, which leaves nothing.
set -euo pipefail
setup=$(realpath "$1"); bundle=$(realpath "$2"); expected=$(realpath "$3"); work=$4; screenshot=${5:-}
root=$(realpath "$(dirname "$0")/../..")
source "$root/scripts/windows/wine.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
quendrel_wine_prefix "$work/wineprefix"
trap 'wineserver -k 2>/dev/null || true; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT

fail() { echo "installercheck: $*" >&2; exit 1; }
unix_path() { winepath -u "$1" 2>/dev/null; }
expand() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }
reg_value() {  # KEY VALUE: the data of a registry value, empty when there is none
  wine reg query "$1" ${2:+/v "$2"} 2>/dev/null | tr -d '\r' | sed -n "s/^ *${2:-(Default)} *REG_[A-Z_]* *//p" | head -1
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }
expected_files() { (cd "$bundle" && find . -type f | sed 's|^\./||'; echo uninstall.exe) | sort; }
installed_files() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
# The working folder and icon of a shell link (.lnk), from its string data.
shortcut_fields() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
pos = 76
if flags & 0x01:  # HasLinkTargetIDList
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
if flags & 0x02:  # HasLinkInfo
    pos += struct.unpack_from("<I", data, pos)[0]
unicode = flags & 0x80
fields = {}
for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "workdir"), (0x20, "arguments"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", data, pos)[0]
        size = count * (2 if unicode else 1)
        raw = data[pos + 2:pos + 2 + size]
        fields[name] = raw.decode("utf-16-le" if unicode else "latin-1")
        pos += 2 + size
print(fields.get("workdir", ""))
print(fields.get("icon", ""))
PY
}

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendrel'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendrel'

# Console programs and one GUI program (no console window opens with it).
for exe in quendrel quendrel-check quendrel-report quendrel-kb; do
  subsystem=$(x86_64-w64-mingw32-objdump -p "$bundle/$exe.exe" | sed -n 's/^Subsystem\s*//p')
  case $exe:$subsystem in
    quendrel:*"Windows GUI"*|quendrel-*:*"Windows CUI"*) ;;
    *) fail "$exe.exe has the subsystem $subsystem" ;;
  esac
done

echo "1. Silent install for the current user"
wine "$setup" /S /CurrentUser
wineserver --wait
local_appdata=$(expand '%LOCALAPPDATA%')
install_win="$local_appdata\\Programs\\Quendrel"
install=$(unix_path "$install_win")
[ -d "$install" ] || fail "nothing installed in $install_win"
diff <(expected_files) <(installed_files "$install") || fail "the installed files are not the bundle's"
[ -f "$install/Qt6PrintSupport.dll" ] || fail "Qt's print support is not installed"
start_menu=$(unix_path "$(expand '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs")
[ -f "$start_menu/Quendrel.lnk" ] || fail "no Start-menu shortcut"
mapfile -t shortcut < <(shortcut_fields "$start_menu/Quendrel.lnk")
[ "${shortcut[0]}" = "$install_win" ] || fail "the shortcut starts in '${shortcut[0]}', not $install_win"
[ "${shortcut[1]}" = "$install_win\\quendrel.exe" ] || fail "the shortcut's icon is '${shortcut[1]}'"
[ "$(reg_value "$uninstall_key" DisplayName)" = Quendrel ] || fail "no Apps & features entry"
version=$(reg_value "$uninstall_key" DisplayVersion)
publisher=$(reg_value "$uninstall_key" Publisher)
icon=$(reg_value "$uninstall_key" DisplayIcon)
[ -n "$version" ] && [ -n "$publisher" ] && [ "$icon" = "$install_win\\quendrel.exe,0" ] ||
  fail "the Apps & features entry lacks version, publisher or icon"
[ "$(reg_value 'HKCU\Software\Classes\.dtt')" = Quendrel.Project ] || fail ".dtt is not registered"
command=$(reg_value 'HKCU\Software\Classes\Quendrel.Project\shell\open\command')
[ "$command" = "\"$install_win\\quendrel.exe\" --knowledge-base \"$install_win\" \"%1\"" ] ||
  fail "a project opens with '$command'"
echo "   files, shortcut (working folder $install_win), Apps & features ($version, $publisher), .dtt: as they should be"

echo "2. The installed quendrel-report.exe"
(cd "$install" && wine ./quendrel-report.exe --level 2 > "$work/report.txt")
cmp "$work/report.txt" "$expected" || fail "the installed quendrel-report.exe wrote other bytes"
echo "   writes the same bytes as the Linux build ($(wc -c < "$work/report.txt") bytes)"

echo "3. quendrel.exe on the windows platform under Xvfb"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 2
(cd "$install" && env -u QT_QPA_PLATFORM wine ./quendrel.exe >/dev/null 2>&1 &) 2>/dev/null
window="" dialog=""
for _ in $(seq 1 120); do
  window=$(xdotool search --name 'Morvek Asset Management Screening Tool' 2>/dev/null | head -1 || true)
  dialog=$(xdotool search --name '^Welcome to Quendrel$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && [ -n "$dialog" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "the main window did not show"
[ -n "$dialog" ] || fail "the welcome dialog did not show"
sleep 2
if [ -n "$screenshot" ]; then
  # The screen cut to the main window, which the dialog sits on.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -display "$display" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"
  echo "   window and welcome dialog shown; saved $screenshot"
else
  echo "   window and welcome dialog shown"
fi
wineserver -k 2>/dev/null || true
wineserver --wait 2>/dev/null || true
kill "$xvfb" 2>/dev/null || true
xvfb=""
unset DISPLAY
quendrel_wine_prefix "$WINEPREFIX"

echo "4. Silent uninstall; a project saved in the folder stays"
printf 'a project of the user\n' > "$install/my screening.dtt"
wine "$install/uninstall.exe" /S
wineserver --wait
[ "$(installed_files "$install")" = "my screening.dtt" ] ||
  fail "the uninstaller left $(installed_files "$install" | tr '\n' ' ')"
[ ! -e "$start_menu/Quendrel.lnk" ] || fail "the shortcut is still there"
! reg_key_exists "$uninstall_key" || fail "the Apps & features entry is still there"
! reg_key_exists 'HKCU\Software\Classes\.dtt' || fail ".dtt is still registered"
! reg_key_exists 'HKCU\Software\Classes\Quendrel.Project' || fail "the project type is still registered"
echo "   everything it installed is gone; the user's project stays"

echo "5. Silent install for all users into a folder of one's choice, and uninstall"
target_win='C:\Program Files\Quendrel Test'
# /D= takes the rest of the command line as it stands, blanks and all, with
# no quotes: through cmd, which passes it on unquoted.
wine cmd /c "$(winepath -w "$setup") /S /AllUsers /D=$target_win"
wineserver --wait
target=$(unix_path "$target_win")
diff <(expected_files) <(installed_files "$target") || fail "the installed files are not the bundle's"
common_menu=$(unix_path "$(expand '%PROGRAMDATA%')\\Microsoft\\Windows\\Start Menu\\Programs")
[ -f "$common_menu/Quendrel.lnk" ] || fail "no Start-menu shortcut for all users"
[ "$(reg_value "$machine_key" InstallLocation)" = "$target_win" ] || fail "no Apps & features entry for all users"
wine "$target/uninstall.exe" /S
wineserver --wait
[ ! -e "$target" ] || fail "the uninstaller left $target"
[ ! -e "$common_menu/Quendrel.lnk" ] || fail "the shortcut for all users is still there"
! reg_key_exists "$machine_key" || fail "the Apps & features entry for all users is still there"
echo "   installed in $target_win for all users, and removed without a trace"
echo "Installer check passed"
