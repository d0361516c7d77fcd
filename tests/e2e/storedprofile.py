#!/usr/bin/python3
"""Reads the stored NetworkManager profile named NAME back over D-Bus (the bed's system bus) and
checks its settings: each EXPECT is GROUP.KEY=VALUE, or GROUP.KEY^=PREFIX for a value that begins
with PREFIX. Byte arrays (an SSID, a certificate's file:// path) are read as text without their
closing NUL. Prints each setting checked; exits 1 when a setting differs or no single profile has
that name.

Usage: storedprofile.py NAME EXPECT...
"""
import sys

import dbus


def text(value):
    if isinstance(value, dbus.Array) and (len(value) == 0 or isinstance(value[0], dbus.Byte)):
        return bytes(value).rstrip(b"\0").decode(errors="replace")
    if isinstance(value, dbus.Array):
        return ",".join(text(v) for v in value)
    if isinstance(value, dbus.Boolean):
        return "yes" if value else "no"
    return str(value)


def main():
    name, expects = sys.argv[1], sys.argv[2:]
    bus = dbus.SystemBus()
    settings = dbus.Interface(bus.get_object("org.freedesktop.NetworkManager",
                                             "/org/freedesktop/NetworkManager/Settings"),
                              "org.freedesktop.NetworkManager.Settings")
    found = []
    for path in settings.ListConnections():
        connection = dbus.Interface(bus.get_object("org.freedesktop.NetworkManager", path),
                                    "org.freedesktop.NetworkManager.Settings.Connection")
        stored = connection.GetSettings()
        if text(stored.get("connection", {}).get("id", "")) == name:
            found.append(stored)
    if len(found) != 1:
        print("%d stored profiles are named %r, not 1" % (len(found), name))
        return 1
    stored = found[0]
    status = 0
    for expect in expects:
        prefix = "^=" in expect
        key, want = expect.split("^=" if prefix else "=", 1)
        group, item = key.split(".", 1)
        value = stored.get(group, {}).get(item)
        got = None if value is None else text(value)
        ok = got is not None and (got.startswith(want) if prefix else got == want)
        print("%s %s: %r%s" % ("ok" if ok else "DIFFERS", key, got, "" if ok else " (want %r)" % want))
        status |= 0 if ok else 1
    return status


if __name__ == "__main__":
    sys.exit(main())
