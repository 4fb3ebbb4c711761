#!/usr/bin/env python3
"""Time to the first frame of torvane, as a ratio against a baseline GTK
program that shows an empty window of the same size, both measured in this
run under the same Xvfb and window manager.

The clock runs from starting the process until a screenshot shows the title
bar's colour at the window's top-left area. Polling screenshots adds the same
delay to both programs, so the ratio is what to read.

    first_frame.py TORVANE BASELINE [rounds]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import harness  # noqa: E402

BAR = (0, 166, 218)
PROBE = (769 + 5, 450 + 3)  # inside the title bar of the centred 381 x 179 window


def first_frame(display, argv):
    start = time.monotonic()
    app = display.launch(argv)
    try:
        def painted():
            image = display.screenshot()
            pixel = image.pixel(*PROBE)
            return all(abs(a - b) <= 2 for a, b in zip(pixel, BAR))
        harness.wait_until(painted, timeout=30, interval=0.005, message="no first frame")
        return time.monotonic() - start
    finally:
        app.stop()
        harness.wait_until(lambda: not display.screenshot().count(
            (PROBE[0], PROBE[1], 1, 1), BAR, tolerance=2), timeout=10, message="window stayed")


def main():
    torvane, baseline = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    display = harness.Display()
    try:
        first_frame(display, [baseline])  # warm the caches for both
        first_frame(display, [torvane])
        base, ours = [], []
        for _ in range(rounds):
            base.append(first_frame(display, [baseline]))
            ours.append(first_frame(display, [torvane]))
    finally:
        display.stop()
    b, t = statistics.median(base), statistics.median(ours)
    print(f"baseline GTK window: median {b * 1000:.0f} ms over {rounds} runs")
    print(f"torvane:             median {t * 1000:.0f} ms over {rounds} runs")
    print(f"ratio torvane/baseline: {t / b:.2f}")


if __name__ == "__main__":
    main()
