"""A panel along the foot of the screen, as a desktop's task bar is: an X
dock window that reserves a strip of the screen (_NET_WM_STRUT and
_NET_WM_STRUT_PARTIAL), so that the window manager leaves it out of the work
area. Made through libX11 with ctypes, the standard library's way to a C
library, since the tests use nothing beyond it.

    python3 dock_panel.py <height>

runs on $DISPLAY, prints "ready" once the panel is mapped and lives until its
standard input closes. The test ends it by its pid (harness.App.stop)."""

import ctypes
import ctypes.util
import sys


def main():
    height = int(sys.argv[1])
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XRootWindow.restype = ctypes.c_ulong
    x11.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("dock_panel: cannot open the display")
    screen = x11.XDefaultScreen(display)
    width, screen_height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    window = x11.XCreateSimpleWindow(display, x11.XRootWindow(display, screen), 0, screen_height - height, width,
                                     height, 0, 0, 0x303030)

    def atom(name):
        return x11.XInternAtom(display, name.encode(), 0)

    def set_longs(name, kind, values):
        # Format 32 properties travel as C longs.
        data = (ctypes.c_long * len(values))(*values)
        x11.XChangeProperty(display, window, atom(name), atom(kind), 32, 0, data, len(values))

    # Where the panel stands is the panel's to say (USPosition, USSize).
    top = screen_height - height
    set_longs("WM_NORMAL_HINTS", "WM_SIZE_HINTS", [1 | 2 | 4 | 8, 0, top, width, height] + [0] * 13)
    set_longs("_NET_WM_WINDOW_TYPE", "ATOM", [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    set_longs("_NET_WM_STRUT", "CARDINAL", [0, 0, 0, height])
    # left, right, top, bottom, then the start and end of each strip.
    set_longs("_NET_WM_STRUT_PARTIAL", "CARDINAL", [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
    x11.XMapWindow(display, window)
    x11.XSync(display, 0)
    print("ready", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
