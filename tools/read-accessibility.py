#!/usr/bin/python3
"""Reads a running program's window as a screen reader does, through AT-SPI.

    tools/read-accessibility.py [--follow SECONDS] [PROGRAM]

Prints each control's role, name (what it shows), description (what it is
for), value and labels; with --follow, then prints every change of a name,
description or value for that long. PROGRAM is the application's name on the
accessibility bus, "tavinel" by default. Start the program with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 where no screen reader runs.
Needs python3-pyatspi and at-spi2-core.
"""
import argparse

import pyatspi
from gi.repository import GLib


def describe(accessible):
    line = f"{accessible.getRoleName()} name={accessible.name!r}"
    if accessible.description:
        line += f" description={accessible.description!r}"
    try:
        value = accessible.queryValue()
        line += f" value={value.currentValue:g}/{value.maximumValue:g}"
    except NotImplementedError:
        pass
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            line += f" labelled-by={relation.getTarget(0).name!r}"
    if not accessible.getState().contains(pyatspi.STATE_SHOWING):
        line += " (not shown)"
    return line


def print_tree(accessible, depth=0):
    print("  " * depth + describe(accessible))
    for child in accessible:
        if child is not None:
            print_tree(child, depth + 1)


def print_change(event):
    print(f"{event.type}: {describe(event.source)}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", nargs="?", default="tavinel")
    parser.add_argument("--follow", type=int, default=0, metavar="SECONDS")
    arguments = parser.parse_args()

    applications = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == arguments.program]
    if not applications:
        raise SystemExit(f"{arguments.program} is not on the accessibility bus")
    for application in applications:
        print_tree(application)
    if arguments.follow:
        pyatspi.Registry.registerEventListener(
            print_change,
            "object:property-change:accessible-name",
            "object:property-change:accessible-description",
            "object:property-change:accessible-value")
        GLib.timeout_add_seconds(arguments.follow, pyatspi.Registry.stop)
        pyatspi.Registry.start()


if __name__ == "__main__":
    main()
