#!/usr/bin/env bash
# Checks the install tree as a packager, a desktop and a user meet it.
# usage: installcheck.sh STEP BUILD_DIR PREFIX SOURCE_DIR VERSION APP_ID BUILD_REPORT_TOOL
#   install        installs the build into PREFIX, replacing what was there
#   tree           every expected file, every program with its manual page
#   desktop-entry  desktop-file-validate, and the entry starts in the installed knowledge base and
#                  opens project files
#   metainfo       appstreamcli validate, with the project's version as the release
#   mime           the desktop's MIME database, built from the installed tree, gives *.dtt files the
#                  project type through xdg-mime, as GNOME and as a desktop xdg-mime does not know
#   man-pages      every page renders without a warning
#   report         the installed quendrel-report, started elsewhere, writes the build's bytes
#   user-guide     the installed guide is valid HTML (tidy), every link and picture in it resolves, and it
#                  lies where the installed program looks for it
#   version        every installed program prints the project's version, and its help, without a
#                  display
set -euo pipefail
step=$1 build=$2 prefix=$3 source=$4 version=$5 id=$6 build_report=$7
project_type=application/x-quendrel-project

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

png_size() {
  local bytes
  read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((bytes[2] << 8) + bytes[3]))x$(((bytes[6] << 8) + bytes[7]))"
}

case $step in
install)
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  ;;

