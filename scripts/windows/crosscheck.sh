#!/usr/bin/env bash
# Runs every command-line tool of a Linux build and of the Windows bundle
# (under Wine) on the same inputs and fails unless both write the same bytes
# and end with the same status.
#   crosscheck.sh LINUX_TOOLS_DIR WINDOWS_BUNDLE_DIR WORKDIR
# Inputs: the bundled knowledge base and three made from it (names with
# letters outside ASCII and CR LF line ends; every link set; links at random),
# each with no project, a project of random cells and an empty project.
# Outputs: both report levels, the explanation as text and JSON, quendrel-check
# and its JSON, quendrel-kb export (every CSV file) and import (both files),
# a report written with --output, and the report document: its HTML byte for
# byte and its PDF's text (pdftotext), with no project and the random one.
set -euo pipefail
linux=$(realpath "$1"); windows=$(realpath "$2"); work=$3
root=$(realpath "$(dirname "$0")/../..")
source "$root/scripts/windows/wine.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
quendrel_wine_prefix "${WINEPREFIX:-$work/wineprefix}"

python3 - "$root/data" "$work" <<'PY'
import os, random, re, shutil, sys
data, work = sys.argv[1:]
paras = open(os.path.join(data, "paras.txt"), "rb").read()
matrices = open(os.path.join(data, "matrices.txt"), "rb").read()
row = re.compile(rb"^[X-]( [X-])*$")

def make(name, paras, matrices):
    folder = os.path.join(work, "kb", name)
    os.makedirs(folder)
    open(os.path.join(folder, "paras.txt"), "wb").write(paras)
    open(os.path.join(folder, "matrices.txt"), "wb").write(matrices)
    shutil.copy(os.path.join(data, "logo.bmp"), folder)

def cells(matrices, choose):
    lines = matrices.split(b"\n")
    out = []
    for line in lines:
        bare = line.rstrip(b"\r")
        if row.match(bare):
            line = b" ".join(choose() for _ in bare.split(b" ")) + line[len(bare):]
        out.append(line)
    return b"\n".join(out)

make("bundled", paras, matrices)
# Latin-1 letters in names (one byte each, as the files are read), CR LF ends.
latin = paras
for word, other in (("pavement", "Straßenbelag"), ("bridges", "ponts élevés"), ("Safety", "Sécurité & Süreté")):
    latin = latin.replace(word.encode(), other.encode("latin-1"))
