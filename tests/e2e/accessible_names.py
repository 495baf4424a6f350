#!/usr/bin/python3
"""Reads the program's accessibility tree over AT-SPI and checks it, polling until a deadline.

Usage:
  accessible_names.py notes NAME...    every NAME is the name of a note window, a window or frame
                                       to a screen reader
  accessible_names.py editor NAME      the note NAME holds a text, its editor
  accessible_names.py dialog TITLE     the dialog of that title is there and each of its controls
                                       carries a name
"""
import sys
import time

import pyatspi

CONTROLS = {"push button", "check box", "radio button", "text", "combo box", "spin button",
            "page tab", "list"}


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "petariko":
            return app
    return None


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def unnamed_controls(node, path=""):
    found = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        where = f"{path}/{child.getRoleName()}[{i}]"
        if child.getRoleName() in CONTROLS and not child.name.strip():
            found.append(where)
        found += unnamed_controls(child, where)
    return found


def has_role(node, role):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and (child.getRoleName() == role or has_role(child, role)):
            return True
    return False


def check(kind, args):
    app = program()
    if app is None:
        return "the program is not on the accessibility bus"
    if kind == "notes":
        names = [w.name for w in windows(app)]
        missing = [n for n in args if n not in names]
        if missing:
            return f"no note named {missing} among {names}"
        # A note is a window (or frame) to a screen reader, and its editor a text.
        roles = {w.name: w.getRoleName() for w in windows(app)}
        wrong = {n: roles[n] for n in args if roles[n] not in ("frame", "window")}
        return f"notes that are no window: {wrong}" if wrong else None
    if kind == "editor":
        notes = [w for w in windows(app) if w.name == args[0]]
        if not notes:
            return f"no note named {args[0]!r}"
        return None if has_role(notes[0], "text") else f"the note {args[0]!r} holds no text"
    title = args[0]
    dialogs = [w for w in windows(app) if w.name == title]
    if not dialogs:
        return f"no window {title!r} among {[w.name for w in windows(app)]}"
    unnamed = unnamed_controls(dialogs[0])
    return f"controls without a name in {title!r}: {unnamed}" if unnamed else None


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    deadline = time.monotonic() + 15
    while True:
        try:
            problem = check(kind, args)
        except Exception as error:  # the tree changes while it is read
            problem = f"reading the tree failed: {error}"

        if problem is None:
            return 0
        if time.monotonic() > deadline:
            print(problem, file=sys.stderr)
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
