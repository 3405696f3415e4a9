#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A hostile owner of the accessibility bus's name, for one end-to-end test.

    accessibility_bus_owner.py LOG  < COMMANDS

Any process on the session bus can own org.a11y.Bus while no accessibility
bus runs. This one does, and sends what the test tells it, one command a
line on its standard input:

    malformed   PropertiesChanged on /org/a11y/bus in each wrong shape of
                MALFORMED, then one of the right shape saying "on"
    storm N     N signals of the right shape saying "on"
    on          one signal of the right shape saying "on"
    slow        from now on, holds every call it gets without an answer
    prompt      from now on, answers every call at once: the status is
                off, the bus's address is empty (no bus to connect to)
    reown       gives the name up and takes it again, as a bus that starts
                anew

It writes to LOG, one line each: "ready" once it owns the name, "done CMD"
once what CMD sent has left it, "call MEMBER" for each call it answers and
"held MEMBER" for each call it holds, and "quiet" once no call has come for
a second after a storm.
"""
import sys
import threading

from gi.repository import Gio, GLib

PATH = "/org/a11y/bus"
ON = {"IsEnabled": GLib.Variant("b", True)}
# The shapes that crashed or aborted a reader of PropertiesChanged that took
# every signal for sa{sv}as, and a few more.
MALFORMED = [
    ("(sa{sb}as)", ("org.a11y.Status", {"IsEnabled": True}, [])),
    ("(sa{ss}as)", ("org.a11y.Status", {"IsEnabled": "true"}, [])),
    ("(sa{si}as)", ("org.a11y.Status", {"IsEnabled": 1}, [])),
    ("(sa{iv}as)", ("org.a11y.Status", {1: GLib.Variant("b", True)}, [])),
    ("(sa{sv}ai)", ("org.a11y.Status", ON, [1])),
    ("(sa{sv})", ("org.a11y.Status", ON)),
    ("(s)", ("org.a11y.Status",)),
    ("()", ()),
    ("(sa{sv}as)", ("org.a11y.Status", {"IsEnabled": GLib.Variant("s", "true")}, [])),
]

log = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
loop = GLib.MainLoop()
state = {"slow": False, "held": [], "quiet": None}


def emit(signature, values):
    bus.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                    GLib.Variant(signature, values))


def answer(message):
    member = message.get_member()
    if state["slow"]:
        state["held"].append(message)  # kept, so that the caller waits for its timeout
        log.write(f"held {member}\n")
        return
    if member == "GetAddress":
        reply = Gio.DBusMessage.new_method_reply(message)
        reply.set_body(GLib.Variant("(s)", ("",)))
    elif member == "Get":
        reply = Gio.DBusMessage.new_method_reply(message)
        reply.set_body(GLib.Variant("(v)", (GLib.Variant("b", False),)))
    else:
        reply = Gio.DBusMessage.new_method_error_literal(
            message, "org.freedesktop.DBus.Error.UnknownMethod", member or "")
    bus.send_message(reply, Gio.DBusSendMessageFlags.NONE)
    log.write(f"call {member}\n")
    if state["quiet"] is not None:
        GLib.source_remove(state["quiet"])
        state["quiet"] = GLib.timeout_add(1000, say_quiet)


def say_quiet():
    state["quiet"] = None
    log.write("quiet\n")
    return False


def incoming(connection, message, is_incoming):
    # Every call is answered here, from the main loop, as this owner decides.
    if is_incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        GLib.idle_add(answer, message)
        return None
    return message


def command(line):
    words = line.split()
    if not words:
        return False
    if words[0] == "malformed":
        for signature, values in MALFORMED:
            emit(signature, values)
        emit("(sa{sv}as)", ("org.a11y.Status", ON, []))
    elif words[0] in ("storm", "on"):
        for _ in range(int(words[1]) if words[0] == "storm" else 1):
            emit("(sa{sv}as)", ("org.a11y.Status", ON, []))
        if words[0] == "storm":
            state["quiet"] = GLib.timeout_add(1000, say_quiet)
    elif words[0] == "slow":
        state["slow"] = True
    elif words[0] == "prompt":
        state["slow"] = False
    elif words[0] == "reown":
        name("ReleaseName")
        name("RequestName")
    bus.flush_sync(None)
    log.write(f"done {line.strip()}\n")
    return False


def read_commands():
    for line in sys.stdin:
        GLib.idle_add(command, line)
    GLib.idle_add(loop.quit)


def name(method):
    """RequestName or ReleaseName of org.a11y.Bus; the bus's answer."""
    arguments = ("org.a11y.Bus", 4) if method == "RequestName" else ("org.a11y.Bus",)
    signature = "(su)" if method == "RequestName" else "(s)"
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         method, GLib.Variant(signature, arguments), GLib.VariantType("(u)"),
                         Gio.DBusCallFlags.NONE, -1, None).unpack()[0]


bus.add_filter(incoming)
if name("RequestName") != 1:
    sys.exit("org.a11y.Bus has an owner already")
log.write("ready\n")
threading.Thread(target=read_commands, daemon=True).start()
loop.run()