make("latin1-crlf", latin.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"),
     matrices.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
make("dense", paras, cells(matrices, lambda: b"X"))
rng = random.Random(18)
make("random", paras, cells(matrices, lambda: rng.choice([b"X", b"-", b"-"])))

rng = random.Random(2026)
projects = os.path.join(work, "projects")
os.makedirs(projects)
open(os.path.join(projects, "random.dtt"), "wb").write(bytes(rng.choice([0, 1]) for _ in range(14065)))
open(os.path.join(projects, "empty.dtt"), "wb").write(bytes(14065))
PY

failures=0
compared=0
# run SYSTEM NAME TOOL ARGUMENTS...: stdout to out/SYSTEM/NAME, status after it.
run() {
  local system=$1 name=$2 tool=$3
  shift 3
  mkdir -p "$work/out/$system"
  local status=0
  if [ "$system" = linux ]; then
    "$linux/$tool" "$@" > "$work/out/$system/$name" 2>/dev/null || status=$?
  else
    wine "$windows/$tool.exe" "$@" > "$work/out/$system/$name" 2>/dev/null || status=$?
  fi
  echo "$status" > "$work/out/$system/$name.status"
}

# The explanation's header names the knowledge-base folder and the project
# as each system writes a path (Z:\work\... under Wine): those names are put
# back into the Linux form before the bytes are compared.
unwine() {
  python3 - "$1" "$work" <<'PY'
import sys
path, work = sys.argv[1:]
data = open(path, "rb").read()
native = ("Z:" + work.replace("/", "\\")).encode()
data = data.replace(native, work.encode())
# the rest of a path named in the header, after the work folder
lines = data.split(b"\n")
for i, line in enumerate(lines[:6]):
    if work.encode() in line:
        lines[i] = line.replace(b"\\", b"/")
open(path, "wb").write(b"\n".join(lines))
PY
}

compare() {
  local name=$1
  compared=$((compared + 1))
  if ! cmp -s "$work/out/linux/$name" "$work/out/windows/$name" ||
     ! cmp -s "$work/out/linux/$name.status" "$work/out/windows/$name.status"; then
    echo "DIFFERENT: $name (status $(cat "$work/out/linux/$name.status") on Linux," \
      "$(cat "$work/out/windows/$name.status") on Windows)"
    cmp "$work/out/linux/$name" "$work/out/windows/$name" | head -1 || true
    failures=$((failures + 1))
  fi
}

cd "$work/kb"
for kb in */; do
  kb=${kb%/}
  for project in none random empty; do
    project_args=()
    [ "$project" != none ] && project_args=(--project "../projects/$project.dtt")
    for variant in "level1:--level 1" "level2:--level 2" "explain:--explain" "explain-json:--explain --json"; do
      label=${variant%%:*}
      # shellcheck disable=SC2206
      args=(${variant#*:})
      name=$kb-$project-$label
      for system in linux windows; do
        (cd "$work/kb" && run "$system" "$name" quendrel-report "${args[@]}" "${project_args[@]}" "$kb")
      done
      [ "$label" = explain ] && unwine "$work/out/windows/$name"
      compare "$name"
    done
  done
  for variant in "check:" "check-json:--json"; do
    label=${variant%%:*}
    name=$kb-$label
    for system in linux windows; do
      # shellcheck disable=SC2086
      (cd "$work/kb" && run "$system" "$name" quendrel-check ${variant#*:} "$kb")
    done
    compare "$name"
  done
  # A report written to a file, and the knowledge base to CSV and back.
  for system in linux windows; do
    mkdir -p "$work/files/$system/$kb"
    (cd "$work/files/$system/$kb" && run "$system" "$kb-output" quendrel-report --level 2 \
      --output "report 2 ünïcödé.txt" "$work/kb/$kb")
    mv "$work/files/$system/$kb/report 2 ünïcödé.txt" "$work/out/$system/$kb-output-file" 2>/dev/null || true
    (cd "$work/files/$system/$kb" && run "$system" "$kb-export" quendrel-kb export "$work/kb/$kb" csv)
    (cd "$work/files/$system/$kb" && run "$system" "$kb-import" quendrel-kb import csv "imported")
  done
  compare "$kb-output"
  compare "$kb-export"
  compare "$kb-import"
  for file in $(cd "$work/files/linux/$kb" && find csv imported -type f | sort); do
    compared=$((compared + 1))
    if ! cmp -s "$work/files/linux/$kb/$file" "$work/files/windows/$kb/$file"; then
      echo "DIFFERENT: $kb/$file"
      failures=$((failures + 1))
    fi
  done
  compared=$((compared + 1))
  if ! cmp -s "$work/out/linux/$kb-output-file" "$work/out/windows/$kb-output-file"; then
    echo "DIFFERENT: $kb report written with --output"
    failures=$((failures + 1))
  fi
done

# The report document names the knowledge base's folder and the project as
# each system writes a path; the Windows form is put back into the Linux one.
unwine_document() {
  python3 - "$1" "$work" <<'PY'
import sys
path, work = sys.argv[1:]
data = open(path, "rb").read()
for folder in ("kb", "projects"):
    native = "Z:" + (work + "/" + folder).replace("/", "\\")
    data = data.replace(native.encode(), (work + "/" + folder).encode())
    start = 0
    linux = (work + "/" + folder).encode()
    while True:  # the rest of such a path, up to the end of its cell or line
        at = data.find(linux, start)
        if at < 0:
            break
        end = at + len(linux)
        while end < len(data) and data[end:end + 1] not in (b"<", b"\n"):
            end += 1
        data = data[:at] + data[at:end].replace(b"\\", b"/") + data[end:]
        start = end
open(path, "wb").write(data)
PY
}

export SOURCE_DATE_EPOCH=1700000000
mkdir -p "$work/document/linux" "$work/document/windows"
cd "$work/kb"
for kb in */; do
  kb=${kb%/}
  for project in none random; do
    project_args=()
    [ "$project" != none ] && project_args=(--project "../projects/$project.dtt")
    name=$kb-$project
    for format in html pdf; do
      paper=()
      [ "$format" = pdf ] && paper=(--page-size A4)
      "$linux/quendrel-report" --format "$format" "${paper[@]}" "${project_args[@]}" "$kb" \
        > "$work/document/linux/$name.$format" 2>/dev/null || echo "failed" >> "$work/document/linux/$name.$format"
      # The PDF is drawn on the `windows` platform, which under Wine wants a
      # display for its fonts.
      xvfb-run -a wine "$windows/quendrel-report.exe" --format "$format" "${paper[@]}" "${project_args[@]}" "$kb" \
        > "$work/document/windows/$name.$format" 2>/dev/null || echo "failed" >> "$work/document/windows/$name.$format"
    done
    unwine_document "$work/document/windows/$name.html"
    compared=$((compared + 1))
    if ! cmp -s "$work/document/linux/$name.html" "$work/document/windows/$name.html"; then
      echo "DIFFERENT: $name report document as HTML"
      failures=$((failures + 1))
    fi
    for system in linux windows; do
      pdftotext -raw "$work/document/$system/$name.pdf" "$work/document/$system/$name.txt" 2>/dev/null ||
        echo "no text" > "$work/document/$system/$name.txt"
    done
    unwine_document "$work/document/windows/$name.txt"
    compared=$((compared + 1))
    if [ ! -s "$work/document/linux/$name.txt" ] ||
       ! cmp -s "$work/document/linux/$name.txt" "$work/document/windows/$name.txt"; then
      echo "DIFFERENT: $name report document's PDF text"
      diff "$work/document/linux/$name.txt" "$work/document/windows/$name.txt" | head -5 || true
      failures=$((failures + 1))
    fi
  done
done

echo "Cross-check: $compared outputs compared, $failures different"
[ "$failures" = 0 ]
