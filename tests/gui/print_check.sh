#!/usr/bin/env bash
# Prints the screening report through the real print path: a CUPS scheduler
# of the check's own (own folders, own socket, no network) with a cups-pdf
# queue as the system's default printer, the program's Print Report with its
# print dialog's Print. The document the scheduler received is read back with
# pdftotext, and the PDF that cups-pdf makes of the job must have as many
# pages. (Its words cannot be read back: on the way through PostScript and
# Ghostscript the fonts lose the names that map their glyphs to letters.) Skips (exit 77) with a message only where such a scheduler
# cannot run: without CUPS or cups-pdf installed, or not as root, as cups-pdf
# runs only under a scheduler started by root.
# Usage: print_check.sh GUI_TEST_PROGRAM
set -uo pipefail
program=$1
skip() {
  echo "SKIP: $1"
  exit 77
}
fail() {
  echo "FAIL: $1"
  [ -f "$work/log/error_log" ] && tail -n 40 "$work/log/error_log"
  exit 1
}
[ -x /usr/sbin/cupsd ] || skip "the CUPS scheduler is missing (package cups)"
command -v lpadmin >/dev/null || skip "lpadmin is missing (package cups-client)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is missing (package printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "the cups-pdf printer description is missing (package printer-driver-cups-pdf)"
command -v pdftotext >/dev/null || skip "pdftotext is missing (package poppler-utils)"
[ "$(id -u)" -eq 0 ] || skip "cups-pdf writes files only under a scheduler that root started"

queue=quendrel-check-$$
# cups-pdf reads the settings of a queue from a file of the queue's name in
# /etc/cups; the check's own queue gets one, removed with the rest.
settings=/etc/cups/cups-pdf-$queue.conf
work=$(mktemp -d)
# The scheduler's filters run as lp, which must reach the spool folders.
chmod 755 "$work"
cleanup() {
  [ -f "$work/cupsd.pid" ] && kill "$(cat "$work/cupsd.pid")" 2>/dev/null
  [ -n "${cupsd:-}" ] && kill "$cupsd" 2>/dev/null && wait "$cupsd" 2>/dev/null
  rm -f "$settings"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{conf,spool/tmp,cache,state,log,out,pdf-spool}
chmod 1777 "$work/spool/tmp" "$work/out" "$work/pdf-spool"
socket=$work/cups.sock

cat > "$work/conf/cups-files.conf" <<EOF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
DataDir /usr/share/cups
ServerBin /usr/lib/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
EOF
cat > "$work/conf/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$settings" <<EOF
Out $work/out
Spool $work/pdf-spool
AnonDirName $work/out
Log $work/log
Grp root
Label 0
EOF

/usr/sbin/cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
cupsd=$!
for _ in $(seq 100); do
  [ -S "$socket" ] && break
  kill -0 "$cupsd" 2>/dev/null || skip "the scheduler did not start: $(cat "$work/log/error_log" 2>/dev/null)"
  sleep 0.1
done
[ -S "$socket" ] || skip "the scheduler did not open its socket"
export CUPS_SERVER=$socket
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" || fail "the queue could not be made"
lpadmin -d "$queue" || fail "the queue could not be made the default"

export QUENDREL_TEST_PRINT_QUEUE=$queue
export QT_QPA_PLATFORM=offscreen
"$program" --gtest_filter=ReportTest.PrintingPutsTheReportOnPaper || fail "the program's printing failed"

# The job goes through the filters and Ghostscript before cups-pdf writes it;
# the file is complete once it reads as a PDF.
pdf=
for _ in $(seq 600); do
  pdf=$(find "$work/out" -name '*.pdf' -size +0 2>/dev/null | head -n 1)
  [ -n "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1 && break
  pdf=
  sleep 0.1
done
[ -n "$pdf" ] || fail "no PDF came out of the queue (cups-pdf's log: $(cat "$work"/log/cups-pdf*_log 2>/dev/null))"
received=$(find "$work/spool" -name 'd*-001' | head -n 1)
[ -n "$received" ] || fail "the scheduler kept no document of the job"
text=$(pdftotext -raw "$received" - | tr -s '[:space:]' ' ')
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
[ "$(pages "$pdf")" = "$(pages "$received")" ] ||
  fail "cups-pdf made $(pages "$pdf") pages of the $(pages "$received") it received"
for expected in "Screening Report" "Page 1 of" "The result" "strategies are suggested." "What the agency decided"; do
  grep -qF "$expected" <<< "$text" || fail "the printed pages lack \"$expected\": ${text:0:300}"
done
echo "Printed through the queue $queue: $(pages "$pdf") pages in $(basename "$pdf")"
