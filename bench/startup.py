#!/usr/bin/env python3
"""Start-up, memory and page-load figures of torvane as ratios against
reference programs measured in the same run, under one private Xvfb
(1920x1080x24) and openbox; medians over the rounds, the programs taking
turns within each round.

- first frame: from exec until the probe pixel in the title strip is painted,
  timed by frame_clock (DAMAGE reports, a 1x1 read after each); against the
  floor (bench_baseline_window: the leanest GTK window that shows the same
  pixels: the same pictures, the title and the link in the Song face, and two
  fields showing their Chinese tips in it) and the naive port
  (bench_naive_port: the same window with a web view made at start-up);
- compact PSS: the proportional set size of the program's whole process tree
  (its web engine's processes included), 1.5 s and 5 s after the start (by
  then its start-up timers and the first focus changes have run);
- Enter to page loaded: from pressing Enter in a field to the page reporting
  that it ran, with the engine prepared by the typing before it; against a
  cold engine loading the same page (backend_probe, which runs torvane's
  backend and web view, told to navigate before anything prepared it);
- page PSS: the process tree 1.5 s after the page reported, against the naive
  port showing the same page.

Torvane runs as its test copy (torvane_testcopy: the same program, its site
taken from TORVANE_TEST_SITE_ADDRESS), pointed at the page server this script
starts on a free port; the naive port is given the same site.

    python3 bench/startup.py BUILD_DIR [--rounds N]
"""
import argparse
import os
import platform
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

# The variable the test copy takes its site from.
SITE_VARIABLE = "TORVANE_TEST_SITE_ADDRESS"

PROBE = (769 + 5, 450 + 3)  # inside the title strip of the centred 381 x 179 window
BAR = "00a6da"
SETTLE = 1.5                # seconds from the page to the PSS reading
COMPACT_READINGS = (1.5, 5.0)  # seconds from the start to the compact-window PSS readings
KEYWORD, SELLER = "shoes", "abc"

GOALS = [  # (figure, limit)
    ("first frame / floor", 1.15),
    ("compact PSS at 1.5 s / floor", 1.1),
    ("compact PSS at 5 s / floor", 1.1),
    ("Enter to loaded, prepared / cold", 0.5),
    ("page PSS / naive", 1.0),
]


def process_tree(root):
    """The pid and every process descending from it."""
    return [root] + [pid for pid, _ in harness.descendants(root)]


def stop_all(app):
    """Stops a launched program and waits until every process of its tree
    (web engine processes included, which end after it) is gone, so that the
    next start does not share the machine with them."""
    tree = process_tree(app.pid)
    app.stop()
    harness.wait_until(lambda: not any(running(pid) for pid in tree), timeout=30,
                       message="processes of a stopped program were still running")


