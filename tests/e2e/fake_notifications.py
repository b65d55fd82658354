#!/usr/bin/python3
"""A desktop notification service for tests: owns org.freedesktop.Notifications on the session
bus it is started on and writes each Notify call as one JSON line to the file given; with --fail
it answers every call with an error, as a broken service would."""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.Notifications"


class Service(dbus.service.Object):
    def __init__(self, bus, log, fail):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log, self.fail, self.count = log, fail, 0

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.count += 1
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(json.dumps({"app": str(app), "icon": str(icon), "summary": str(summary),
                                "body": str(body), "timeout": int(timeout)}, ensure_ascii=False) + "\n")
        if self.fail:
            raise dbus.exceptions.DBusException("broken on purpose", name="org.example.Broken")
        return dbus.UInt32(self.count)

    @dbus.service.method(IFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(IFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["fake", "zetto-tests", "1", "1.2"]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(IFACE, bus, do_not_queue=True)  # noqa: F841 (kept while running)
    Service(bus, sys.argv[1], "--fail" in sys.argv)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
