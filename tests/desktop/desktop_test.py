#!/usr/bin/env python3
"""The wizard and the window layer as a person meets them on a desktop.

One session per run: Xvfb bare ("bare"), Xvfb under openbox ("openbox"), or
weston nested in Xvfb with Qt on Wayland ("weston"). Input is real: xdotool
sends it through the X server (XTest), and under weston the compositor's X
window passes it on to its clients. What the program drew is read back from
the X server's screen memory.

Every session runs the table of message boxes on desktop-probe (a shaped
owner window and one box over it): each box type answered by a click on
each of its buttons, by Escape and by Return, with a click on the owner
while the box is up; and a drag of the owner by its body. Weston adds the placement of a box and of a popup over
their owner and the owner's rounded corners. The X sessions walk the whole
wizard by keyboard against router-sim in the lab, both files uploaded; on the
way: the missing-address box closed with a click, digits typed on the verify
page, the focus mark on Next, and a close asked for during the upload.

Exit code 77 (skipped) when the lab or a desktop program is missing.
"""
import argparse
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SKIP = 77
MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL = 0, 1, 2, 3, 4, 5
IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO = 1, 2, 3, 4, 5, 6, 7
OWNER = (255, 0, 255)         # desktop-probe's owner window
POPUP = (0, 200, 0)           # desktop-probe's popup
FACE = (240, 240, 240)        # a message box's client area
GRAB_WARNING = "supports grabbing the mouse only for popup windows"

ARGS = None


