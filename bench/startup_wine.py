#!/usr/bin/env python3
"""The Windows program's first frame under Wine, as a ratio against a floor
measured in the same run: torvane.exe (its test copy) against
bench_baseline_win32.exe, a bare Win32 window of the same size with two EDIT
controls showing the tips (bench/baseline_win32.c). Both run in turn, round
after round, the order alternating, under one private Xvfb (1920x1080x24)
with openbox, in the Windows build's Wine prefix; medians are reported.

The first frame is timed as bench/startup.py times it on Linux: frame_clock
(a Linux program, from a Linux build) starts the program and watches the
probe pixel in the title strip through the DAMAGE extension. The run has a
Wine prefix of its own (bench-wine-prefix in the build directory, made on
first use as the tests' is), whose server and Wine's own processes
(services, the desktop window) are started once, before the first round,
and kept for the whole run (wineserver -p), as a Windows session has them
running already; each start waits until the program before it has ended.

    python3 bench/startup_wine.py WINDOWS_BUILD_DIR --clock LINUX_BUILD_DIR/bench/frame_clock [--rounds N]

--torvane and --floor measure other builds of the two programs against the
same references; --before adds an earlier build of the program (the one
before a change), measured in the same rounds against the same floor, which
compares the two more closely than two runs can on a machine whose speed
moves from run to run. --before may be given more than once, for several
builds (named by their files).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup import BAR, PROBE, SITE_VARIABLE, cpu_ms, harness, machine, stop_all  # noqa: E402

GOAL = 1.1
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WINE_RUN = os.path.join(ROOT, "tests", "wine", "wine-run.sh")
WINESERVER = shutil.which("wineserver") or "wineserver"
# The program is pointed at a site; nothing there is asked for at start-up.
SITE = "http://127.0.0.1:9"


class WineBench:
    def __init__(self, args):
        self.args = args
        self.prefix = os.path.abspath(os.path.join(args.build, "bench-wine-prefix"))
        self.display = harness.Display()
        self.server = None

    def runner(self):
        # Wine's own processes, started by the first program that needs them,
        # keep the output they were given: not the clock's, which the run
        # reads until it closes.
        return ["sh", "-c", 'exec "$@" >/dev/null 2>&1', "sh", WINE_RUN, self.prefix]

    def start_wine(self):
        """Makes the prefix if it is not there, keeps Wine's server running
        for the whole run, and starts Wine's own processes with one start of
        each program that is not measured (their processes outlive it)."""
        env = dict(self.display.env, WINEPREFIX=self.prefix)
        subprocess.run(self.runner() + ["cmd", "/c", "exit"], env=self.display.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        # The server that start left ends on its own shortly; the run's own
        # takes its place.
        subprocess.run([WINESERVER, "-w"], env=env, check=True, timeout=60)
        self.server = subprocess.Popen([WINESERVER, "-p", "-f"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        for program in [self.args.floor, self.args.torvane] + self.args.before:
            clock, _, _ = self.first_frame(program)
            clock.stop()

    def stop(self):
        if self.server:
            # Ends the prefix's own processes (services, the desktop window),
            # then the server.
            subprocess.run([WINESERVER, "-k"], env=dict(os.environ, WINEPREFIX=self.prefix), timeout=60)
            harness._end_process(self.server)
        self.display.stop()

    def first_frame(self, program):
        """Starts a program under the frame clock; returns (clock, first
        frame ms, CPU ms the program had by then)."""
        self.display.mouse_move(1900, 1060)
        clock = self.display.launch([self.args.clock, str(PROBE[0]), str(PROBE[1]), BAR] + self.runner() + [program],
                                    {SITE_VARIABLE: SITE})
        match = clock.wait_for_line(r"^(\d+) ([\d.]+)$", timeout=120)
        return clock, float(match.group(2)), cpu_ms(int(match.group(1)))

    def measure(self, program):
        clock, frame, cpu = self.first_frame(program)
        stop_all(clock)
        return frame, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the Windows build directory (its programs are the defaults below)")
    parser.add_argument("--clock", required=True, help="frame_clock, from a Linux build")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--torvane")
    parser.add_argument("--floor")
    parser.add_argument("--before", action="append", default=[],
                        help="an earlier build of the program, measured in the same rounds (may be repeated)")
    args = parser.parse_args()
    args.torvane = os.path.abspath(args.torvane or os.path.join(args.build, "app", "torvane_testcopy.exe"))
    args.floor = os.path.abspath(args.floor or os.path.join(args.build, "bench", "bench_baseline_win32.exe"))

    bench = WineBench(args)
    programs = {"floor": args.floor, "torvane": args.torvane}
    args.before = [os.path.abspath(path) for path in args.before]
    for path in args.before:
        programs["before" if len(args.before) == 1 else os.path.basename(path)] = path
    frames = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    try:
        bench.start_wine()
        for n in range(args.rounds):
            for name in list(programs)[::1 if n % 2 == 0 else -1]:
                frame, used = bench.measure(programs[name])
                frames[name].append(frame)
                cpu[name].append(used)
            print("round %d of %d done" % (n + 1, args.rounds), file=sys.stderr)
    finally:
        bench.stop()

    for title, figures in (("first frame, ms", frames), ("CPU until the first frame, ms", cpu)):
        for name, values in figures.items():
            print("%s, %s: %s" % (title, name, " ".join("%.1f" % v for v in values)), file=sys.stderr)
    m = statistics.median
    ratio = m(frames["torvane"]) / m(frames["floor"])
    print("machine: %s" % machine())
    print("Wine %s, Xvfb 1920x1080x24 + openbox; medians of %d rounds" % (
        subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip(), args.rounds))
    print()
    print("| figure | program | floor | program | program / floor |")
    print("|---|---|---|---|---|")
    for name in [n for n in programs if n != "floor"]:
        per_round = [t / f for t, f in zip(frames[name], frames["floor"])]
        print("| first frame | %s | %.0f ms | %.0f ms | %.2fx (per round: median %.2fx) |" % (
            name, m(frames["floor"]), m(frames[name]), m(frames[name]) / m(frames["floor"]), m(per_round)))
        print("| CPU until the first frame | %s | %.0f ms | %.0f ms | %.2fx |" % (
            name, m(cpu["floor"]), m(cpu[name]), m(cpu[name]) / m(cpu["floor"])))
    print()
    print("goal: first frame <= %.2fx the floor: %s" % (GOAL, "met" if ratio <= GOAL else "NOT met"))


if __name__ == "__main__":
    main()
