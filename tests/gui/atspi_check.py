"""Reads the running program through the desktop's accessibility bus (AT-SPI),
as a screen reader does: the lists with their names and items, the captions
that label them, the buttons' names, a press of a button through the bus, and
the "Why?" window opened from its menu item through the bus: its list of
strategies, the lines of its tree and the description of its picture.

Usage: atspi_check.py PROGRAM DATA_DIR, run inside an X server and a D-Bus
session (atspi_check.sh starts both). Exits 0 when everything reads as it
should, 1 on a mismatch, 77 when the accessibility bus cannot be reached.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The action names are read by the call that this version of the library
# still offers, whatever it says of its future.
warnings.filterwarnings("ignore", category=DeprecationWarning)

SKIP = 77
# Generous: a sanitizer build starts slowly on a busy machine.
APPEARS_WITHIN_SECONDS = 60

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def enable_accessibility():
    """Tells applications that an assistive technology listens, as Orca does."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    if node.get_role() == Atspi.Role.LIST:
        return
    for i in range(node.get_child_count()):
        yield from descendants(node.get_child_at_index(i), depth + 1)


def wait_for(find, what):
    deadline = time.monotonic() + APPEARS_WITHIN_SECONDS
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    failures.append(what + " never appeared on the accessibility bus")
    return None


def find_application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Quendrel":
            return app
    return None


def find_named(root, role, name):
    for node in descendants(root):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def press(button):
    for i in range(Atspi.Action.get_n_actions(button)):
        if Atspi.Action.get_action_name(button, i) == "Press":
            return Atspi.Action.do_action(button, i)
    failures.append("button %r has no Press action" % button.get_name())
    return False


def find_role(root, roles):
    return next((n for n in descendants(root) if n.get_role() in roles), None)


def check_why_window(app, frame):
    """Opens the Why? window from the View menu through the bus and reads it."""
    item = wait_for(lambda: next((n for n in descendants(frame)
                                  if n.get_role() in (Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.MENU_ITEM)
                                  and n.get_name() == "Why?"), None),
                    "the menu item Why?")
    if item is None or not press(item):
        failures.append("could not press the menu item Why?")
        return
    why = wait_for(lambda: next((n for n in descendants(app)
                                 if n.get_role() in (Atspi.Role.FRAME, Atspi.Role.WINDOW) and n.get_name() == "Why?"),
                                None),
                   "the Why? window")
    if why is None:
        return
    strategies = wait_for(lambda: find_named(why, Atspi.Role.LIST, "Strategies"), "the Why? window's strategies")
    if strategies is not None:
        names = [strategies.get_child_at_index(i).get_name() for i in range(strategies.get_child_count())]
        check(len(names) == 10, "%d strategies in the Why? window" % len(names))
        check(all(n.startswith(("Suggested: ", "Not suggested: ")) for n in names), "strategy items: %r" % names)
        check(names and names[0].startswith("Suggested: "), "the suggested strategies do not come first")
    tree = wait_for(lambda: next((n for n in descendants(why)
                                  if n.get_role() in (Atspi.Role.TREE, Atspi.Role.TREE_TABLE)
                                  and n.get_name() == "Reasons"), None),
                    "the Why? window's tree")
    lines = []
    if tree is not None:
        for i in range(tree.get_child_count()):
            child = tree.get_child_at_index(i)
            if child is not None and child.get_role() not in (Atspi.Role.COLUMN_HEADER,
                                                              Atspi.Role.TABLE_COLUMN_HEADER):
                lines.append(child.get_name())
        check(len(lines) > 3 and lines[0].startswith("Strategy: "), "tree lines: %r" % lines[:5])
        check("Organizational conditions that still favour it:" in lines or "Not suggested, because:" in lines,
              "the tree says neither why nor why not: %r" % lines[:5])
    picture = find_role(why, (Atspi.Role.IMAGE,))
    check(picture is not None, "the Why? window has no picture")
    if picture is not None and lines:
        check(picture.get_name() == "Chain of " + lines[0][len("Strategy: "):],
              "the picture is named %r" % picture.get_name())
        description = picture.get_description()
        check("Goals: " in description and "Contract Terms: " in description,
              "the picture's description: %r" % description)


def goal_names(data_dir):
    with open(os.path.join(data_dir, "paras.txt"), encoding="latin-1") as paras:
        lines = paras.read().split("\n")
    count = int(lines[0].split()[0])
    return lines[1:1 + count]


