#!/usr/bin/python3
"""Walks the wizard the way a blind user's screen reader does: through AT-SPI
only. On every page it dumps the tree the reader sees and checks it against
the skin: the buttons' names and descriptions are their captions and tool
tips, the labels carry their texts, the login fields are named by their
labels (the password field keeps its role), a message box is an alert with
its text, the busy popup is an alert naming the action, and the upload's
progress bar reports a rising value. It moves on only with the reader's
means: a button's Press action and a field's editable text.

Exit code 0 when everything held; otherwise the findings, one per line.
"""

import argparse
import configparser
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

ROUTER = "198.51.100.1"


class Failure(Exception):
    pass


def say(text):
    print(text, flush=True)


class Skin:
    """The captions, tool tips and label texts of the UI settings file."""

    def __init__(self, path):
        self.ini = configparser.RawConfigParser(strict=False)
        self.ini.optionxform = str
        self.ini.read(path, encoding="latin-1")

    def value(self, section, key):
        return self.ini.get(section, key, fallback="")

    def caption(self, section, key):
        text = self.value(section, key + ".TextString")
        return text.replace("\\r\\n", " ").replace("\\n", " ").replace("\\r", " ").strip()

    def tip(self, section, key):
        return self.value(section, key + ".ToolTip")

    def label(self, section, key):
        return self.value(section, key + ".TextString")


def showing(acc):
    try:
        return acc.get_state_set().contains(Atspi.StateType.SHOWING)
    except GLib.Error:
        return False


def children(acc):
    try:
        return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]
    except GLib.Error:
        return []


def walk(acc):
    yield acc
    for child in children(acc):
        if child is not None:
            yield from walk(child)


def dump(acc, depth=0):
    if acc is None:
        return
    if depth and not showing(acc):
        return
    line = "  " * depth + "%s %r" % (acc.get_role_name(), acc.get_name())
    if acc.get_description():
        line += " (%s)" % acc.get_description()
    say(line)
    for child in children(acc):
        dump(child, depth + 1)


