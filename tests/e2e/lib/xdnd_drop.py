#!/usr/bin/env python3
"""Drops a file (or a text) on a window as a file manager does, through the XDND protocol
of the X server: enter, position over the window, drop, then the data handed over when
the window asks for the selection. Test tooling: xdotool has no XDND.

    xdnd_drop.py WINDOW FILE            drops FILE as text/uri-list (file://...)
    xdnd_drop.py WINDOW --text TEXT     drops TEXT as text/plain

Ends with 0 once the window says it has finished with the drop, 1 when it refuses it or
does not answer in time."""
import os
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

XDND_VERSION = 5


def main():
    args = sys.argv[1:]
    as_text = "--text" in args
    if as_text:
        args.remove("--text")
    target_id, payload = int(args[0], 0), args[1]
    if as_text:
        kind, data = "text/plain", payload.encode()
    else:
        kind = "text/uri-list"
        data = ("file://" + urllib.parse.quote(os.path.abspath(payload)) + "\r\n").encode()

    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    target = d.create_resource_object("window", target_id)
    selection = atom("XdndSelection")
    source.set_selection_owner(selection, X.CurrentTime)
    types = [atom(kind)]

    def send(name, values):
        message = event.ClientMessage(window=target, client_type=atom(name),
                                      data=(32, (values + [0] * 5)[:5]))
        target.send_event(message, event_mask=0)
        d.flush()

    geometry = target.get_geometry()
    place = root.translate_coords(target, geometry.width // 2, geometry.height // 2)
    x, y = place.x, place.y
    send("XdndEnter", [source.id, XDND_VERSION << 24, types[0]])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])

    deadline = time.monotonic() + 10
    dropped = False
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            if not dropped:
                if not e.data[1][1] & 1:
                    print("xdnd_drop: the window does not accept the drop", file=sys.stderr)
                    return 1
                send("XdndDrop", [source.id, 0, X.CurrentTime])
                dropped = True
        elif e.type == X.SelectionRequest:
            requestor = e.requestor
            prop = e.property if e.property != X.NONE else e.target
            if e.target == types[0]:
                requestor.change_property(prop, e.target, 8, data)
            else:
                prop = X.NONE
            notify = event.SelectionNotify(time=e.time, requestor=requestor, selection=e.selection,
                                           target=e.target, property=prop)
            requestor.send_event(notify, event_mask=0)
            d.flush()
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            return 0
    print("xdnd_drop: the window did not finish the drop in time", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