def wait_for_display():
    """The X server may still be starting: waits until it takes connections."""
    number = os.environ.get("DISPLAY", ":0").lstrip(":").split(".")[0]
    deadline = time.monotonic() + APPEARS_WITHIN_SECONDS
    while time.monotonic() < deadline:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            try:
                connection.connect("/tmp/.X11-unix/X" + number)
                return True
            except OSError:
                time.sleep(0.2)
    return False


def main():
    program, data_dir = sys.argv[1], sys.argv[2]
    if not wait_for_display():
        print("SKIP: the X server did not start")
        return SKIP
    try:
        enable_accessibility()
    except GLib.Error as error:
        print("SKIP: the accessibility bus cannot be reached: %s" % error.message)
        return SKIP

    work = tempfile.mkdtemp(prefix="quendrel-atspi-")
    for name in ("paras.txt", "matrices.txt", "logo.bmp"):
        shutil.copy(os.path.join(data_dir, name), work)
    # The program's recovery records go to the check's folder, not the user's.
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=os.path.join(work, "data"))
    app_process = subprocess.Popen([program], cwd=work, env=env)
    try:
        app = wait_for(find_application, "the program")
        if app is None:
            return 1
        welcome = wait_for(lambda: find_named(app, Atspi.Role.DIALOG, "Welcome to Quendrel"), "the welcome dialog")
        frame = wait_for(lambda: next((n for n in descendants(app) if n.get_role() == Atspi.Role.FRAME), None),
                         "the main window")
        if welcome is None or frame is None:
            return 1

        labels = sorted(n.get_name() for n in descendants(welcome) if n.get_role() == Atspi.Role.LABEL)
        check("Welcome to the Transportation Asset Management System" in labels, "welcome texts: %r" % labels)

        lists = [n for n in descendants(frame) if n.get_role() == Atspi.Role.LIST]
        check(len(lists) == 7, "%d lists instead of 7" % len(lists))
        goals = next((n for n in lists if n.get_name() == "Goals"), None)
        check(goals is not None, "no list named Goals among %r" % [n.get_name() for n in lists])
        if goals is not None:
            items = [goals.get_child_at_index(i) for i in range(goals.get_child_count())]
            check([i.get_role() for i in items] == [Atspi.Role.LIST_ITEM] * len(items), "goals are not list items")
            check([i.get_name() for i in items] == goal_names(data_dir), "goal names: %r" % [i.get_name() for i in items])
            check(goals.get_state_set().contains(Atspi.StateType.MULTISELECTABLE), "goals list not multiselectable")
            labelled_by = [r for r in goals.get_relation_set()
                           if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]
            check(len(labelled_by) == 1 and labelled_by[0].get_target(0).get_name() == "Goals",
                  "the goals list is not labelled by its caption")
            if items:
                extents = items[0].get_extents(Atspi.CoordType.SCREEN)
                check(extents.width > 0 and extents.height > 0, "first goal has no rectangle")

        button_names = {n.get_name() for n in descendants(frame) if n.get_role() == Atspi.Role.PUSH_BUTTON}
        for name in ("Delete selected goals", "Delete selected objectives", "Reset objectives",
                     "Delete selected performance measures", "Reset performance measures",
                     "Delete selected organizational conditions", "Reset organizational conditions",
                     "Restart screening"):
            check(name in button_names, "no button named %r" % name)

        # Close the welcome dialog, then press Delete with no goal selected:
        # the program's notice comes up on the bus.
        continue_button = find_named(welcome, Atspi.Role.PUSH_BUTTON, "Continue...")
        check(continue_button is not None and press(continue_button), "could not press Continue...")
        delete_goals = find_named(frame, Atspi.Role.PUSH_BUTTON, "Delete selected goals")
        if delete_goals is not None:
            wait_for(lambda: None if find_named(app, Atspi.Role.DIALOG, "Welcome to Quendrel") else True,
                     "the closing of the welcome dialog")
            check_why_window(app, frame)
            check(press(delete_goals), "could not press Delete selected goals")
            notice = wait_for(lambda: next((n for n in descendants(app)
                                            if n.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG)
                                            and any(d.get_name() == "No goals selected." for d in descendants(n))),
                                           None),
                              "the notice \"No goals selected.\"")
            check(notice is not None, "no notice after Delete")
    finally:
        app_process.kill()
        app_process.wait()
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
