#!/usr/bin/env bash
# Packs a cross build for Windows: the bundle folder, the portable zip and the
# NSIS installer.
#   package.sh BUILD QT_PREFIX VERSION
# The bundle holds the four programs, the DLLs they import (found by walking
# the import tables, the plugins' too), the platform and style plugins, the
# knowledge base, the user guide, the licence and the manual pages as text.
set -euo pipefail
build=$(realpath "$1"); qt=$(realpath "$2"); version=$3
root=$(realpath "$(dirname "$0")/../..")
stage=$build/bundle/Quendrel
rm -rf "$build/bundle"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/doc"

programs=(quendrel quendrel-check quendrel-report quendrel-kb)
for program in "${programs[@]}"; do
  cp "$build/$program.exe" "$stage/"
done
# The program loads only these two plugins: it draws its own pictures from
# PNG and BMP, which QtGui reads without a plugin.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"

# --- the DLLs, by the import tables ---------------------------------------------
mingw_dirs=()
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  found=$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)
  [ -f "$found" ] && mingw_dirs+=("$(dirname "$(realpath "$found")")")
done
search_dirs=("$qt/bin" "${mingw_dirs[@]}")

find_dll() {  # a DLL by name, in any case, in the search folders
  local dir match
  for dir in "${search_dirs[@]}"; do
    match=$(find "$dir" -maxdepth 1 -iname "$1" -print -quit)
    [ -n "$match" ] && { echo "$match"; return 0; }
  done
  return 1
}

# A DLL of Windows itself has an import library of the same name in MinGW,
# or is one of its API sets.
is_system_dll() {
  local base
  base=$(echo "${1%.*}" | tr '[:upper:]' '[:lower:]')
  case $base in api-ms-win-*|ext-ms-win-*) return 0 ;; esac
  [ -f "/usr/x86_64-w64-mingw32/lib/lib$base.a" ]
}

queue=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
declare -A seen=()
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r name; do
    key=$(echo "$name" | tr '[:upper:]' '[:lower:]')
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    if dll=$(find_dll "$name"); then
      cp "$dll" "$stage/"
      queue+=("$stage/$(basename "$dll")")
    elif ! is_system_dll "$name"; then
      echo "package.sh: $(basename "$file") needs $name, which is neither Qt's, MinGW's nor Windows' own" >&2
      exit 1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Printing is built into Qt's print support DLL on Windows: no plugin.
[ -f "$stage/Qt6PrintSupport.dll" ] || { echo "package.sh: Qt6PrintSupport.dll is not in the bundle" >&2; exit 1; }

# Symbols are of no use to the user: the build keeps its own copies.
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -print0 | xargs -0 x86_64-w64-mingw32-strip --strip-unneeded

# --- data and documents, with Windows line ends where a person reads them --------
cp "$root/data/paras.txt" "$root/data/matrices.txt" "$root/data/logo.bmp" "$stage/"
# Beside the program, where Help > Quendrel Help looks for it.
cp "$build/user-guide.html" "$stage/"
sed 's/$/\r/' "$root/LICENSE" > "$stage/LICENSE.txt"
for page in "$root"/docs/man/*.1; do
  name=$(basename "$page" .1)
  groff -t -man -Tascii -P-cbou "$page" | sed 's/$/\r/' > "$stage/doc/$name.txt"
done

echo "The bundle ($(du -sh "$stage" | cut -f1)):"
(cd "$stage" && find . -type f | sort | sed 's|^\./|  |')

# --- the zip ---------------------------------------------------------------------
zip=$build/Quendrel-$version-win64.zip
rm -f "$zip"
python3 - "$stage" "$zip" "Quendrel-$version" <<'PY'
import os, sys, zipfile
stage, out, top = sys.argv[1:]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, _, files in sorted(os.walk(stage)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            z.write(path, os.path.join(top, os.path.relpath(path, stage)))
PY

# --- the installer ---------------------------------------------------------------
# The installer installs, and the uninstaller removes, exactly the bundle's
# files, listed here from the bundle itself.
nsis=$build/nsis
mkdir -p "$nsis"
: > "$nsis/install-files.nsh"
: > "$nsis/uninstall-files.nsh"
while read -r folder; do
  rel=${folder#"$stage"}; rel=${rel#/}
  win=${rel//\//\\}
  echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >> "$nsis/install-files.nsh"
  while read -r file; do
    echo "File \"$file\"" >> "$nsis/install-files.nsh"
    echo "Delete \"\$INSTDIR\\${win:+$win\\}$(basename "$file")\"" >> "$nsis/uninstall-files.nsh"
  done < <(find "$folder" -maxdepth 1 -type f | sort)
done < <(find "$stage" -type d | sort)
# Sub-folders after their files, deepest first; each only if empty.
find "$stage" -mindepth 1 -type d | sort -r | while read -r folder; do
  rel=${folder#"$stage/"}
  echo "RMDir \"\$INSTDIR\\${rel//\//\\}\"" >> "$nsis/uninstall-files.nsh"
done
size_kb=$(du -sk "$stage" | cut -f1)
IFS=. read -r major minor patch tweak <<< "$version"
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DVI_VERSION="$major.${minor:-0}.${patch:-0}.${tweak:-0}" \
  -DNSIS_DIR="$nsis" -DICON="$build/icons/quendrel.ico" -DLICENSE="$stage/LICENSE.txt" \
  -DSIZE_KB="$size_kb" -DOUTFILE="$build/Quendrel-$version-setup.exe" \
  "$root/share/windows/quendrel.nsi"
ls -l "$zip" "$build/Quendrel-$version-setup.exe"
