#!/usr/bin/env python3
"""The app in its desktop window, used from outside as a person would.

Each case starts a virtual display of its own (Xvfb picks a free display number), starts
`kivora-sim --window` on it against the demo server, moves the pointer, clicks, turns the wheel
and types through the X server with xdotool, and reads what the screen shows from the status file
the simulator rewrites each time the app comes to rest. Nothing waits a fixed time: every wait
polls the status file (or the process) until what it waits for is there, within a generous bound,
so a loaded machine only makes a case slower.

usage: window_test.py SIMULATOR WORK_DIR CASE     (CASE: one of CASES below)
"""

import contextlib
import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Bounds, not pauses: each is the most a step may take on a machine running many tests at once.
START_LIMIT = 120
STEP_LIMIT = 90
EXIT_LIMIT = 60
PLAYER = ("13800138001", "qiuchang88")


class Failure(Exception):
    pass


def need(program):
    path = shutil.which(program)
    if not path:
        raise Failure(f"{program} is not installed (scripts/install-deps --tests installs it)")
    return path


class Display:
    """An Xvfb server on the first free display number, which it reports once it takes clients."""

    def __init__(self, work, width, height):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(work, "xvfb.log"), "wb")
        self.proc = subprocess.Popen(
            [need("Xvfb"), "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_LIMIT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None:
                raise Failure("Xvfb did not start (see xvfb.log)")
            ready, _, _ = select.select([read_end], [], [], left)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure("Xvfb closed its display pipe without a number")
                number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)

    def xdotool(self, *args):
        subprocess.run([need("xdotool"), *args], env=self.env, check=True, timeout=STEP_LIMIT)

    def _x11(self):
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XFlush", "XCloseDisplay"):
            getattr(x11, name).argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.name.encode())
        if not display:
            raise Failure("cannot reach the virtual display")
        return x11, display

    def bind_characters(self, text):
        """Gives each character of `text` beyond ASCII a key of its own for as long as the display
        lives. Typed through a key bound only for the moment (as xdotool does by itself), a
        character is lost when the app reads the key after the binding is gone."""
        x11, display = self._x11()
        low, high = ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        per = ctypes.c_int()
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        count = high.value - low.value + 1
        keys = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
        free = [low.value + i for i in range(count)
                if all(keys[i * per.value + j] == 0 for j in range(per.value))]
        wanted = sorted({c for c in text if ord(c) > 127})
        if len(free) < len(wanted):
            raise Failure("the virtual keyboard has too few free keys")
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        for keycode, character in zip(free, wanted):
            sym = (ctypes.c_ulong * 1)(0x1000000 + ord(character))
            x11.XChangeKeyboardMapping(display, keycode, 1, sym, 1)
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def close_window(self, window):
        """What a window manager sends when the close button is pressed: WM_DELETE_WINDOW."""
        x11, display = self._x11()
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 16)]

        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(ClientMessage)]
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def destroy_window(self, window):
        """What another program may do to any window of the display: destroy it outright."""
        x11, display = self._x11()
        x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XDestroyWindow(display, window)
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def focus(self):
        """The window that has the keyboard: 0 for none."""
        x11, display = self._x11()
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
        x11.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
        x11.XCloseDisplay(display)
        return focus.value

    def capture(self, window, path):
        subprocess.run([need("import"), "-display", self.name, "-window", str(window), path],
                       check=True, timeout=STEP_LIMIT, env=self.env)
        return path

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(EXIT_LIMIT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class App:
    """kivora-sim --window on the display, with its status file, sandbox and console log."""

    def __init__(self, simulator, display, work, script, scale, home=None, ignore_interrupt=False, time_limit=900,
                 extra=(), env=None):
        self.display = display
        self.work = work
        os.makedirs(work, exist_ok=True)
        self.status_file = os.path.join(work, "status.json")
        self.stored_file = os.path.join(work, "stored.json")
        self.shots = os.path.join(work, "shots")
        self.scale = scale
        for stale in (self.status_file, self.stored_file):
            if os.path.exists(stale):
                os.remove(stale)
        shutil.rmtree(self.shots, ignore_errors=True)
        if home is None:
            home = os.path.join(work, "home")
            shutil.rmtree(home, ignore_errors=True)
        self.log_path = os.path.join(work, "console.txt")
        self.log = open(self.log_path, "wb")
        command = [simulator, "--window", "--window-scale", str(scale), "--status", self.status_file,
                   "--home", home, "--shots", self.shots,
                   "--stored-state", self.stored_file, "--time-limit", str(time_limit)]
        if script:
            command += ["--script", os.path.join(HERE, script)]
        command += list(extra)

        def started_in_the_background():
            # What a shell does to a command it starts with & in a script.
            signal.signal(signal.SIGINT, signal.SIG_IGN)

        self.proc = subprocess.Popen(command, env=env or display.env, stdout=self.log, stderr=subprocess.STDOUT,
                                     start_new_session=True,
                                     preexec_fn=started_in_the_background if ignore_interrupt else None)
        self.last = {"idle": 0}

    def console(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def ended(self, what):
        """Waits for the simulator to end by itself; its exit code must be 0."""
        try:
            code = self.proc.wait(EXIT_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the simulator did not end after {what}")
        if code != 0:
            raise Failure(f"the simulator ended with {code} after {what}; see {self.log_path}")
        self.log.close()
        if "window: closed" not in self.console():
            raise Failure(f"no \"window: closed\" after {what}: the app's closing steps did not run")

    def status(self):
        try:
            with open(self.status_file, encoding="utf-8") as f:
                return json.load(f)
        except (FileNotFoundError, json.JSONDecodeError):
            return None

    def wait(self, what, holds, limit=STEP_LIMIT, newer=True):
        """Polls the status until a rest newer than the last one seen shows `holds`."""
        since = self.last["idle"] if newer else -1
        deadline = time.monotonic() + limit
        seen = None
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"the simulator ended (exit {self.proc.returncode}) while waiting for {what}; "
                              f"see {self.log_path}")
            status = self.status()
            if status and status["idle"] > since:
                seen = status
                if holds(status):
                    self.last = status
                    return status
            time.sleep(0.05)
        shown = [t["text"] for t in seen["texts"]][:40] if seen else "no status yet"
        raise Failure(f"no rest showed {what} within {limit} s; last seen: "
                      f"{seen and seen['screen']} {shown}")

    def find(self, text, status=None):
        status = status or self.last
        for t in status["texts"]:
            if t["text"] == text:
                return t
        raise Failure(f"\"{text}\" is not on the screen: {[t['text'] for t in status['texts']]}")

    def click(self, x, y):
        """A left click at (x, y) in screen points of the phone."""
        window = str(self.last["x11Window"])
        self.display.xdotool("mousemove", "--window", window, "--sync", str(round(x * self.scale)),
                             str(round(y * self.scale)), "click", "1")

    def click_text(self, text):
        t = self.find(text)
        self.click(t["x"] + t["w"] / 2, t["y"] + t["h"] / 2)

    def close(self):
        self.display.close_window(self.last["x11Window"])
        try:
            code = self.proc.wait(EXIT_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure("the simulator did not end after its window was closed")
        if code != 0:
            raise Failure(f"the simulator ended with {code}; see {self.log_path}")
        self.log.close()

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        if not self.log.closed:
            self.log.close()


def nothing_left_running(app):
    """The simulator's process group is gone: no helper of it outlived the window."""
    try:
        os.killpg(app.proc.pid, 0)
    except ProcessLookupError:
        return
    raise Failure("a process of the simulator is still running after it ended")


def differing_pixels(a, b, work):
    """Pixels of two pictures of equal size whose colours differ by more than 2 of 255 (ImageMagick)."""
    result = subprocess.run([need("compare"), "-metric", "AE", "-fuzz", "1%", a, b,
                             os.path.join(work, "difference.png")],
                            capture_output=True, text=True, timeout=STEP_LIMIT)
    words = result.stderr.split()
    if result.returncode > 1 or not words:
        raise Failure(f"cannot compare {a} with {b}: {result.stderr.strip()}")
    return float(words[0])


def picture_size(path):
    out = subprocess.run([need("identify"), "-format", "%w %h", path], capture_output=True, text=True,
                         check=True, timeout=STEP_LIMIT).stdout.split()
    return int(out[0]), int(out[1])


def pixel(png, x, y):
    """The colour of one pixel of a picture as (r, g, b), 0 to 255."""
    out = subprocess.run([need("convert"), png, "-crop", f"1x1+{round(x)}+{round(y)}", "-format",
                          "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:"],
                         capture_output=True, text=True, check=True, timeout=STEP_LIMIT).stdout.strip()
    return tuple(int(v) for v in out.split(","))


def wait_for_console(app, what, holds, limit=STEP_LIMIT):
    """Polls the simulator's console until `holds` is true of it."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if holds(app.console()):
            return
        if app.proc.poll() is not None:
            raise Failure(f"the simulator ended (exit {app.proc.returncode}) while waiting for {what}")
        time.sleep(0.05)
    raise Failure(f"the console showed no {what} within {limit} s")


def visible_window(display, limit=START_LIMIT):
    """The id of the app's window once it is mapped, polled as often as xdotool allows."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = subprocess.run([need("xdotool"), "search", "--onlyvisible", "--name", "^Kivora$"],
                               capture_output=True, text=True, env=display.env, timeout=STEP_LIMIT).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.01)
    raise Failure("the app's window never came on the display")


class WindowManager:
    """openbox on the display, once it manages windows (it says so on the root window)."""

    def __init__(self, display, work):
        self.log = open(os.path.join(work, "openbox.log"), "wb")
        self.proc = subprocess.Popen([need("openbox")], env=display.env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + START_LIMIT
        while True:
            out = subprocess.run([need("xprop"), "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
                                 env=display.env, timeout=STEP_LIMIT).stdout
            if "window id" in out:
                return
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise Failure("openbox did not start (see openbox.log)")
            time.sleep(0.05)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(EXIT_LIMIT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class MapWatcher:
    """Maps windows in a window manager's place (it takes the display's map and configure
    requests), so that the look of a window the moment it maps can be taken with the display
    held: no other client draws between the map and the picture."""

    SUBSTRUCTURE_REDIRECT = 1 << 20
    MAP_REQUEST, CONFIGURE_REQUEST = 20, 23

    class MapRequest(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]

    class ConfigureRequest(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                    ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                    ("value_mask", ctypes.c_ulong)]

    class Changes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]

    def __init__(self, display):
        x11 = self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XSync", "XSelectInput", "XNextEvent", "XConfigureWindow", "XMapWindow", "XGetImage",
                     "XGetPixel", "XGetGeometry"):
            getattr(x11, name).restype = ctypes.c_int
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        for name in ("XPending", "XConnectionNumber", "XGrabServer", "XUngrabServer", "XFlush", "XCloseDisplay"):
            getattr(x11, name).argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_void_p]
        x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        # Xlib's own handler ends the process on any error; one is the case's failure instead.
        self.errors = []
        self.on_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, error: self.errors.append(error) or 0)
        x11.XSetErrorHandler(self.on_error)
        self.display = x11.XOpenDisplay(display.name.encode())
        if not self.display:
            raise Failure("cannot reach the virtual display")
        x11.XSelectInput(self.display, x11.XDefaultRootWindow(self.display), self.SUBSTRUCTURE_REDIRECT)
        x11.XSync(self.display, 0)
        if self.errors:
            raise Failure("another client manages the display's windows")

    def first_look(self, limit):
        """Maps the first window that asks to be mapped and says what share of it is lit (not
        black) the moment it maps."""
        x11, display = self.x11, self.display
        event = (ctypes.c_long * 24)()
        deadline = time.monotonic() + limit
        while True:
            while x11.XPending(display) == 0:
                if time.monotonic() > deadline:
                    raise Failure("no window asked to be mapped")
                select.select([x11.XConnectionNumber(display)], [], [], 0.05)
            x11.XNextEvent(display, event)
            kind = event[0] & 0xffffffff
            if kind == self.CONFIGURE_REQUEST:
                asked = self.ConfigureRequest.from_buffer(event)
                changes = self.Changes(asked.x, asked.y, asked.width, asked.height, asked.border_width, 0, asked.detail)
                x11.XConfigureWindow(display, asked.window, asked.value_mask & ~32, ctypes.byref(changes))
            elif kind == self.MAP_REQUEST:
                window = self.MapRequest.from_buffer(event).window
                break
        x11.XGrabServer(display)
        x11.XMapWindow(display, window)
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        x11.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(width),
                         ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        image = x11.XGetImage(display, window, 0, 0, width.value, height.value, 0xffffffff, 2)  # ZPixmap
        x11.XUngrabServer(display)
        x11.XSync(display, 0)
        if not image or self.errors:
            raise Failure("cannot take the picture of the window as it maps")
        spots = [(width.value * (i + 0.5) / 16, height.value * (j + 0.5) / 28) for i in range(16) for j in range(28)]
        lit = sum(1 for px, py in spots
                  if max((x11.XGetPixel(image, int(px), int(py)) >> shift) & 0xff for shift in (0, 8, 16)) >= 0x20)
        return lit / len(spots)

    def close(self):
        """Lets go of the display: windows map by themselves again."""
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