def running(pid):
    """Whether pid is a process that has not ended (a zombie has)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rindex(")") + 2] != "Z"


def pss_mb(root):
    """The summed PSS of a process tree, in MB."""
    total_kb = 0
    for pid in process_tree(root):
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total_kb += int(line.split()[1])
        except OSError:
            pass
    return total_kb / 1024


def cpu_ticks(root):
    total = 0
    for pid in process_tree(root):
        try:
            with open("/proc/%d/stat" % pid) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        total += int(fields[11]) + int(fields[12])
    return total


def cpu_ms(pid):
    """The CPU time a process's threads have had, in ms (not its children's).
    A thread that ends between the listing and its reading is left out."""
    total_ns = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total_ns += int(f.read().split()[0])
        except OSError:
            pass
    return total_ns / 1e6


def wait_until_settled(root, web_process=True):
    """Waits until the tree has stopped working (no more than two ticks of CPU
    in 300 ms), and with web_process until it has a web process first: the
    engine is prepared then."""
    if web_process:
        harness.wait_until(lambda: harness.web_processes(root), timeout=30, message="no web process started")

    def quiet():
        before = cpu_ticks(root)
        time.sleep(0.3)
        return cpu_ticks(root) - before <= 2

    harness.wait_until(quiet, timeout=30, interval=0, message="the engine did not settle")


class Bench:
    def __init__(self, args):
        self.args = args
        self.display = harness.Display()
        self.server = harness.PageServer()
        self.site = self.server.origin
        self.address = "%s/#username=%s&keyword=%s" % (self.site, SELLER, KEYWORD)

    def stop(self):
        self.server.stop()
        self.display.stop()

    def start(self, argv):
        """Starts a program under the frame clock; returns (clock, pid, first
        frame ms, CPU ms the program had by then, the monotonic time of the
        start)."""
        self.display.mouse_move(1900, 1060)
        started = time.monotonic()
        clock = self.display.launch([self.args.clock, str(PROBE[0]), str(PROBE[1]), BAR] + argv,
                                    {SITE_VARIABLE: self.site})
        match = clock.wait_for_line(r"^(\d+) ([\d.]+)$", timeout=60)
        pid = int(match.group(1))
        return clock, pid, float(match.group(2)), cpu_ms(pid), started

    def compact(self, argv):
        """First frame (ms), the CPU time spent on it (ms) and the
        compact-window PSS (MB) at each of COMPACT_READINGS."""
        clock, pid, frame, cpu, started = self.start(argv)
        try:
            pss = []
            for after in COMPACT_READINGS:
                time.sleep(max(0.0, started + after - time.monotonic()))
                pss.append(pss_mb(pid))
            return frame, cpu, pss
        finally:
            stop_all(clock)

    def page(self, argv, prepares):
        """Enter to page loaded (ms) and the page-state PSS (MB) of a program
        showing the query's page. With prepares, the typing prepares the
        engine, and Enter waits until it has."""
        clock, pid, _, _, _ = self.start(argv)
        try:
            count = len(self.server.reports()) + 1
            self.display.type_text(KEYWORD)
            self.display.key("Tab")
            self.display.type_text(SELLER)
            wait_until_settled(pid, web_process=prepares)
            pressed = time.monotonic()
            self.display.xdotool("key", "Return")
            arrived, href = self.server.wait_for_report(count=count, timeout=60)
            if href != harness.serialized_href(self.address):
                raise AssertionError("the page reported %r, not %r" % (href, self.address))
            time.sleep(SETTLE)
            return (arrived - pressed) * 1000, pss_mb(pid), len(harness.web_processes(pid))
        finally:
            stop_all(clock)

    def probe_load(self, prepared):
        """Navigate to page loaded (ms) in the backend probe, its engine
        prepared first or cold."""
        probe = self.display.launch([self.args.probe])
        try:
            probe.main_window()
            probe.wait_for_line("^first-paint")
            if prepared:
                probe.send("prepare")
                probe.wait_for_line("^prepared")
                wait_until_settled(probe.pid)
            count = len(self.server.reports()) + 1
            sent = time.monotonic()
            probe.send("navigate " + self.address)
            arrived, _ = self.server.wait_for_report(count=count, timeout=60)
            return (arrived - sent) * 1000
        finally:
            stop_all(probe)


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        memory = int(f.readline().split()[1]) // 1024
    return "%s, %d cores, %d MB RAM, %s %s" % (model, os.cpu_count(), memory, platform.system(), platform.release())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build directory (its programs are the defaults below)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--torvane")
    parser.add_argument("--probe")
    parser.add_argument("--floor")
    parser.add_argument("--naive")
    parser.add_argument("--clock")
    args = parser.parse_args()
    defaults = {"torvane": "app/torvane_testcopy", "probe": "tests/backend_probe", "floor": "bench/bench_baseline_window",
                "naive": "bench/bench_naive_port", "clock": "bench/frame_clock"}
    for name, path in defaults.items():
        if not getattr(args, name):
            setattr(args, name, os.path.join(args.build, path))

    bench = Bench(args)
    programs = {"floor": [args.floor], "torvane": [args.torvane], "naive": [args.naive, bench.site]}
    frames = {name: [] for name in programs}
    frame_cpu = {name: [] for name in programs}
    compact_pss = {after: {name: [] for name in programs} for after in COMPACT_READINGS}
    enter = {"torvane": [], "naive": []}
    page_pss = {"torvane": [], "naive": []}
    processes = {"torvane": [], "naive": []}
    probe = {True: [], False: []}
    try:
        # One start of each to warm the file caches.
        for argv in programs.values():
            bench.compact(argv)
        for n in range(args.rounds):
            order = list(programs)[n % 3:] + list(programs)[:n % 3]
            for name in order:
                frame, cpu, pss = bench.compact(programs[name])
                frames[name].append(frame)
                frame_cpu[name].append(cpu)
                for after, reading in zip(COMPACT_READINGS, pss):
                    compact_pss[after][name].append(reading)
            for name in ("torvane", "naive") if n % 2 == 0 else ("naive", "torvane"):
                ms, pss, count = bench.page(programs[name], prepares=name == "torvane")
                enter[name].append(ms)
                page_pss[name].append(pss)
                processes[name].append(count)
            for prepared in (n % 2 == 0, n % 2 != 0):
                probe[prepared].append(bench.probe_load(prepared))
            print("round %d of %d done" % (n + 1, args.rounds), file=sys.stderr)
    finally:
        bench.stop()

    for title, figures in (("first frame, ms", frames), ("CPU until the first frame, ms", frame_cpu),
                           ("compact PSS at 1.5 s, MB", compact_pss[1.5]),
                           ("compact PSS at 5 s, MB", compact_pss[5.0]), ("Enter to loaded, ms", enter),
                           ("page PSS, MB", page_pss)):
        for name, values in figures.items():
            print("%s, %s: %s" % (title, name, " ".join("%.1f" % v for v in values)), file=sys.stderr)
    print("Navigate to loaded, ms, probe prepared: %s; cold: %s" % (
        " ".join("%.0f" % v for v in probe[True]), " ".join("%.0f" % v for v in probe[False])), file=sys.stderr)
    m = statistics.median
    ratios = {
        "first frame / floor": m(frames["torvane"]) / m(frames["floor"]),
        "compact PSS at 1.5 s / floor": m(compact_pss[1.5]["torvane"]) / m(compact_pss[1.5]["floor"]),
        "compact PSS at 5 s / floor": m(compact_pss[5.0]["torvane"]) / m(compact_pss[5.0]["floor"]),
        "Enter to loaded, prepared / cold": m(enter["torvane"]) / m(probe[False]),
        "page PSS / naive": m(page_pss["torvane"]) / m(page_pss["naive"]),
    }
    # The machine's pace drifts over a run; the ratio within each round,
    # where the programs start one after the other, drifts less.
    per_round = [t / f for t, f in zip(frames["torvane"], frames["floor"])]
    print("first frame, torvane / floor in each round: %s; median %.2fx" % (
        " ".join("%.2f" % r for r in per_round), m(per_round)), file=sys.stderr)
    print("machine: %s" % machine())
    print("Xvfb 1920x1080x24 + openbox; medians of %d rounds" % args.rounds)
    print()
    print("| figure | floor | torvane | naive port | torvane / floor | torvane / naive |")
    print("|---|---|---|---|---|---|")
    print("| first frame | %.0f ms | %.0f ms | %.0f ms | %.2fx | %.2fx |" % (
        m(frames["floor"]), m(frames["torvane"]), m(frames["naive"]), ratios["first frame / floor"],
        m(frames["torvane"]) / m(frames["naive"])))
    print("| CPU until the first frame | %.0f ms | %.0f ms | %.0f ms | %.2fx | %.2fx |" % (
        m(frame_cpu["floor"]), m(frame_cpu["torvane"]), m(frame_cpu["naive"]),
        m(frame_cpu["torvane"]) / m(frame_cpu["floor"]), m(frame_cpu["torvane"]) / m(frame_cpu["naive"])))
    for after, label in ((1.5, "1.5 s"), (5.0, "5 s")):
        pss = compact_pss[after]
        print("| compact PSS at %s | %.1f MB | %.1f MB | %.1f MB | %.2fx | %.2fx |" % (
            label, m(pss["floor"]), m(pss["torvane"]), m(pss["naive"]), ratios["compact PSS at %s / floor" % label],
            m(pss["torvane"]) / m(pss["naive"])))
    print("| page PSS | | %.1f MB (%d web process) | %.1f MB (%d web process) | | %.2fx |" % (
        m(page_pss["torvane"]), m(processes["torvane"]), m(page_pss["naive"]), m(processes["naive"]),
        ratios["page PSS / naive"]))
    print()
    print("| Enter (or Navigate) to page loaded | median |")
    print("|---|---|")
    print("| torvane, Enter, engine prepared by the typing | %.0f ms |" % m(enter["torvane"]))
    print("| backend probe, Navigate, engine prepared | %.0f ms |" % m(probe[True]))
    print("| backend probe, Navigate, cold engine | %.0f ms |" % m(probe[False]))
    print("| naive port, Enter (web view made at start-up) | %.0f ms |" % m(enter["naive"]))
    print()
    print("| goal | figure | limit | met |")
    print("|---|---|---|---|")
    for name, limit in GOALS:
        print("| %s | %.2fx | <= %.2fx | %s |" % (name, ratios[name], limit, "yes" if ratios[name] <= limit else "NO"))


if __name__ == "__main__":
    main()