tree)
  expected=(
    bin/quendrel bin/quendrel-check bin/quendrel-report bin/quendrel-kb
    share/quendrel/paras.txt share/quendrel/matrices.txt share/quendrel/logo.bmp
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/mime/packages/$id.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    "share/icons/hicolor/48x48/apps/$id.png"
    "share/icons/hicolor/256x256/apps/$id.png"
    share/doc/quendrel/copyright share/doc/quendrel/changelog.gz share/doc/quendrel/user-guide.html
  )
  for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
  done
  stray=$(find "$prefix" -type f ! -path "$prefix/bin/*" ! -path "$prefix/share/*")
  [ -z "$stray" ] || fail "installed outside bin/ and share/: $stray"
  for program in "$prefix"/bin/*; do
    [ -x "$program" ] || fail "$program is not executable"
    name=$(basename "$program")
    [ -f "$prefix/share/man/man1/$name.1.gz" ] || fail "$name has no manual page"
  done
  for page in "$source"/docs/man/*.1; do
    name=$(basename "$page" .1)
    [ -x "$prefix/bin/$name" ] || fail "the manual page $name.1 has no installed program"
    gzip -t "$prefix/share/man/man1/$name.1.gz" || fail "$name.1.gz is not gzip"
  done
  for size in 48 256; do
    actual=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
  done
  for file in paras.txt matrices.txt logo.bmp; do
    cmp -s "$source/data/$file" "$prefix/share/quendrel/$file" || fail "the installed $file differs from data/$file"
  done
  cmp -s "$source/LICENSE" "$prefix/share/doc/quendrel/copyright" || fail "the installed licence differs"
  ;;

desktop-entry)
  entry="$prefix/share/applications/$id.desktop"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id"
  grep -qx "Exec=quendrel %f" "$entry" || fail "the entry does not start quendrel with the file to open"
  grep -qx "MimeType=$project_type;" "$entry" || fail "the entry does not open $project_type"
  path=$(sed -n 's/^Path=//p' "$entry")
  [ "$path" = "$prefix/share/quendrel" ] || fail "the entry starts in '$path', not in the installed knowledge base"
  ;;

metainfo)
  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the release is not version $version"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  grep -q "<mediatype>$project_type</mediatype>" "$metainfo" || fail "the metainfo does not provide $project_type"
  ;;

mime)
  # The database is built in a copy of the installed tree, as a packager's
  # trigger builds it in /usr/share/mime, and only the copy is searched.
  desktop=$(mktemp -d "$build/installcheck.XXXXXX")
  trap 'rm -rf "$desktop"' EXIT
  mkdir -p "$desktop/share" "$desktop/home" "$desktop/files"
  cp -R "$prefix/share/mime" "$desktop/share/"
  XDG_DATA_DIRS="$desktop/share" update-mime-database "$desktop/share/mime" || fail "update-mime-database rejects the installed tree"
  grep -q "^$project_type:\*\.dtt$" "$desktop/share/mime/globs" || fail "the database has no *.dtt for $project_type"
  head -c 14065 /dev/zero >"$desktop/files/screening.dtt"
  cp "$desktop/files/screening.dtt" "$desktop/files/OLD NAME.DTT"
  for sample in "$desktop/files/screening.dtt" "$desktop/files/OLD NAME.DTT"; do
    for session in GNOME none; do
      found=$(env -u DISPLAY -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID XDG_DATA_DIRS="$desktop/share" \
        XDG_DATA_HOME="$desktop/home" XDG_CURRENT_DESKTOP="${session/none/}" xdg-mime query filetype "$sample")
      [ "$found" = "$project_type" ] ||
        fail "xdg-mime ($session) takes $(basename "$sample") for '$found', not $project_type"
    done
  done
  ;;

man-pages)
  # A locale that every system has, so that man has nothing else to say.
  export LC_ALL=C.UTF-8
  for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    [ -n "$(MANWIDTH=80 man -l "$page" 2>/dev/null)" ] || fail "$(basename "$page") renders empty"
  done
  ;;

report)
  elsewhere=$(mktemp -d "$build/installcheck.XXXXXX")
  trap 'rm -rf "$elsewhere"' EXIT
  for level in 1 2; do
    (cd "$elsewhere" && "$prefix/bin/quendrel-report" --level "$level" "$prefix/share/quendrel") >"$elsewhere/installed"
    (cd "$source/data" && "$build_report" --level "$level") >"$elsewhere/built"
    [ -s "$elsewhere/built" ] || fail "the build's Level $level report is empty"
    cmp "$elsewhere/built" "$elsewhere/installed" || fail "the installed Level $level report differs from the build's"
  done
  ;;

user-guide)
  guide="$prefix/share/doc/quendrel/user-guide.html"
  [ -s "$guide" ] || fail "the user guide is not installed"
  # tidy exits 1 for warnings and 2 for errors; a page without errors passes.
  tidy -q -e "$guide" 2>/dev/null || [ $? -eq 1 ] || fail "tidy finds errors in the user guide: $(tidy -q -e "$guide" 2>&1)"
  python3 - "$guide" <<'PY' || fail "the user guide has links that do not resolve"
import html.parser, os, sys
from urllib.parse import unquote, urlparse
page = sys.argv[1]
class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.targets = set(), []
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("href", "src"):
            if attrs.get(name):
                self.targets.append(attrs[name])
links = Links()
with open(page, encoding="utf-8") as f:
    links.feed(f.read())
broken = []
for target in links.targets:
    url = urlparse(target)
    if url.scheme in ("http", "https", "mailto", "data"):
        continue
    if target.startswith("#"):
        if target[1:] not in links.ids:
            broken.append(target)
    elif not os.path.exists(os.path.join(os.path.dirname(page), unquote(url.path))):
        broken.append(target)
for target in broken:
    print("broken link:", target[:80], file=sys.stderr)
print(len(links.targets), "links and pictures, none broken" if not broken else "")
sys.exit(1 if broken or not links.targets else 0)
PY
  ;;

version)
  for program in "$prefix"/bin/quendrel*; do
    name=$(basename "$program")
    printed=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version)
    [ "$printed" = "$name $version" ] || fail "$name --version printed '$printed', not '$name $version'"
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help)
    [[ $help == "usage: $name "* ]] || fail "$name --help printed '$help'"
  done
  ;;

*)
  fail "unknown step $step"
  ;;
esac