# --- the cases -------------------------------------------------------------------------------

def sign_in(simulator, work):
    # At twice the phone's points the window's pixels are the screen's own: the picture of the
    # window must equal the app's rendering, within 0.1 % of pixels off by more than 1 % (the
    # X server's colour path).
    display = Display(work, 900, 1400)
    app = App(simulator, display, work, "login.txt", 2)
    try:
        app.wait("the login screen", lambda s: any(t["text"] == "登录" for t in s["texts"]), START_LIMIT,
                 newer=False)
        app.click_text("手机号")
        app.wait("the number field focused", lambda s: s["focus"] is not None)
        display.xdotool("type", "--delay", "20", PLAYER[0])
        app.wait("the number typed", lambda s: s["focus"] and s["focus"]["text"] == PLAYER[0])
        app.click_text("密码")
        app.wait("the password field focused", lambda s: s["focus"] is not None and s["focus"]["text"] == "")
        display.xdotool("type", "--delay", "20", PLAYER[1])
        app.wait("the password typed", lambda s: s["focus"] and s["focus"]["text"] == PLAYER[1])
        login = app.last["screen"]
        buttons = [t for t in app.last["texts"] if t["text"] == "登录"]
        # The form's button lies below the bar's title of the same words.
        button = max(buttons, key=lambda t: t["y"])
        app.click(button["x"] + button["w"] / 2, button["y"] + button["h"] / 2)
        home = app.wait("the home page", lambda s: s["screen"] != login and s["focus"] is None)

        window_png = os.path.join(work, "window.png")
        subprocess.run([need("import"), "-display", display.name, "-window", str(home["x11Window"]), window_png],
                       check=True, timeout=STEP_LIMIT, env=display.env)
        display.xdotool("key", "F12")
        shot = os.path.join(app.shots, "shot-1.png")
        app.wait("the F12 picture", lambda s: os.path.exists(shot), newer=False)
        if picture_size(window_png) != picture_size(shot):
            raise Failure(f"the window is {picture_size(window_png)}, the app's picture {picture_size(shot)}")
        w, h = picture_size(shot)
        off = differing_pixels(window_png, shot, work)
        if off > w * h / 1000:
            raise Failure(f"{off:.0f} of {w * h} pixels of the window differ from the app's picture "
                          f"(see {work}/difference.png)")

        app.close()
        nothing_left_running(app)
        with open(app.stored_file, encoding="utf-8") as f:
            stored = json.load(f)["after"]
        if PLAYER[0] not in json.dumps(stored, ensure_ascii=False):
            raise Failure(f"the store does not hold the signed-in player after closing: {stored}")
    finally:
        app.stop()
        display.stop()


