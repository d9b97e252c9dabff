#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own, types the given bytes into it as fast
as the terminal takes them (a write blocks while the terminal's input buffer is full,
as a paste into a real terminal does), keeps everything the command writes, and exits
with the command's status: 128 + N for a signal, 124 when it outlived the timeout.

  pty_run.py [--timeout S] [--size COLSxROWS] [--pixels WxH] [--attributes TEXT]
             [--registers N] [--version TEXT] [--type FILE]... [--quiet S] [--output FILE]
             [--modes FILE] -- CMD...

Each --type FILE is typed in turn, after --pause seconds (default 0.5) of waiting; with
--quiet, only once the command has also written nothing for S seconds (a drawing shows
frames until it is done, so that keys meant for the finished screen do not land in it).
--pixels gives the terminal's size in pixels (the cells' size follows); --attributes
makes the terminal answer the primary device attributes query (ESC [ c) with
ESC [ ? TEXT c, as every real terminal does, so that the program need not wait;
--registers makes it answer the question for the number of sixel colour registers
(ESC [ ? 1 ; 1 ; 0 S) with N, as xterm and mlterm do; --version the question for its
name and version (XTVERSION, ESC [ > 0 q) with TEXT, as xterm does ("XTerm(379)").
"""
import argparse
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--size", default="100x40")
    parser.add_argument("--pixels", default="0x0")
    parser.add_argument("--attributes")
    parser.add_argument("--registers", type=int)
    parser.add_argument("--version")
    parser.add_argument("--type", action="append", default=[])
    parser.add_argument("--pause", type=float, default=0.5)
    parser.add_argument("--quiet", type=float, default=0)
    parser.add_argument("--output")
    parser.add_argument("--modes", help="file for the terminal's line mode and echo at the end")
    parser.add_argument("command", nargs="+")
    return parser.parse_args()


def drain(master):
    """What is still to be read on the terminal once the command has ended: a command
    that writes its last screen and exits at once may be noticed gone before that is read."""
    rest = bytearray()
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # nothing more now (BlockingIOError), or the terminal closed (EIO)
            return rest
        if not chunk:
            return rest
        rest += chunk


def main():
    args = arguments()
    columns, rows = (int(n) for n in args.size.split("x"))
    width, height = (int(n) for n in args.pixels.split("x"))
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(args.command[0], args.command)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, width, height))
    os.set_blocking(master, False)
    pending = [open(name, "rb").read() for name in args.type]
    typing, next_typing = b"", time.monotonic() + args.pause
    output = bytearray()
    deadline = time.monotonic() + args.timeout
    status = None
    while status is None:
        now = time.monotonic()
        if now > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            status = 124
            break
        if not typing and pending and now >= next_typing:
            typing = pending.pop(0)
        want_write = [master] if typing else []
        readable, writable, _ = select.select([master], want_write, [], 0.05)
        if readable:
            try:
                chunk = os.read(master, 65536)
                # A question cut by the read is found with the end of the last one
                # (one byte less than the question: none is counted twice).
                asked = (output[-2:] + chunk).count(b"\x1b[c")
                registers_asked = (output[-8:] + chunk).count(b"\x1b[?1;1;0S")
                version_asked = (output[-4:] + chunk).count(b"\x1b[>0q")
                output += chunk
                if chunk and args.quiet:
                    next_typing = max(next_typing, time.monotonic() + args.quiet)
                answers = b""
                if args.registers and registers_asked:
                    answers += ("\x1b[?1;0;%dS" % args.registers).encode() * registers_asked
                if args.version and version_asked:
                    answers += ("\x1bP>|%s\x1b\\" % args.version).encode() * version_asked
                if args.attributes and asked:
                    answers += ("\x1b[?%sc" % args.attributes).encode() * asked
                typing = answers + typing
            except OSError:
                chunk = b""
            if not chunk:
                _, raw = os.waitpid(pid, 0)
                status = os.waitstatus_to_exitcode(raw)
        if writable and typing:
            try:
                count = os.write(master, typing[:4096])
                typing = typing[count:]
                if not typing:
                    next_typing = time.monotonic() + args.pause
            except BlockingIOError:
                pass
        if status is None:
            done, raw = os.waitpid(pid, os.WNOHANG)
            if done:
                status = os.waitstatus_to_exitcode(raw)
    output += drain(master)
    if args.modes:
        lflag = termios.tcgetattr(master)[3]
        with open(args.modes, "w") as file:
            file.write("icanon=%d echo=%d\n" % (bool(lflag & termios.ICANON), bool(lflag & termios.ECHO)))
    if args.output:
        with open(args.output, "wb") as file:
            file.write(output)
    if status < 0:
        status = 128 - status
    sys.exit(status)


main()
