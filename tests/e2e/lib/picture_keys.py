#!/usr/bin/env python3
"""Prints the key script that a PNG file of vorelint carries (its tEXt or iTXt
chunk "vorelint keys"), for the end-to-end scripts; status 1 when it carries none.
With --damage OUT TEXT, writes the file again with the chunk's text changed to
TEXT (in the chunk's own type) and its CRC left as it was, unless --fix-crc
follows."""
import os
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield at, length, kind, data[at + 8:at + 8 + length]
        at += 12 + length


KEYWORD = b"vorelint keys\0"


def keys_of(data):
    for _, _, kind, body in chunks(data):
        if kind in (b"tEXt", b"iTXt") and body.startswith(KEYWORD):
            return body[len(KEYWORD) + (4 if kind == b"iTXt" else 0):]
    return None


def main():
    data = open(sys.argv[1], "rb").read()
    if len(sys.argv) > 2 and sys.argv[2] == "--damage":
        out, text, fix = sys.argv[3], os.fsencode(sys.argv[4]), "--fix-crc" in sys.argv[5:]
        for at, length, kind, body in chunks(data):
            if kind in (b"tEXt", b"iTXt") and body.startswith(KEYWORD):
                new_body = KEYWORD + (b"\0\0\0\0" if kind == b"iTXt" else b"") + text
                crc = zlib.crc32(kind + new_body) if fix else struct.unpack(
                    ">I", data[at + 8 + length:at + 12 + length])[0]
                chunk = struct.pack(">I", len(new_body)) + kind + new_body + struct.pack(">I", crc)
                open(out, "wb").write(data[:at] + chunk + data[at + 12 + length:])
                return 0
        return 1
    keys = keys_of(data)
    if keys is None:
        return 1
    sys.stdout.write(keys.decode())
    return 0


sys.exit(main())