def scroll(simulator, work):
    display = Display(work, 800, 800)
    app = App(simulator, display, work, "home.txt", 1)
    try:
        before = app.wait("the home page", lambda s: len(s["texts"]) > 3, START_LIMIT, newer=False)
        # Texts shown once, in the lower half: rows of the page's list.
        counts = {}
        for t in before["texts"]:
            counts[t["text"]] = counts.get(t["text"], 0) + 1
        rows = {t["text"]: t["y"] for t in before["texts"] if counts[t["text"]] == 1 and 250 < t["y"] < 560}
        if not rows:
            raise Failure(f"no row of a list on the home page: {[t['text'] for t in before['texts']]}")
        # The pointer goes over the list, then the wheel turns towards the user.
        window = str(before["x11Window"])
        display.xdotool("mousemove", "--window", window, "--sync", "187", "420")
        display.xdotool("click", "--repeat", "3", "--delay", "30", "5")

        def moved(s):
            ys = {t["text"]: t["y"] for t in s["texts"]}
            return any(text in ys and ys[text] < y - 20 for text, y in rows.items()) or \
                sum(text not in ys for text in rows) > len(rows) / 2
        app.wait("the list moved up the page", moved)
        app.close()
        nothing_left_running(app)
    finally:
        app.stop()
        display.stop()


def back(simulator, work):
    display = Display(work, 800, 800)
    app = App(simulator, display, work, "home.txt", 1)
    try:
        home = app.wait("the home page", lambda s: len(s["texts"]) > 3, START_LIMIT, newer=False)["screen"]
        # The team logo at the top of the home page opens the team page.
        app.click(187, 45)
        team = app.wait("the team page", lambda s: s["screen"] != home)["screen"]
        display.xdotool("key", "Escape")
        app.wait("the home page again", lambda s: s["screen"] == home)
        app.close()
        nothing_left_running(app)
        if team == home:
            raise Failure("the team page did not open")
    finally:
        app.stop()
        display.stop()


def chinese_text(simulator, work):
    name = "北风FC陈志远"
    display = Display(work, 800, 800)
    app = App(simulator, display, work, "team-form.txt", 1)
    try:
        app.wait("the team form", lambda s: len(s["texts"]) > 3, START_LIMIT, newer=False)
        app.click(100, 253)
        app.wait("the name field focused", lambda s: s["focus"] is not None)
        display.bind_characters(name)
        display.xdotool("type", "--delay", "40", name)
        typed = app.wait("the name typed", lambda s: s["focus"] and len(s["focus"]["text"]) >= len(name))
        got = typed["focus"]["text"]
        if got.encode() != name.encode():
            raise Failure(f"the field holds {got.encode()!r}, typed {name.encode()!r}")
        app.close()
        nothing_left_running(app)
    finally:
        app.stop()
        display.stop()


@contextlib.contextmanager
def window_app(simulator, work, script, scale=1, size=(800, 800), closes=True, managed=False, **options):
    """The app on a display of its own (`managed`: under openbox), stopped whatever happens; unless
    the case ends it some other way, closing the window at the end must end everything."""
    display = Display(work, *size)
    manager = WindowManager(display, work) if managed else None
    app = None
    try:
        app = App(simulator, display, work, script, scale, **options)
        yield display, app
        if closes:
            app.close()
        nothing_left_running(app)
    finally:
        if app:
            app.stop()
        if manager:
            manager.stop()
        display.stop()


