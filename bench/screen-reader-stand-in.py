#!/usr/bin/python3
"""Listens on the accessibility bus as a screen reader does, for the window bench.

Registers with the AT-SPI registry for every object, window and focus event,
so that each program's bridge sends them all, takes every one it is sent,
and on SIGTERM prints how many of each kind came. Says "listening" once
registered. Needs python3-dbus and python3-gi, and a session bus whose
org.a11y.Bus gives the accessibility bus's address.
"""
import collections
import signal

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

EVENTS = ["object:", "window:", "focus:"]
INTERFACES = ["org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window", "org.a11y.atspi.Event.Focus"]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(address)
    counts = collections.Counter()

    def told(kind, *_, member):
        counts[f"{member}:{kind}"] += 1

    for interface in INTERFACES:
        bus.add_signal_receiver(told, dbus_interface=interface, member_keyword="member")
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
    for event in EVENTS:
        registry.RegisterEvent(event, dbus.Array([], signature="s"), "", dbus_interface="org.a11y.atspi.Registry")
    print("listening", flush=True)

    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()
    for kind, count in sorted(counts.items()):
        print(f"{kind} {count}")


if __name__ == "__main__":
    main()
