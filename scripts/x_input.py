#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Acts on the program's window under an X server without a window manager (Xvfb), for
screenshot.sh: one command an argument,
  resize W H     the top-level window whose name starts with "orvex3" to W x H pixels, in the
                 screen's top-left corner
  key KEYS       a key pressed and let go through XTEST, "ctrl+comma", "F2", "Return"
  wait SECONDS   a pause, so that the program can answer the command before
Standard library only (ctypes over libX11 and libXtst)."""
import ctypes
import sys
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


def top_windows(display):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_uint()
    x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root),
                   ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
    return [children[i] for i in range(count.value)]


def window_named(display, prefix):
    for window in top_windows(display):
        name = ctypes.c_char_p()
        if x11.XFetchName(display, window, ctypes.byref(name)) and name.value and \
                name.value.decode("utf-8", "replace").startswith(prefix):
            return window
    sys.exit("x_input: no window named %s..." % prefix)


def press(display, keys):
    codes = []
    for key in keys.split("+"):
        keysym = x11.XStringToKeysym(MODIFIERS.get(key.lower(), key).encode())
        if keysym == 0:
            sys.exit("x_input: no key %s" % key)
        codes.append(x11.XKeysymToKeycode(display, keysym))
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)


def main(args):
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x_input: no X display")
    while args:
        command = args.pop(0)
        if command == "resize":
            width, height = int(args.pop(0)), int(args.pop(0))
            x11.XMoveResizeWindow(display, window_named(display, "orvex3"), 0, 0, width, height)
        elif command == "key":
            press(display, args.pop(0))
        elif command == "wait":
            x11.XFlush(display)
            time.sleep(float(args.pop(0)))
        else:
            sys.exit("x_input: unknown command %s" % command)
        x11.XFlush(display)


if __name__ == "__main__":
    main(sys.argv[1:])