def leave_reason(simulator, work):
    # The leave pop-up's own-reason field: a click on it focuses it (the pop-up stays), the reason
    # is typed there and sent.
    reason = "加班到十点"
    last_preset = "突然有事，十分抱歉。。"
    with window_app(simulator, work, "hub-leave.txt") as (display, app):
        app.wait("the hub", lambda s: any(t["text"] == "请假" for t in s["texts"]), START_LIMIT, newer=False)
        app.click_text("请假")
        app.wait("the leave pop-up", lambda s: any(t["text"] == last_preset for t in s["texts"]))
        # The field shows its placeholder until it is focused.
        app.click_text("自己写理由")
        app.wait("the reason field focused", lambda s: s["focus"] is not None)
        display.bind_characters(reason)
        display.xdotool("type", "--delay", "40", reason)
        typed = app.wait("the reason typed", lambda s: s["focus"] and len(s["focus"]["text"]) >= len(reason))
        if typed["focus"]["text"] != reason:
            raise Failure(f"the field holds {typed['focus']['text']!r}, typed {reason!r}")
        if not any(t["text"] == last_preset for t in typed["texts"]):
            raise Failure("the pop-up closed while the reason was typed")
        # The keyboard manager lifts the pop-up: the whole button lies above the drawn keyboard,
        # and a click on its lower half sends the leave.
        button = max((t for t in typed["texts"] if t["text"] == "提交"), key=lambda t: t["h"])
        keyboard_top = min(k["y"] for k in typed["keyboard"])
        if button["y"] + button["h"] > keyboard_top:
            raise Failure(f"the drawn keyboard (keys from y {keyboard_top}) covers the button {button}")
        app.click(button["x"] + button["w"] / 2, button["y"] + button["h"] * 3 / 4)
        app.wait("the pop-up gone", lambda s: not any(t["text"] == last_preset for t in s["texts"]))
    with open(app.log_path, encoding="utf-8", errors="replace") as f:
        console = f.read()
    leaves = [line for line in console.splitlines() if " DELETE apis/matches/607/users/1001" in line]
    if not any(f"reason={reason}" in line for line in leaves):
        raise Failure(f"the server received no leave with the typed reason: {leaves}")


def at_home(app):
    return app.wait("the home page", lambda s: len(s["texts"]) > 3, START_LIMIT, newer=False)


def shows_the_shot(display, app, shot, work):
    """Polls the window's picture until it equals the app's own (within 0.1 % of pixels)."""
    w, h = picture_size(shot)
    deadline = time.monotonic() + STEP_LIMIT
    off = None
    while time.monotonic() < deadline:
        window_png = display.capture(app.last["x11Window"], os.path.join(work, "window.png"))
        if picture_size(window_png) == (w, h):
            off = differing_pixels(window_png, shot, work)
            if off <= w * h / 1000:
                return
        time.sleep(0.1)
    raise Failure(f"the window's picture did not come back: {off} of {w * h} pixels differ "
                  f"(see {work}/difference.png)")


def uncovered(simulator, work):
    # Hidden and shown again (unmapped and mapped: what minimizing, a window manager starting or
    # another window moving away come to), the window gets its picture back without the app
    # drawing a new one.
    with window_app(simulator, work, "home.txt", 2, size=(900, 1400)) as (display, app):
        at_home(app)
        display.xdotool("key", "F12")
        shot = os.path.join(app.shots, "shot-1.png")
        app.wait("the F12 picture", lambda s: os.path.exists(shot))
        shows_the_shot(display, app, shot, work)
        rests = app.status()["idle"]
        window = str(app.last["x11Window"])
        display.xdotool("windowunmap", "--sync", window)
        display.xdotool("windowmap", "--sync", window)
        shows_the_shot(display, app, shot, work)
        if app.status()["idle"] != rests:
            raise Failure("showing the window again woke the app")
        # Unmapped, the window lost the keyboard, and no window manager gives it back: it takes
        # it itself, and the keys reach the app again.
        deadline = time.monotonic() + STEP_LIMIT
        while display.focus() != app.last["x11Window"]:
            if time.monotonic() > deadline:
                raise Failure(f"the window shown again did not take the keyboard (the focus is {display.focus()})")
            time.sleep(0.05)
        display.xdotool("key", "F12")
        app.wait("the F12 picture after the window was shown again",
                 lambda s: os.path.exists(os.path.join(app.shots, "shot-2.png")), newer=False)


def closed_from_outside(simulator, work):
    with window_app(simulator, work, "home.txt", 1, closes=False) as (display, app):
        at_home(app)
        display.destroy_window(app.last["x11Window"])
        app.ended("its window was destroyed by another program")


def escape_pop_up(simulator, work):
    hub = "DressesViewController"
    popped = "自己写理由"
    with window_app(simulator, work, "hub.txt") as (display, app):
        app.wait("the hub", lambda s: s["screen"] == hub and any(t["text"] == "请假" for t in s["texts"]),
                 START_LIMIT, newer=False)
        leave = max((t for t in app.last["texts"] if t["text"] == "请假"), key=lambda t: t["y"])
        app.click(leave["x"] + leave["w"] / 2, leave["y"] + leave["h"] / 2)
        app.wait("the leave reason pop-up", lambda s: any(t["text"] == popped for t in s["texts"]))
        display.xdotool("key", "Escape")
        after = app.wait("the pop-up closed", lambda s: not any(t["text"] == popped for t in s["texts"]))
        if after["screen"] != hub:
            raise Failure(f"Escape left the hub for {after['screen']} with the pop-up open")
        display.xdotool("key", "Escape")
        app.wait("back from the hub", lambda s: s["screen"] != hub)


def resized(simulator, work):
    # No window manager keeps the window's size: given another shape, it shows the whole screen in
    # the phone's proportions between black bars, and a click lands where the view is drawn.
    with window_app(simulator, work, "home.txt", 1, size=(1400, 1400)) as (display, app):
        home = at_home(app)["screen"]
        window = str(app.last["x11Window"])
        width, height = 700, 1000
        display.xdotool("windowsize", "--sync", window, str(width), str(height))
        k = min(width / 375, height / 667)
        left, top = (width - 375 * k) / 2, (height - 667 * k) / 2
        deadline = time.monotonic() + STEP_LIMIT
        while True:
            png = display.capture(window, os.path.join(work, "window.png"))
            bar = subprocess.run([need("convert"), png, "-crop", f"{int(left) - 2}x{height}+0+0", "-format",
                                  "%[fx:maxima]", "info:"], capture_output=True, text=True, check=True,
                                 timeout=STEP_LIMIT).stdout.strip()
            drawn = subprocess.run([need("convert"), png, "-crop", f"{int(375 * k) - 4}x{height}+{int(left) + 2}+0",
                                    "-format", "%[fx:mean]", "info:"], capture_output=True, text=True, check=True,
                                   timeout=STEP_LIMIT).stdout.strip()
            if picture_size(png) == (width, height) and float(bar) == 0 and float(drawn) > 0.05:
                break
            if time.monotonic() > deadline:
                raise Failure(f"the resized window is not the screen between black bars (bar {bar}, "
                              f"picture {drawn}); see {png}")
            time.sleep(0.1)
        # The team logo at the top of the home page, where it is drawn now.
        display.xdotool("mousemove", "--window", window, "--sync", str(round(left + 187 * k)),
                        str(round(top + 45 * k)), "click", "1")
        team = app.wait("the team page", lambda s: s["screen"] != home)["screen"]
        if "Team" not in team:
            raise Failure(f"the click opened {team}, not the team page")


