/* The first-frame clock: starts a program and says how long it took until
 * one probe pixel of the screen shows a given colour, to the tenth of a
 * millisecond.
 *
 *     frame_clock X Y RRGGBB PROGRAM [ARGUMENTS...]
 *
 * It prints "<pid> <milliseconds>" once the pixel turns, then keeps the
 * program running until its own standard input ends or it is asked to end
 * (SIGTERM, SIGINT), and ends the program then (SIGTERM, SIGKILL after three
 * seconds). The clock runs from just before the fork.
 *
 * It does not poll the screen: the DAMAGE extension reports every drawing on
 * the root window (children included), and the pixel is read back with a
 * 1 x 1 XGetImage after each report, so the wait costs the program under test
 * next to nothing and the answer comes within a round trip of the paint. A
 * read every millisecond without a report covers a server that reports
 * nothing. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { TOLERANCE = 2, TIMEOUT_MS = 60000 };
/* What wait_for_probe returns instead of a time. */
enum { TIMED_OUT = -1, PROGRAM_ENDED = -2, ASKED_TO_END = -3 };

/* Asked to end, it still ends the program first: the wait or the read of
 * standard input returns, interrupted. */
static volatile sig_atomic_t asked_to_end;

static void interrupt(int signal_number) {
  (void)signal_number;
  asked_to_end = 1;
}

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int channel_near(unsigned long pixel, unsigned long mask, int wanted) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  const int value = (int)((pixel >> shift) & mask) * 255 / (int)mask;
  return abs(value - wanted) <= TOLERANCE;
}

static int probe_shows(Display* display, Window root, int x, int y, const int rgb[3]) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const int shows = channel_near(pixel, image->red_mask, rgb[0]) && channel_near(pixel, image->green_mask, rgb[1]) &&
                    channel_near(pixel, image->blue_mask, rgb[2]);
  XDestroyImage(image);
  return shows;
}

/* Waits up to timeout_ms for the probe to show (want_shown) or not show the
 * colour; returns the time it did, or what happened instead. */
static double wait_for_probe(Display* display, Window root, Damage damage, int x, int y, const int rgb[3],
                             int want_shown, double timeout_ms, pid_t child) {
  const double deadline = now_ms() + timeout_ms;
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    /* The reports only wake the loop; what counts is the pixel. */
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    XDamageSubtract(display, damage, None, None);
    if (probe_shows(display, root, x, y, rgb) == want_shown) return now_ms();
    if (child > 0 && waitpid(child, NULL, WNOHANG) == child) return PROGRAM_ENDED;
    if (asked_to_end) return ASKED_TO_END;
    if (now_ms() > deadline) return TIMED_OUT;
    poll(&connection, 1, 1);
  }
}

static void end_child(pid_t child) {
  kill(child, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(child, NULL, WNOHANG) == child) return;
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: frame_clock X Y RRGGBB PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const int x = atoi(argv[1]);
  const int y = atoi(argv[2]);
  const unsigned long colour = strtoul(argv[3], NULL, 16);
  const int rgb[3] = {(int)(colour >> 16) & 255, (int)(colour >> 8) & 255, (int)colour & 255};

  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "frame_clock: cannot open the display\n");
    return 2;
  }
  int damage_event, damage_error;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "frame_clock: the X server has no DAMAGE extension\n");
    return 2;
  }
  struct sigaction ending;
  memset(&ending, 0, sizeof ending);
  ending.sa_handler = interrupt;
  sigaction(SIGTERM, &ending, NULL);
  sigaction(SIGINT, &ending, NULL);

  const Window root = DefaultRootWindow(display);
  const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);

  /* A window of an earlier run may still be going away. */
  if (wait_for_probe(display, root, damage, x, y, rgb, 0, 10000, 0) < 0) {
    fprintf(stderr, "frame_clock: the probe pixel already shows the colour\n");
    return 2;
  }

  const double start = now_ms();
  const pid_t child = fork();
  if (child < 0) {
    perror("frame_clock: fork");
    return 2;
  }
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[4], argv + 4);
    fprintf(stderr, "frame_clock: cannot run %s: %s\n", argv[4], strerror(errno));
    _exit(127);
  }
  const double painted = wait_for_probe(display, root, damage, x, y, rgb, 1, TIMEOUT_MS, child);
  if (painted < 0) {
    if (painted == PROGRAM_ENDED) fprintf(stderr, "frame_clock: the program ended before its first frame\n");
    if (painted == TIMED_OUT) fprintf(stderr, "frame_clock: no first frame within the time allowed\n");
    if (painted != PROGRAM_ENDED) end_child(child);
    return 1;
  }
  printf("%d %.1f\n", (int)child, painted - start);
  fflush(stdout);

  char buffer[256];
  while (!asked_to_end && read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  end_child(child);
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
