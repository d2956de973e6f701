#!/usr/bin/env python3
"""Start-up of the desktop program beside the minimal Qt window, as whole
processes taking turns: wall time, CPU time (user + system) and peak resident
memory of each process (wait4's resource usage, the figures /usr/bin/time -v
prints, at microsecond resolution), as medians and as ratios to the minimal
window; memory as the difference in MiB.

    bench/startup_pairs.py MINIMAL_WINDOW PROGRAM [RUNS]

Run it in a folder that holds paras.txt, matrices.txt and logo.bmp (data/),
under a display (xvfb-run -s "-screen 0 1920x1080x24") or with
QT_QPA_PLATFORM=offscreen:configfile=FILE naming a 1920x1080 screen. PROGRAM
is a build's tests/gui/probed_quendrel, which ends at its first paint as
bench/minimal_window does.
"""
import os
import statistics
import sys
import tempfile
import time


def run(program):
    started = time.monotonic()
    pid = os.posix_spawn(program, [program], os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                       (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - started
    if status != 0:
        sys.exit(f"{program} ended with status {status}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    minimal, program = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    # The program's recovery records go to a folder of the run's own.
    data = tempfile.TemporaryDirectory(prefix="quendrel-startup-")
    os.environ["XDG_DATA_HOME"] = data.name
    figures = {minimal: [], program: []}
    for _ in range(runs):
        for which in (minimal, program):
            figures[which].append(run(which))
    medians = {which: [statistics.median(f[i] for f in rows) for i in range(3)]
               for which, rows in figures.items()}
    m, p = medians[minimal], medians[program]
    print(f"{runs} pairs      minimal    program    ratio")
    print(f"wall ms     {m[0] * 1000:10.1f} {p[0] * 1000:10.1f} {p[0] / m[0]:8.2f}")
    print(f"CPU ms      {m[1] * 1000:10.1f} {p[1] * 1000:10.1f} {p[1] / m[1]:8.2f}")
    print(f"peak MiB    {m[2]:10.1f} {p[2]:10.1f} {p[2] - m[2]:+8.1f}")


if __name__ == "__main__":
    main()