def first_frame(simulator, work):
    with window_app(simulator, work, "home.txt", 1) as (display, app):
        status = at_home(app)
        lines = app.console().splitlines()
        first = next((i for i, line in enumerate(lines) if line.startswith("window: first frame")), None)
        steps = [i for i, line in enumerate(lines) if line.startswith("step ")]
        if first is None or len(steps) < 3 or first > steps[1]:
            raise Failure("the window showed nothing until the script's steps were over: "
                          + " | ".join(line for line in lines if line.startswith(("step", "window", "start"))))
        # After the app's launch, not before: shown at once, with a script's set-up steps done.
        if not 0 <= status["firstFrameMs"] <= status["firstFrameSinceStartMs"]:
            raise Failure(f"the first frame came {status['firstFrameMs']} ms after the app's launch and "
                          f"{status['firstFrameSinceStartMs']} ms after the start")
        if status["frames"] < len(steps):
            raise Failure(f"{status['frames']} frames for {len(steps)} steps: not every step's screen was shown")


def focused_field(app):
    return app.wait("the search field focused", lambda s: s["focus"] is not None, START_LIMIT, newer=False)


def long_text(simulator, work):
    # Typed past the field's width, the field keeps the end of the text and the blinking caret in
    # view.
    typed = "".join("abcdefghijklmnopqrstuvwxyz0123456789"[i % 36] for i in range(80))
    with window_app(simulator, work, "pitch-search.txt", 2, size=(900, 1400)) as (display, app):
        focused_field(app)
        display.xdotool("type", "--delay", "15", typed)
        status = app.wait("the text typed", lambda s: s["focus"] and s["focus"]["text"] == typed)
        field, caret = status["focus"]["frame"], status["focus"]["caret"]
        if caret is None:
            raise Failure("no insertion point in the focused field")
        right = field["x"] + field["w"]
        if not (field["x"] + field["w"] / 2 < caret["x"] <= right):
            raise Failure(f"the caret at x {caret['x']} is not at the end of the field {field}")
        shown = [t for t in status["texts"] if t["text"] == typed]
        if not shown or shown[0]["x"] + shown[0]["w"] > right + 1:
            raise Failure(f"the end of the text is past the field's edge: {shown} in {field}")
        # The caret blinks: the window shows it, then not, at its place.
        x, y = round((caret["x"] + 1) * 2), round((caret["y"] + caret["h"] / 2) * 2)
        seen = set()
        deadline = time.monotonic() + STEP_LIMIT
        while len(seen) < 2 and time.monotonic() < deadline:
            png = display.capture(app.last["x11Window"], os.path.join(work, "window.png"))
            pixel = subprocess.run([need("convert"), png, "-crop", f"1x1+{x}+{y}", "-format",
                                    "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:"],
                                   capture_output=True, text=True, check=True, timeout=STEP_LIMIT).stdout.strip()
            seen.add(pixel)
            time.sleep(0.05)
        if len(seen) < 2:
            raise Failure(f"the caret does not blink at ({x}, {y}): always {seen}")


def clipboard(simulator, work):
    text = "北风FC陈志远球场"
    with window_app(simulator, work, "pitch-search.txt", 1) as (display, app):
        focused_field(app)
        subprocess.run([need("xclip"), "-selection", "clipboard", "-i"], input=text.encode(), env=display.env,
                       check=True, timeout=STEP_LIMIT)
        display.xdotool("key", "ctrl+v")
        app.wait("the text pasted", lambda s: s["focus"] and s["focus"]["text"] == text)
        display.xdotool("key", "ctrl+a", "ctrl+x")
        app.wait("the text cut", lambda s: s["focus"] and s["focus"]["text"] == "")
        display.xdotool("key", "shift+Insert")
        app.wait("the cut text pasted back", lambda s: s["focus"] and s["focus"]["text"] == text)
        display.xdotool("key", "ctrl+a", "ctrl+c")
        deadline = time.monotonic() + STEP_LIMIT
        copied = None
        while copied != text and time.monotonic() < deadline:
            copied = subprocess.run([need("xclip"), "-selection", "clipboard", "-o"], capture_output=True,
                                    env=display.env, timeout=STEP_LIMIT).stdout.decode(errors="replace")
            time.sleep(0.05)
        if copied != text:
            raise Failure(f"the desktop's clipboard holds {copied!r}, copied {text!r}")


def keyboard_keys(simulator, work):
    with window_app(simulator, work, "pitch-search.txt", 1) as (display, app):
        status = focused_field(app)
        keys = {k["label"]: k for k in status["keyboard"]}
        if not keys:
            raise Failure("no keys of the drawn keyboard")
        before = status["screen"]
        for label in ("q", "⇧", "a", "空格", "z", "←"):
            k = keys[label]
            app.click(k["x"] + k["w"] / 2, k["y"] + k["h"] / 2)
        status = app.wait("the keys typed", lambda s: s["focus"] and s["focus"]["text"] == "qA ")
        if status["screen"] != before:
            raise Failure(f"a click on the keyboard reached the screen behind it: {status['screen']}")


def icon(simulator, work):
    with window_app(simulator, work, "home.txt", 1) as (display, app):
        at_home(app)
        out = subprocess.run([need("xprop"), "-id", str(app.last["x11Window"]), "_NET_WM_ICON"], capture_output=True,
                             text=True, env=display.env, timeout=STEP_LIMIT).stdout
        if not out.startswith("_NET_WM_ICON(CARDINAL) = ") or "Icon (120 x 120)" not in out:
            raise Failure(f"the window has no icon of the app's own: {out[:120]!r}")