def wait_for(what, check, timeout=20.0, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


class Screenshot:
    """An xwd image of the X screen (24 or 32 bits a pixel, true colour)."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        size, width, height = header[0], header[4], header[5]
        byte_order, bpp, line, ncolours = header[7], header[11], header[12], header[19]
        if bpp not in (24, 32):
            raise AssertionError("xwd gave %d bits a pixel" % bpp)
        self.width, self.height, self.line, self.stride = width, height, line, bpp // 8
        self.little = byte_order == 0
        self.pixels = data[size + 12 * ncolours:]

    def at(self, x, y):
        o = y * self.line + self.stride * x
        p = self.pixels[o:o + self.stride]
        return (p[2], p[1], p[0]) if self.little else tuple(p[-3:])

    def bbox(self, colour, area=None):
        """The bounding box (left, top, right, bottom inclusive) of a colour."""
        x0, y0, x1, y1 = area or (0, 0, self.width - 1, self.height - 1)
        xs, ys = [], []
        for y in range(y0, y1 + 1, 2):
            for x in range(x0, x1 + 1, 2):
                if self.at(x, y) == colour:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        # Refine the edges to the pixel.
        left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
        while left > x0 and any(self.at(left - 1, y) == colour for y in range(top, bottom + 1)):
            left -= 1
        while top > y0 and any(self.at(x, top - 1) == colour for x in range(left, right + 1)):
            top -= 1
        while right < x1 and any(self.at(right + 1, y) == colour for y in range(top, bottom + 1)):
            right += 1
        while bottom < y1 and any(self.at(x, bottom + 1) == colour for x in range(left, right + 1)):
            bottom += 1
        return left, top, right, bottom


class Desktop:
    """Xvfb, and openbox or weston on it, for one session."""

    def __init__(self, session, scratch):
        self.session = session
        self.scratch = scratch
        self.processes = []
        try:
            self.start_session(session, scratch)
        except BaseException:
            self.close()  # no server left behind when the session could not start
            raise

    def start_session(self, session, scratch):
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "FWU_SCREENSHOT_DIR"):
            self.env.pop(name, None)
        # The screen's own memory, as an xwd file: what is shown, whatever
        # visual each window has (a root window capture misses some).
        self.framebuffer = os.path.join(scratch, "framebuffer")
        os.mkdir(self.framebuffer)
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    "-fbdir", self.framebuffer],
                   pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode()
        self.x_env = dict(self.env)
        self.app_env = dict(self.env)
        if session == "openbox":
            before = self.root_children()
            self.start(["openbox", "--sm-disable"])
            wait_for("openbox", lambda: self.root_children() > before)
        elif session == "weston":
            runtime = os.path.join(scratch, "runtime")
            os.mkdir(runtime, 0o700)
            self.app_env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="fwu-desktop", QT_QPA_PLATFORM="wayland")
            self.app_env.pop("DISPLAY")
            self.start(["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=fwu-desktop",
                        "--width=1024", "--height=768", "--idle-time=0"],
                       env=dict(self.env, XDG_RUNTIME_DIR=runtime))
            wait_for("weston's socket", lambda: os.path.exists(os.path.join(runtime, "fwu-desktop")))
            # Its output window is up once it has drawn its desktop there.
            wait_for("weston's window", lambda: "Weston Compositor" in subprocess.run(
                ["xwininfo", "-root", "-tree"], env=self.x_env, capture_output=True, text=True).stdout)
            wait_for("weston's desktop", lambda: self.shot().at(500, 400) != (0, 0, 0))
            # The pointer starts inside weston's window, so weston never saw
            # it enter: it takes motion from there only after an entry.
            self.xdo("mousemove", 1200, 900)
            time.sleep(0.2)
            self.xdo("mousemove", 500, 400)
            time.sleep(0.2)

    def start(self, argv, env=None, **kw):
        p = subprocess.Popen(argv, env=env or self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.processes.append(p)
        return p

    def root_children(self):
        out = subprocess.run(["xwininfo", "-root", "-children"], env=self.x_env, capture_output=True, text=True).stdout
        return sum(1 for l in out.splitlines() if l.strip().startswith("0x"))

    def xdo(self, *args):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.x_env, capture_output=True, text=True)
        return r.stdout.strip()

    def click(self, x, y):
        # Weston's X window passes the pointer on in its own time: a press
        # that comes too soon after the move lands where the pointer was.
        self.xdo("mousemove", x, y)
        time.sleep(0.3)
        self.xdo("mousemove", x + 1, y)
        time.sleep(0.1)
        self.xdo("mousemove", x, y)
        time.sleep(0.1)
        self.xdo("click", 1)

    def keys(self, *names):
        for name in names:
            self.xdo("key", "--delay", 30, name)
            time.sleep(0.05)

    def type(self, text):
        self.xdo("type", "--delay", 40, text)

    def shot(self):
        with open(os.path.join(self.framebuffer, "Xvfb_screen0"), "rb") as f:
            return Screenshot(f.read())

    def close(self):
        for p in reversed(self.processes):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class Probe:
    """desktop-probe running on the session, its stdout read line by line."""

    def __init__(self, desktop, *args):
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([os.path.join(ARGS.bin, "desktop-probe")] + [str(a) for a in args],
                                        env=desktop.app_env, stdout=subprocess.PIPE, stderr=self.stderr, text=True)
        self.lines = []
        threading.Thread(target=self.collect, daemon=True).start()

    def collect(self):
        for line in self.process.stdout:
            self.lines.append(line.strip())

    def read(self):
        return list(self.lines)

    def answer(self, timeout=5.0):
        line = wait_for("the box's answer", lambda: next((l for l in self.read() if l.startswith("answer")), None),
                        timeout)
        return int(line.split()[1])

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


# Each box type: its buttons left to right, and the answer to Escape (None:
# the box stays up) and to Return (the first button).
BOX_TYPES = [
    (MB_OK, [IDOK], IDOK),
    (MB_OKCANCEL, [IDOK, IDCANCEL], IDCANCEL),
    (MB_YESNO, [IDYES, IDNO], None),
    (MB_YESNOCANCEL, [IDYES, IDNO, IDCANCEL], IDCANCEL),
    (MB_RETRYCANCEL, [IDRETRY, IDCANCEL], IDCANCEL),
    (MB_ABORTRETRYIGNORE, [IDABORT, IDRETRY, IDIGNORE], None),
]


class BoxOnScreen:
    """Where a box and its owner are, found in a screenshot."""

    def __init__(self, desktop):
        def found():
            shot = desktop.shot()
            owner = shot.bbox(OWNER)
            if not owner:
                return None
            # The box's client area: the face-coloured area over the owner
            # (the box is smaller than the owner; the desktop around it may
            # have that colour too).
            face = shot.bbox(FACE, owner)
            return (shot, owner, face) if face and face[2] - face[0] > 150 else None

        self.shot, self.owner, self.face = wait_for("the box on screen", found)

    def button(self, index, count):
        l, t, r, b = self.face
        width, gap = 88, 8
        row = count * (width + gap) - gap
        x = l + (r - l + 1 - row) // 2 + index * (width + gap) + width // 2
        return x, b - 14 - 14


class BoxTable(unittest.TestCase):
    def setUp(self):
        self.desktop = DESKTOP

    def run_box(self, box_type, act):
        probe = Probe(self.desktop, "box", box_type)
        try:
            box = BoxOnScreen(self.desktop)
            act(box, probe)
        finally:
            probe.close()

    def test_every_button_answers_a_click_and_the_owner_takes_none(self):
        for box_type, buttons, _ in BOX_TYPES:
            for index, expected in enumerate(buttons):
                with self.subTest(type=box_type, button=expected):
                    def act(box, probe):
                        ol, ot, _, _ = box.owner
                        self.desktop.click(ol + 30, ot + 60)  # the owner, beside the box
                        self.desktop.click(*box.button(index, len(buttons)))
                        self.assertEqual(probe.answer(), expected)
                        self.assertNotIn("owner-click", probe.read())
                        # A pressed button captures the mouse; Wayland has no grab for that.
                        self.assertNotIn(GRAB_WARNING, probe.errors())
                    self.run_box(box_type, act)

    def test_escape_answers_as_cancel_and_return_as_the_first_button(self):
        for box_type, buttons, on_escape in BOX_TYPES:
            with self.subTest(type=box_type, key="Escape"):
                def escape(box, probe):
                    self.desktop.keys("Escape")
                    if on_escape is None:
                        time.sleep(0.5)
                        self.assertFalse([l for l in probe.read() if l.startswith("answer")])
                        self.desktop.click(*box.button(0, len(buttons)))
                        self.assertEqual(probe.answer(), buttons[0])
                    else:
                        self.assertEqual(probe.answer(), on_escape)
                self.run_box(box_type, escape)
            with self.subTest(type=box_type, key="Return"):
                def enter(box, probe):
                    self.desktop.keys("Return")
                    self.assertEqual(probe.answer(), buttons[0])
                self.run_box(box_type, enter)

    def test_box_is_centred_over_its_owner(self):
        def act(box, probe):
            ol, ot, orr, ob = box.owner
            fl, ft, fr, fb = box.face
            # The client area's centre; a caption above it moves it down a little.
            self.assertLessEqual(abs((fl + fr) / 2 - (ol + orr) / 2), 4, (box.owner, box.face))
            self.assertLessEqual(abs((ft + fb) / 2 - (ot + ob) / 2), 20, (box.owner, box.face))
            self.desktop.keys("Return")
            probe.answer()
            self.assertNotIn(GRAB_WARNING, probe.errors())
        self.run_box(MB_OK, act)


class Dragging(unittest.TestCase):
    def test_window_follows_the_mouse_held_down_on_its_body(self):
        """As the wizard is dragged by its skin: the press asks for a move by the caption."""
        probe = Probe(DESKTOP, "drag")
        try:
            start = wait_for("the owner on screen", lambda: DESKTOP.shot().bbox(OWNER))
            x, y = start[0] + 100, start[1] + 100
            DESKTOP.xdo("mousemove", x, y)
            DESKTOP.xdo("mousedown", 1)
            wait_for("the press", lambda: "owner-click" in probe.read())
            dx, dy = 120, 80
            for step in range(1, 11):
                DESKTOP.xdo("mousemove", x + dx * step // 10, y + dy * step // 10)
                time.sleep(0.03)
            DESKTOP.xdo("mouseup", 1)
            moved = (start[0] + dx, start[1] + dy)
            wait_for("the owner to follow the mouse",
                     lambda: (lambda b: b and abs(b[0] - moved[0]) <= 3 and abs(b[1] - moved[1]) <= 3)(
                         DESKTOP.shot().bbox(OWNER)), timeout=5)
            self.assertNotIn(GRAB_WARNING, probe.errors())
        finally:
            probe.close()


class WaylandPlacement(unittest.TestCase):
    def test_popup_is_centred_over_its_owner_and_the_owner_is_rounded(self):
        probe = Probe(DESKTOP, "popup")
        try:
            def found():
                shot = DESKTOP.shot()
                owner, popup = shot.bbox(OWNER), shot.bbox(POPUP)
                return (shot, owner, popup) if owner and popup else None
            shot, owner, popup = wait_for("the popup on screen", found)
            ol, ot, orr, ob = owner
            pl, pt, pr, pb = popup
            self.assertLessEqual(abs((pl + pr) / 2 - (ol + orr) / 2), 3, (owner, popup))
            self.assertLessEqual(abs((pt + pb) / 2 - (ot + ob) / 2), 3, (owner, popup))
            # Outside the rounded region nothing of the owner is drawn.
            for x, y in ((ol, ot), (orr, ot), (ol, ob), (orr, ob)):
                self.assertNotEqual(shot.at(x, y), OWNER, "corner %d,%d" % (x, y))
            self.assertEqual(shot.at((ol + orr) // 2, ot), OWNER)
        finally:
            probe.close()


class RouterSim:
    def __init__(self, scratch, *args):
        self.log = os.path.join(scratch, "sim.jsonl")
        self.out = os.path.join(scratch, "sim-out")
        os.mkdir(self.out)
        self.process = subprocess.Popen(["ip", "netns", "exec", "router", os.path.join(ARGS.bin, "router-sim"),
                                         "--log", self.log, "--out-dir", self.out] + list(args),
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        if "ready" not in line:
            raise AssertionError("router-sim did not start: " + line)

    def events(self, kind):
        try:
            with open(self.log) as f:
                return [e for e in (json.loads(l) for l in f if l.strip()) if e.get("event") == kind]
        except FileNotFoundError:
            return []

    def uploads(self, path):
        return [e for e in self.events("http") if e.get("path") == path and e.get("file_size") is not None]

    def close(self):
        self.process.terminate()
        self.process.wait(5)


class ProgramFolder:
    """The wizard beside its skin, messages and a firmware image of 8 MiB."""

    def __init__(self, scratch):
        self.dir = os.path.join(scratch, "program")
        os.mkdir(self.dir)
        shutil.copy2(os.path.join(ARGS.bin, "fwupgrade"), self.dir)
        shutil.copytree(os.path.join(ARGS.bin, "skin"), os.path.join(self.dir, "skin"))
        shutil.copytree(os.path.join(ARGS.bin, "Firmware"), os.path.join(self.dir, "Firmware"))
        for name in ("English.ini", "MSG.ini"):
            shutil.copy2(os.path.join(ARGS.bin, name), self.dir)
        self.image_size = 8 * 1024 * 1024 + 4321
        rng = random.Random(17)
        with open(os.path.join(self.dir, "Firmware", "Brevane_FW.bin"), "wb") as f:
            f.write(bytes(rng.getrandbits(8) for _ in range(4096)) * (self.image_size // 4096))
            f.write(bytes(self.image_size % 4096))


class KeyboardWalk(unittest.TestCase):
    """From the first page to the exit page with the keyboard alone."""

    def test_walk(self):
        if not os.environ.get("FWU_LAB"):
            self.skipTest("needs the network lab: " + os.environ.get("FWU_LAB_WHY", "FWU_LAB is not set"))
        d = DESKTOP
        scratch = tempfile.mkdtemp(dir=SCRATCH)
        folder = ProgramFolder(scratch)
        # Slow replies keep the upload's worker waiting long enough to ask for a close.
        sim = RouterSim(scratch, "--build", "5", "--slow-ms", "3000")
        wizard = subprocess.Popen([os.path.join(folder.dir, "fwupgrade")], cwd=folder.dir, env=d.app_env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            self.walk(d, sim, folder, wizard)
        finally:
            if wizard.poll() is None:
                wizard.kill()
            wizard.wait()
            sim.close()

    def windows(self, d, wizard):
        out = d.xdo("search", "--onlyvisible", "--pid", wizard.pid)
        return out.split() if out else []

    def geometry(self, d, window):
        """The window's own area on the screen, without a frame the window manager adds."""
        out = subprocess.run(["xwininfo", "-id", window], env=d.x_env, capture_output=True, text=True).stdout
        values = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in out.splitlines())}
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                int(values["Height"]))

    def walk(self, d, sim, folder, wizard):
        d.xdo("mousemove", 0, 0)  # no hover over any button
        main = wait_for("the wizard", lambda: self.windows(d, wizard))[0]
        x, y, width, height = self.geometry(d, main)
        unit_x, unit_y = round(width * 4 / 425), round(height * 8 / 275)

        def at(dx, dy):
            return x + dx * unit_x // 4, y + dy * unit_y // 8

        def one_window():
            return len(self.windows(d, wizard)) == 1

        # Language page: the list has the focus; Tab, Tab reaches Next.
        d.keys("Tab", "Tab", "space")
        # Firmware information: once the search's popup is gone, Exit then Start.
        wait_for("a detection reply", lambda: [e for e in sim.events("udp") if e.get("dir") == "out"])
        wait_for("the search's popup to go", one_window)
        d.keys("Tab", "space")
        time.sleep(0.3)
        # Login: Next (before the address, shift+Tab) with nothing filled in
        # brings the missing-address box; a click on its OK closes it.
        d.keys("shift+Tab", "space")
        box = wait_for("the missing-address box", lambda: [w for w in self.windows(d, wizard) if w != main])[0]
        bx, by, bw, bh = self.geometry(d, box)
        d.click(bx + bw // 2, by + bh - 28)
        wait_for("the box to go", one_window)
        d.xdo("mousemove", 0, 0)
        # The focus is back on Next; Tab goes on to the address.
        d.keys("Tab")
        d.type("198.51.100.1")
        d.keys("Tab")
        d.type("admin")
        d.keys("Tab")
        d.type("admin")
        time.sleep(0.3)
        before = d.shot()
        d.keys("Tab", "Tab", "Tab")  # Exit, Back, Next
        time.sleep(0.3)
        after = d.shot()
        nx, ny = at(349, 230)
        self.assertTrue(self.dotted_row(before, after, nx, ny, 120, 50), "no focus mark on Next")
        d.keys("space")
        # Verify: digits typed here must not reach the hidden address.
        time.sleep(0.3)
        d.type("99")
        d.keys("Tab", "Tab", "space")  # Back
        time.sleep(0.3)
        d.keys("shift+Tab", "space")   # Next again, then Upgrade
        time.sleep(0.3)
        d.keys("space")
        # Upload: the image crosses the link at once and the worker then waits
        # for the slow reply; a close asked for meanwhile leaves the wizard open.
        time.sleep(0.8)
        self.assertFalse(sim.uploads("/upgrade_flash.cgi"), "the reply came too early to ask for a close")
        d.keys("alt+F4" if d.session == "openbox" else "Escape")
        time.sleep(0.3)
        self.assertIsNone(wizard.poll(), "the wizard closed during the upload")
        firmware = wait_for("the whole image at the router", lambda: sim.uploads("/upgrade_flash.cgi"), timeout=30)
        self.assertEqual(firmware[0]["file_size"], folder.image_size)
        # Language pack: Upgrade has the focus once the page is shown.
        def pack_sent():
            if wizard.poll() is not None:
                raise AssertionError("the wizard ended before the pack: " + wizard.stderr.read())
            if one_window():
                d.keys("space")
            return sim.uploads("/upload_lang.cgi")
        wait_for("the language pack at the router", pack_sent, timeout=40, step=0.7)
        # Exit page: its button has the focus.
        def ended():
            if wizard.poll() is None and one_window():
                d.keys("space")
            return wizard.poll() is not None
        wait_for("the wizard to end", ended, timeout=30, step=0.7)
        self.assertEqual(wizard.returncode, 0)
        self.assertNotIn(GRAB_WARNING, wizard.stderr.read())

    @staticmethod
    def dotted_row(before, after, left, top, width, height):
        """A row where every other pixel changed, 15 times or more in a row."""
        for y in range(top, top + height):
            run, best = 0, 0
            x = left
            while x < left + width - 1:
                if before.at(x, y) != after.at(x, y) and before.at(x + 1, y) == after.at(x + 1, y):
                    run += 1
                    best = max(best, run)
                    x += 2
                else:
                    run = 0
                    x += 1
            if best >= 15:
                return True
        return False


def main():
    global ARGS, DESKTOP, SCRATCH
    parser = argparse.ArgumentParser()
    parser.add_argument("--session", choices=("bare", "openbox", "weston"), required=True)
    parser.add_argument("--bin", required=True)
    ARGS, rest = parser.parse_known_args()
    needed = {"bare": ["Xvfb", "xdotool", "xwininfo"]}
    needed["openbox"] = needed["bare"] + ["openbox"]
    needed["weston"] = needed["bare"] + ["weston"]
    missing = [p for p in needed[ARGS.session] if not shutil.which(p)]
    if missing:
        print("skipped: missing " + " ".join(missing))
        return SKIP
    SCRATCH = tempfile.mkdtemp(prefix="fwu-desktop-")
    DESKTOP = Desktop(ARGS.session, SCRATCH)
    try:
        suite = unittest.TestSuite()
        loader = unittest.TestLoader()
        suite.addTests(loader.loadTestsFromTestCase(BoxTable))
        suite.addTests(loader.loadTestsFromTestCase(Dragging))
        if ARGS.session == "weston":
            suite.addTests(loader.loadTestsFromTestCase(WaylandPlacement))
        else:
            suite.addTests(loader.loadTestsFromTestCase(KeyboardWalk))
        result = unittest.TextTestRunner(verbosity=2).run(suite)
        return 0 if result.wasSuccessful() else 1
    finally:
        DESKTOP.close()
        shutil.rmtree(SCRATCH, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