def pump(seconds):
    """Lets AT-SPI's events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, find, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.1)
    raise Failure("never saw " + what)


def press(acc):
    for i in range(acc.get_n_actions()):
        if acc.get_action_name(i) == "Press":
            acc.do_action(i)
            return
    raise Failure("%r offers no Press action" % acc.get_name())


class Reader:
    def __init__(self, pid, skin, messages):
        self.pid = pid
        self.skin = skin
        self.messages = messages
        self.findings = []
        self.values = []
        self.focus_events = []
        self.alerts_heard = set()
        self.app = None
        self.listeners = []
        for name, handler in (
            ("object:property-change:accessible-value", self.on_value),
            ("object:value-changed", self.on_value),
            ("object:state-changed:focused", self.on_focus),
            ("object:state-changed:showing", self.on_shown),
            ("window:activate", self.on_shown),
        ):
            listener = Atspi.EventListener.new(handler)
            listener.register(name)
            self.listeners.append(listener)

    # -- events -------------------------------------------------------------
    def on_value(self, event):
        # A reader asks the bar for its value when told that it moved.
        try:
            if event.source.get_role() == Atspi.Role.PROGRESS_BAR:
                self.values.append(event.source.get_current_value())
        except GLib.Error:
            pass

    def on_shown(self, event):
        # A reader speaks an alert as it appears, however briefly it stays.
        try:
            if event.source.get_role() == Atspi.Role.ALERT:
                self.alerts_heard.add(event.source.get_name())
        except GLib.Error:
            pass

    def on_focus(self, event):
        if event.detail1:
            self.focus_events.append(event.source)

    # -- finding things -----------------------------------------------------
    def check(self, condition, finding):
        if not condition:
            self.findings.append(finding)
            say("FINDING: " + finding)

    def find_app(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except GLib.Error:
                pass
        return None

    def windows(self):
        self.app.clear_cache()
        return [w for w in children(self.app) if w is not None and showing(w)]

    def frame(self):
        for w in self.windows():
            if w.get_role() == Atspi.Role.FRAME:
                return w
        return None

    def alert(self):
        for w in self.windows():
            if w.get_role() == Atspi.Role.ALERT:
                return w
        return None

    def page(self):
        frame = self.frame()
        if frame is None:
            return None
        for child in children(frame):
            if child is not None and child.get_role() == Atspi.Role.PANEL and showing(child):
                return child
        return None

    def page_named(self, name):
        page = self.page()
        return page if page is not None and page.get_name() == name else None

    def showing_of(self, root, role):
        return [a for a in walk(root) if a.get_role() == role and showing(a)]

    def button(self, name):
        frame = self.frame()
        if frame is None:
            return None
        for b in self.showing_of(frame, Atspi.Role.PUSH_BUTTON):
            if b.get_name() == name:
                return b
        return None

    # -- what each page must tell -------------------------------------------
    def arrive(self, title, section, label_keys, extra_labels=(), buttons=()):
        page = wait_for("the page %r" % title, lambda: self.page_named(title))
        pump(0.3)
        say("--- page %r ---" % title)
        dump(self.frame())
        labels = [a.get_name() for a in self.showing_of(page, Atspi.Role.LABEL)]
        for key in label_keys:
            text = self.skin.label(section, key)
            self.check(text in labels, "%s: label %s %r is not read (labels: %r)" % (title, key, text, labels))
        for text in extra_labels:
            self.check(text in labels, "%s: %r is not read (labels: %r)" % (title, text, labels))
        self.check(all(labels), "%s: a label without text is read" % title)
        shown = {b.get_name(): b.get_description() for b in self.showing_of(self.frame(), Atspi.Role.PUSH_BUTTON)}
        expected = {self.skin.caption(s, k): self.skin.tip(s, k) for s, k in buttons}
        self.check(shown == expected, "%s: buttons read %r, the skin has %r" % (title, shown, expected))
        return page

    def expect_focus_inside(self, title, page, since):
        def inside(acc):
            while acc is not None:
                if acc == page:
                    return True
                acc = acc.get_parent()
            return False

        landed = any(inside(a) for a in self.focus_events[since:])
        self.check(landed, "%s: no focus event on the new page or a control on it" % title)

    def run(self):
        self.app = wait_for("the wizard on the accessibility bus", self.find_app)
        skin = self.skin

        # Language page.
        since = len(self.focus_events)
        page = self.arrive(skin.label("Language", "Label1"), "Language",
                           ["Label%d" % i for i in range(1, 7)],
                           buttons=[("Control", "LangExit"), ("Control", "Next1")])
        combos = self.showing_of(page, Atspi.Role.COMBO_BOX)
        self.check(len(combos) == 1 and combos[0].get_name() == skin.label("Language", "Label3"),
                   "language list not named by its label: %r" % [c.get_name() for c in combos])
        if combos:
            shown = combos[0].get_text(0, -1)
            self.check(shown == "EN", "the language list displays %r, not the chosen EN" % shown)
        press(wait_for("Next", lambda: self.button(skin.caption("Control", "Next1"))))

        # Firmware information page: the version found is read.
        title = skin.label("FWInfo", "Label1")
        since = len(self.focus_events)
        wait_for("the firmware information page", lambda: self.page_named(title))
        wait_for("the version found", lambda: "1.00.08" in [
            a.get_name() for a in self.showing_of(self.page(), Atspi.Role.LABEL)], timeout=40)
        page = self.arrive(title, "FWInfo", [k for k in ("Label%d" % i for i in range(1, 12)) if k != "Label10"],
                           extra_labels=["1.00.08"], buttons=[("Control", "LangExit"), ("Control", "Start")])
        self.expect_focus_inside(title, page, since)
        press(self.button(skin.caption("Control", "Start")))

        # Login page: three named fields; Next with no address brings an alert.
        title = skin.label("Login", "Label1")
        since = len(self.focus_events)
        page = self.arrive(title, "Login", ["Label%d" % i for i in range(1, 6)],
                           buttons=[("Control", "Exit"), ("Control", "Back"), ("Control", "Next")])
        self.expect_focus_inside(title, page, since)
        groups = [g for g in self.showing_of(page, Atspi.Role.PANEL) if g.get_name()]
        address = [g for g in groups if g.get_name() == skin.label("Login", "Label3")]
        self.check(len(address) == 1, "no address group named %r: %r" % (skin.label("Login", "Label3"),
                                                                          [g.get_name() for g in groups]))
        fields = self.showing_of(address[0], Atspi.Role.TEXT) if address else []
        self.check([f.get_name() for f in fields] == ["%d of 4" % i for i in range(1, 5)],
                   "address fields read %r" % [f.get_name() for f in fields])
        users = [t for t in self.showing_of(page, Atspi.Role.TEXT) if t.get_name() == skin.label("Login", "Label4")]
        self.check(len(users) == 1, "no text field named %r" % skin.label("Login", "Label4"))
        passwords = self.showing_of(page, Atspi.Role.PASSWORD_TEXT)
        self.check([p.get_name() for p in passwords] == [skin.label("Login", "Label5")],
                   "password fields read %r" % [p.get_name() for p in passwords])

        press(self.button(skin.caption("Control", "Next")))
        box = wait_for("the message box", self.alert)
        say("--- message box ---")
        dump(box)
        fill_ip = self.messages.get("MSG", "FillIP", fallback="")
        texts = [box.get_name(), box.get_description()] + [
            a.get_name() for a in self.showing_of(box, Atspi.Role.LABEL)]
        self.check(fill_ip in texts, "the box does not read %r: %r" % (fill_ip, texts))
        ok = [b for b in self.showing_of(box, Atspi.Role.PUSH_BUTTON) if b.get_name() == "OK"]
        self.check(len(ok) == 1, "the box has no OK button")
        if ok:
            press(ok[0])
        wait_for("the box to close", lambda: self.alert() is None)

        for field, part in zip(fields, ROUTER.split(".")):
            field.set_text_contents(part)
        for user in users:
            user.set_text_contents("admin")
        for password in passwords:
            password.set_text_contents("admin")
        pump(0.2)
        press(self.button(skin.caption("Control", "Next")))

        # Verify page: the version and the address typed.
        title = skin.label("Verify", "Label1")
        page = self.arrive(title, "Verify", ["Label%d" % i for i in (1, 2, 3, 4, 5, 7, 9)],
                           extra_labels=["1.00.08", ROUTER],
                           buttons=[("Control", "Exit"), ("Control", "Back"), ("Control", "Upgrade")])
        self.values = []
        press(self.button(skin.caption("Control", "Upgrade")))

        # Upload page: the bar's value rises while the image goes out.
        title = skin.label("Upload", "Label1")
        page = wait_for("the upload page", lambda: self.page_named(title))
        say("--- page %r ---" % title)
        dump(self.frame())
        bars = self.showing_of(page, Atspi.Role.PROGRESS_BAR)
        self.check(len(bars) == 1, "the upload page shows %d progress bars" % len(bars))
        while bars and self.page_named(title) is not None:
            self.values.append(bars[0].get_current_value())
            pump(0.05)

        # Language-pack page: found under the busy popup, then its Upgrade.
        def popup_or_upgrade():
            popup = self.alert()
            if popup is not None:
                self.alerts_heard.add(popup.get_name())
                return None
            return self.button(skin.caption("UpgradeLang", "Upgrade"))

        upgrade = wait_for("the language pack's Upgrade button", popup_or_upgrade, timeout=60)
        rising = [v for v in self.values if 0 < v < 100]
        self.check(len(set(self.values)) >= 2 and rising and self.values == sorted(self.values),
                   "the progress bar's values did not rise: %r" % self.values)
        say("progress values read: %r" % sorted(set(self.values)))
        find = skin.label("Action", "FindDevice")
        self.check(find in self.alerts_heard, "the busy popup never read %r: %r" % (find, self.alerts_heard))
        self.arrive(skin.label("UpgradeLang", "Label1"), "UpgradeLang", ["Label1"],
                    buttons=[("UpgradeLang", "Upgrade")])
        press(upgrade)

        installing = skin.label("Action", "Upgrade")
        title = skin.label("Exit", "Label1")

        def exit_page():
            popup = self.alert()
            if popup is not None:
                self.alerts_heard.add(popup.get_name())
            return self.page_named(title)

        wait_for("the exit page", exit_page, timeout=60)
        self.check(installing in self.alerts_heard,
                   "the busy popup never read %r: %r" % (installing, self.alerts_heard))
        self.arrive(title, "Exit", ["Label%d" % i for i in range(1, 6)], buttons=[("Control", "Exit2")])
        press(self.button(skin.caption("Control", "Exit2")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--skin", required=True)
    parser.add_argument("--messages", required=True)
    args = parser.parse_args()
    messages = configparser.RawConfigParser(strict=False)
    messages.optionxform = str
    messages.read(args.messages, encoding="latin-1")
    reader = Reader(args.pid, Skin(args.skin), messages)
    try:
        reader.run()
    except Failure as failure:
        reader.findings.append(str(failure))
        say("FINDING: " + str(failure))
        frame = reader.frame() if reader.app is not None else None
        if frame is not None:
            say("--- what the reader saw last ---")
            dump(frame)
    except GLib.Error as error:
        reader.findings.append("AT-SPI: " + str(error))
        say("FINDING: AT-SPI: " + str(error))
    if reader.findings:
        say("%d findings" % len(reader.findings))
        return 1
    say("the reader walked the whole wizard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