def second_instance(simulator, work):
    display = Display(work, 800, 800)
    home = os.path.join(work, "home")
    shutil.rmtree(home, ignore_errors=True)
    first = App(simulator, display, os.path.join(work, "first"), "home.txt", 1, home=home)
    second = None
    try:
        first.wait("the home page", lambda s: len(s["texts"]) > 3, START_LIMIT, newer=False)
        second = App(simulator, display, os.path.join(work, "second"), "home.txt", 1, home=home)
        try:
            code = second.proc.wait(START_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure("a second app started on the first one's sandbox")
        said = second.console()
        if code == 0 or "another app is running on the sandbox" not in said:
            raise Failure(f"the second app on one sandbox was not refused (exit {code}): {said[-400:]}")
        if first.proc.poll() is not None:
            raise Failure("the first app ended")
        first.close()
        nothing_left_running(first)
    finally:
        first.stop()
        if second:
            second.stop()
        display.stop()


def interrupted(simulator, work):
    # Started in the background from a script (SIGINT ignored, as a shell leaves it for &), Ctrl-C
    # still ends the app through its closing steps.
    with window_app(simulator, work, "home.txt", 1, closes=False, ignore_interrupt=True) as (display, app):
        at_home(app)
        os.kill(app.proc.pid, signal.SIGINT)
        app.ended("Ctrl-C")


def closed_under_window_manager(simulator, work):
    # Under a window manager, a window destroyed from outside (xdotool windowclose) or closed
    # through the window manager's WM_DELETE_WINDOW ends the app every time, through its closing
    # steps, and lets go of the sandbox: the next start on it is not refused.
    display = Display(work, 800, 800)
    manager = WindowManager(display, work)
    home = os.path.join(work, "home")
    shutil.rmtree(home, ignore_errors=True)
    app = None
    try:
        for run in range(20):
            app = App(simulator, display, os.path.join(work, f"run-{run + 1}"), None, 1, home=home)
            status = app.wait("the first screen", lambda s: s["x11Window"] != 0, START_LIMIT, newer=False)
            if run % 2 == 0:
                display.xdotool("windowclose", str(status["x11Window"]))
                app.ended(f"its window was destroyed (run {run + 1} of 20)")
            else:
                display.close_window(status["x11Window"])
                app.ended(f"the window manager closed its window (run {run + 1} of 20)")
            nothing_left_running(app)
            app.stop()
    finally:
        if app:
            app.stop()
        manager.stop()
        display.stop()


def ended_within(app, what, code, started, bound):
    """Waits for the run to end after `what` (done at `started`) through its closing steps, with
    exit status `code`, within `bound` seconds; returns its console."""
    try:
        got = app.proc.wait(EXIT_LIMIT)
    except subprocess.TimeoutExpired:
        raise Failure(f"the run went on after the {what}")
    took = time.monotonic() - started
    app.log.close()
    console = app.console()
    if got != code:
        raise Failure(f"the {what} ended the run with {got}, not {code}; see {app.log_path}")
    if "window: closed" not in console:
        raise Failure(f"no \"window: closed\" after the {what}: the closing steps did not run")
    if took > bound:
        raise Failure(f"the {what} took {took:.1f} s to end the run")
    nothing_left_running(app)
    return console


def ended_by_each_during_script(simulator, work, script, extra, step, bound):
    """Runs `script` once for each way to end a run early (Ctrl-C, a polite kill, the window's
    close), ends it once the console shows the script's `step`, and waits for it to end with the
    status of its own (128 + the signal, 6 for the close) within `bound` seconds. Returns the
    consoles."""
    consoles = []
    for name, code, end in (("interrupt", 130, lambda app, window: os.kill(app.proc.pid, signal.SIGINT)),
                            ("terminate", 143, lambda app, window: os.kill(app.proc.pid, signal.SIGTERM)),
                            ("close", 6, lambda app, window: app.display.close_window(window))):
        run_work = os.path.join(work, name)
        os.makedirs(run_work, exist_ok=True)
        display = Display(run_work, 800, 800)
        app = App(simulator, display, run_work, script, 1, extra=extra)
        try:
            window = visible_window(display)
            wait_for_console(app, f"the script's {step}", lambda c: step in c)
            started = time.monotonic()
            end(app, window)
            consoles.append(ended_within(app, f"{name} during the script", code, started, bound))
        finally:
            app.stop()
            display.stop()
    return consoles


def ended_during_script(simulator, work):
    # While the script plays, its replies never coming (--mangle never: every step would wait
    # out the settle limit of 20 s), Ctrl-C, a polite kill and the window's close end the run
    # through the closing steps. A second is the aim; the bound of 10 s leaves room for a loaded
    # 2-core machine and still fails a run that plays on. The script's tap that leaves the guide
    # for the home page, whose requests are never answered, is its step 7.
    ended_by_each_during_script(simulator, work, "home.txt", ["--mangle", "never"], "\nstep 7 ", 10)


def closed_during_request(simulator, work):
    # The 发现 tab asks for its banner with the main thread waiting for the reply, which never
    # comes (--mangle never on the discover paths): Ctrl-C, a polite kill or the window's close
    # during that wait end the run as at rest, whether the script still plays or the app is the
    # user's. The request under way is given up unanswered and the screen's next one never goes
    # out. The wait alone would be 15 s (the request's time-out); a second is the aim, and the
    # bound of 10 s leaves room for a loaded 2-core machine.
    bound = 10
    mangle = ["--mangle", "never:^apis/discover/"]

    def nothing_more_sent(console, what):
        asked = [line for line in console.splitlines() if "apis/discover/activityGraph" in line]
        if len(asked) > 1:
            raise Failure(f"after the {what} the screen's requests still went out: {asked}")

    # While the script's last step waits in the request.
    for console in ended_by_each_during_script(simulator, work, "discover.txt", mangle, "tab 发现", bound):
        nothing_more_sent(console, "end during the script's request")

    # After the script, under a window manager: a click on 发现, then Alt+F4 while the screen
    # waits. One X connection sends both, so the close comes after the click.
    run_work = os.path.join(work, "after-script")
    os.makedirs(run_work, exist_ok=True)
    display = Display(run_work, 800, 800)
    manager = WindowManager(display, run_work)
    app = App(simulator, display, run_work, "home.txt", 1, extra=mangle)
    try:
        tab = next((t for t in at_home(app)["texts"] if t["text"] == "发现"), None)
        if not tab:
            raise Failure(f"no 发现 tab on the home page: {[t['text'] for t in app.last['texts']]}")
        started = time.monotonic()
        display.xdotool("mousemove", "--window", str(app.last["x11Window"]), "--sync",
                        str(round(tab["x"] + tab["w"] / 2)), str(round(tab["y"] + tab["h"] / 2)),
                        "click", "1", "key", "alt+F4")
        nothing_more_sent(ended_within(app, "Alt+F4 during a request", 0, started, bound), "Alt+F4")
    finally:
        app.stop()
        manager.stop()
        display.stop()


def no_display(simulator, work):
    # Without DISPLAY and WAYLAND_DISPLAY the window is refused, saying why; --offscreen asks
    # for a window on no display, which a signal ends through the closing steps.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}

    class Nowhere:
        pass

    refused = App(simulator, Nowhere(), os.path.join(work, "refused"), "home.txt", 1, env=env)
    try:
        try:
            code = refused.proc.wait(START_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure("with no display, the app started a window nobody can see")
        said = refused.console()
        if code == 0 or "DISPLAY" not in said or "WAYLAND_DISPLAY" not in said:
            raise Failure(f"with no display, not refused naming DISPLAY and WAYLAND_DISPLAY (exit {code}): {said[-300:]}")
    finally:
        refused.stop()
    offscreen = App(simulator, Nowhere(), os.path.join(work, "offscreen"), "home.txt", 1, env=env,
                    extra=["--offscreen"])
    try:
        wait_for_console(offscreen, "the window", lambda c: "window: the app is on the desktop" in c, START_LIMIT)
        os.kill(offscreen.proc.pid, signal.SIGTERM)
        offscreen.ended("SIGTERM to the off-screen window")
    finally:
        offscreen.stop()


def edits_its_text(display, app, work):
    """In the focused field or text view: Ctrl+A draws its selection and keeps a caret; Shift with
    an arrow or Home stretches it from its other end; a click in the text puts the caret at the
    nearest character boundary."""
    display.xdotool("type", "--delay", "15", "abcdefghij")
    status = app.wait("the text typed", lambda s: s["focus"] and s["focus"]["text"] == "abcdefghij")
    caret = status["focus"]["caret"]
    shown = app.find("abcdefghij", status)
    # Inside the selection's highlight, above the letters: the input's own colour until then.
    spot = ((shown["x"] + 2) * 2, (caret["y"] + 2) * 2)
    before = pixel(display.capture(app.last["x11Window"], os.path.join(work, "before.png")), *spot)
    display.xdotool("key", "ctrl+a")
    status = app.wait("all selected", lambda s: s["focus"] and s["focus"].get("selection") == {"location": 0, "length": 10})
    if status["focus"]["caret"] is None:
        raise Failure("the caret vanished with the selection")
    deadline = time.monotonic() + STEP_LIMIT
    while pixel(display.capture(app.last["x11Window"], os.path.join(work, "selected.png")), *spot) == before:
        if time.monotonic() > deadline:
            raise Failure(f"the selection is not drawn: the pixel at {spot} stayed {before}")
        time.sleep(0.1)
    display.xdotool("key", "shift+Left", "shift+Left", "shift+Left")
    app.wait("the selection stretched back", lambda s: s["focus"].get("selection") == {"location": 0, "length": 7})

    # Seven steps left from the end: between c and d; there the caret's place is known.
    display.xdotool("key", "End", *["Left"] * 7)
    between = app.wait("the caret between c and d",
                       lambda s: s["focus"]["caret"] and s["focus"]["caret"]["x"] < caret["x"] - 20)["focus"]["caret"]
    display.xdotool("key", "Down")
    app.wait("the caret at the end", lambda s: s["focus"]["caret"] and abs(s["focus"]["caret"]["x"] - caret["x"]) < 1)
    app.click(between["x"] + 1, between["y"] + between["h"] / 2)
    app.wait("the caret between c and d again",
             lambda s: s["focus"]["caret"] and abs(s["focus"]["caret"]["x"] - between["x"]) < 1)
    display.xdotool("type", "X")
    status = app.wait("X typed", lambda s: s["focus"] and len(s["focus"]["text"]) == 11)
    if status["focus"]["text"] != "abcXdefghij":
        raise Failure(f"the click did not place the caret: typed X gave {status['focus']['text']!r}")
    display.xdotool("key", "shift+Home")
    app.wait("the selection stretched to the start", lambda s: s["focus"].get("selection") == {"location": 0, "length": 4})


def text_editing(simulator, work):
    # In the focused search field: it edits its text as above; a paste of two lines is one line;
    # the drawn keyboard's shift key shows that it is down.
    with window_app(simulator, work, "pitch-search.txt", 2, size=(900, 1400)) as (display, app):
        focused_field(app)
        edits_its_text(display, app, work)

        display.xdotool("key", "ctrl+a", "BackSpace")
        app.wait("the field empty", lambda s: s["focus"] and s["focus"]["text"] == "")
        subprocess.run([need("xclip"), "-selection", "clipboard", "-i"], input="第一行\n第二行".encode(),
                       env=display.env, check=True, timeout=STEP_LIMIT)
        display.xdotool("key", "ctrl+v")
        status = app.wait("the lines pasted", lambda s: s["focus"] and s["focus"]["text"].startswith("第一行"))
        if status["focus"]["text"] != "第一行 第二行":
            raise Failure(f"a one-line field holds {status['focus']['text']!r} after a two-line paste")

        keys = {k["label"]: k for k in status["keyboard"]}
        shift = keys["⇧"]
        spot = ((shift["x"] + shift["w"] / 2) * 2, (shift["y"] + 3) * 2)
        before = pixel(display.capture(app.last["x11Window"], os.path.join(work, "unshifted.png")), *spot)
        app.click(shift["x"] + shift["w"] / 2, shift["y"] + shift["h"] / 2)
        status = app.wait("the shift key down", lambda s: s.get("shifted") is True)
        if "Q" not in [k["label"] for k in status["keyboard"]]:
            raise Failure("with the shift key down, the letter keys show no capitals")
        deadline = time.monotonic() + STEP_LIMIT
        while pixel(display.capture(app.last["x11Window"], os.path.join(work, "shifted.png")), *spot) == before:
            if time.monotonic() > deadline:
                raise Failure(f"the shift key is not drawn down: the pixel at {spot} stayed {before}")
            time.sleep(0.1)


def keyboard_at_screen_sizes(simulator, work):
    # On a phone of each size, the drawn keyboard lies along the bottom of its screen at its width,
    # a click on a key types that key, and the leave pop-up's button is lifted above the keyboard.
    for width, height, scale in ((320, 568, 2), (375, 667, 2), (414, 736, 3)):
        run_work = os.path.join(work, f"{width}x{height}")
        os.makedirs(run_work, exist_ok=True)
        with window_app(simulator, run_work, "hub-leave.txt", extra=["--screen", f"{width}x{height}@{scale}"]) \
                as (display, app):
            app.wait("the hub", lambda s: any(t["text"] == "请假" for t in s["texts"]), START_LIMIT, newer=False)
            app.click_text("请假")
            app.wait("the leave pop-up", lambda s: any(t["text"] == "自己写理由" for t in s["texts"]))
            app.click_text("自己写理由")
            status = app.wait("the reason field focused", lambda s: s["focus"] is not None and s["keyboard"])
            keys = status["keyboard"]
            left, top = min(k["x"] for k in keys), min(k["y"] for k in keys)
            right, bottom = max(k["x"] + k["w"] for k in keys), max(k["y"] + k["h"] for k in keys)
            if not (0 <= left < 10 and width - 10 < right <= width and height - 252 <= top and
                    height - 20 < bottom <= height):
                raise Failure(f"on a {width}x{height} screen the keys span x {left}-{right}, y {top}-{bottom}")
            button = max((t for t in status["texts"] if t["text"] == "提交"), key=lambda t: t["h"])
            if button["y"] + button["h"] > top:
                raise Failure(f"on a {width}x{height} screen the keyboard (from y {top}) covers the button {button}")
            for label in ("p", "q"):
                k = next(k for k in keys if k["label"] == label)
                app.click(k["x"] + k["w"] / 2, k["y"] + k["h"] / 2)
            app.wait(f"p and q typed on the {width}x{height} screen", lambda s: s["focus"] and s["focus"]["text"] == "pq")


def text_view_editing(simulator, work):
    # The leave pop-up's reason view edits its text as a field does.
    with window_app(simulator, work, "hub-leave.txt", 2, size=(900, 1400)) as (display, app):
        app.wait("the hub", lambda s: any(t["text"] == "请假" for t in s["texts"]), START_LIMIT, newer=False)
        app.click_text("请假")
        app.wait("the leave pop-up", lambda s: any(t["text"] == "自己写理由" for t in s["texts"]))
        app.click_text("自己写理由")
        app.wait("the reason view focused", lambda s: s["focus"] is not None)
        edits_its_text(display, app, work)


def alert_takes_keys(simulator, work):
    # The leave pop-up's 提交 with no reason opens an alert: while it shows, typing reaches no field
    # behind it and Return presses its button; then the keys are the reason view's again. Under a
    # window manager, which gives the window the keyboard's focus as a desktop does.
    notice = "请选择或输入请假理由"
    with window_app(simulator, work, "hub-leave.txt", managed=True) as (display, app):
        app.wait("the hub", lambda s: any(t["text"] == "请假" for t in s["texts"]), START_LIMIT, newer=False)
        app.click_text("请假")
        app.wait("the leave pop-up", lambda s: any(t["text"] == "自己写理由" for t in s["texts"]))
        app.click_text("自己写理由")
        status = app.wait("the reason view focused", lambda s: s["focus"] is not None)
        button = max((t for t in status["texts"] if t["text"] == "提交"), key=lambda t: t["h"])
        app.click(button["x"] + button["w"] / 2, button["y"] + button["h"] / 2)
        app.wait("the alert", lambda s: any(t["text"] == notice for t in s["texts"]))
        display.xdotool("type", "--delay", "20", "abc")
        display.xdotool("key", "Return")
        status = app.wait("the alert answered", lambda s: not any(t["text"] == notice for t in s["texts"]))
        if not status["focus"] or status["focus"]["text"] != "":
            raise Failure(f"the keys typed over the alert reached the view behind it: {status['focus']}")
        display.xdotool("type", "--delay", "20", "abc")
        app.wait("the reason typed after the alert", lambda s: s["focus"] and s["focus"]["text"] == "abc")


def digits_paste(simulator, work):
    # A number pasted into the login's number field keeps its digits, however it was written out.
    with window_app(simulator, work, "login.txt") as (display, app):
        app.wait("the login screen", lambda s: any(t["text"] == "登录" for t in s["texts"]), START_LIMIT, newer=False)
        app.click_text("手机号")
        app.wait("the number field focused", lambda s: s["focus"] is not None)
        for i, pasted in enumerate(("138 0013 8001\n", "138-0013-8001", "１３８００１３８００１")):
            if i:
                display.xdotool("key", "ctrl+a", "BackSpace")
                app.wait("the field emptied", lambda s: s["focus"] and s["focus"]["text"] == "")
            subprocess.run([need("xclip"), "-selection", "clipboard", "-i"], input=pasted.encode(), env=display.env,
                           check=True, timeout=STEP_LIMIT)
            display.xdotool("key", "ctrl+v")
            app.wait(f"{pasted!r} pasted as the number", lambda s: s["focus"] and s["focus"]["text"] == PLAYER[0])


def shown_with_first_frame(simulator, work):
    # The window comes on the desktop with the app's first screen in it, not black before it: the
    # look it has the moment it maps, taken with the display held, is already the picture.
    display = Display(work, 800, 800)
    watcher = MapWatcher(display)
    app = App(simulator, display, work, "home.txt", 1)
    try:
        lit = watcher.first_look(START_LIMIT)
        watcher.close()
        if lit < 0.5:
            raise Failure(f"the window came on the desktop black: {lit:.0%} of it lit as it mapped")
        status = at_home(app)
        shown, first = status.get("shownSinceStartMs", -1), status["firstFrameSinceStartMs"]
        if shown < 0 or first < shown:
            raise Failure(f"the window was shown {shown} ms after the start, its first frame at {first} ms")
        app.close()
        nothing_left_running(app)
    finally:
        watcher.close()
        app.stop()
        display.stop()


CASES = {"sign-in": sign_in, "scroll": scroll, "back": back, "chinese-text": chinese_text,
         "uncovered": uncovered, "closed-from-outside": closed_from_outside, "escape-pop-up": escape_pop_up,
         "resized": resized, "first-frame": first_frame, "long-text": long_text, "clipboard": clipboard,
         "keyboard-keys": keyboard_keys, "icon": icon, "second-instance": second_instance,
         "interrupted": interrupted, "leave-reason": leave_reason,
         "closed-under-window-manager": closed_under_window_manager, "ended-during-script": ended_during_script,
         "no-display": no_display, "text-editing": text_editing, "shown-with-first-frame": shown_with_first_frame,
         "closed-during-request": closed_during_request,
         "keyboard-at-screen-sizes": keyboard_at_screen_sizes, "text-view-editing": text_view_editing,
         "alert-takes-keys": alert_takes_keys, "digits-paste": digits_paste}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    simulator, work, case = sys.argv[1], sys.argv[2], sys.argv[3]
    work = os.path.join(work, case)
    os.makedirs(work, exist_ok=True)
    try:
        CASES[case](simulator, work)
    except Failure as failure:
        print(f"FAILED {case}: {failure}")
        log = os.path.join(work, "console.txt")
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                print("--- the simulator's console (last lines) ---\n" + "".join(f.readlines()[-30:]))
        return 1
    print(f"{case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
