#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own, as a person at a terminal would: waits
until the command shows TEXT, then types KEYS, and waits for the command to end. Keeps
everything the command wrote in LOG and exits with its status (124 when it outlived the
timeout, 128 + N for a signal).

  run_in_terminal.py --log LOG --when TEXT --type KEYS [--timeout S] -- CMD...
"""
import argparse
import os
import pty
import select
import signal
import struct
import sys
import termios
import time
import fcntl


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--when", required=True)
    parser.add_argument("--type", required=True)
    parser.add_argument("--timeout", type=float, default=3600)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    pid, master = pty.fork()
    if pid == 0:
        os.execvp(args.command[0], args.command)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 120, 0, 0))
    wanted, typed, seen = args.when.encode(), False, b""
    deadline = time.monotonic() + args.timeout
    with open(args.log, "wb") as log:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 1.0)
            if not ready:
                continue
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal closed: the command has ended
                break
            if not chunk:
                break
            log.write(chunk)
            log.flush()
            if not typed:
                seen = (seen + chunk)[-4096:]
                if wanted in seen:
                    os.write(master, args.type.encode())
                    typed = True
        else:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            print(f"run_in_terminal: no end within {args.timeout:.0f} s", file=sys.stderr)
            return 124
    _, status = os.waitpid(pid, 0)
    if os.WIFSIGNALED(status):
        return 128 + os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


if __name__ == "__main__":
    sys.exit(main())
