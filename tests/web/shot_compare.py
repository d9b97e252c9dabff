#!/usr/bin/env python3
"""The picture tool in WebAssembly against the native one, run for run: the same exit
status, the same standard output (the --state dump) and error output, and the same PNG
file byte for byte. The runs: every key script of the fuzz corpus, every key stream of it
as the key script that gives the same keys, the README's pictures, the cases of
shot_cases.txt (the editors at their limits, sweeps of every kind, interruptions, the
long endless runs) and the command line's own cases. A picture that differs is left in
the test output as NAME-actual.png (WebAssembly) beside NAME-expected.png (native).

    shot_compare.py NATIVE_SHOT WASM_SHOT_JS SOURCE_DIR OUTPUT_DIR
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

native, wasm, source, output = (str(Path(a).resolve()) for a in sys.argv[1:5])
source, output = Path(source), Path(output)
here = Path(__file__).resolve().parent

# The names of the key scripts for keys without a character, by scan code.
scan_names = {72: "up", 80: "down", 75: "left", 77: "right", 71: "home", 79: "end",
              73: "pgup", 81: "pgdn", 82: "ins", 83: "del",
              **{59 + n: f"f{n + 1}" for n in range(10)}}
character_names = {13: "enter", 27: "esc", 32: "space", 9: "tab", 8: "bs", ord("<"): "lt"}


def key_stream_case(data):
    """A key stream of the fuzz harness (tests/../fuzz/key_stream_harness.h) as the poll
    limit and key script that give the same keys. A key whose scan code has no name in
    key scripts cannot be written and is left out, with the count of such keys."""
    if not data:
        return 256, b"", 0
    max_polls = 256 + 128 * data[0]
    most_keys = 1000000 // (max_polls + 1) - 1
    script, keys, unwritten, i = b"", 0, 0, 1
    after = None
    while i < len(data) and keys < most_keys:
        byte = data[i]
        if byte == 0xFF:
            if i + 2 >= len(data):
                break
            after = data[i + 1] * 256 + data[i + 2]
            i += 3
            continue
        if byte == 0x00:
            if i + 1 >= len(data):
                break
            scan = data[i + 1]
            i += 2
            keys += 1
            if scan not in scan_names:
                unwritten += 1
                after = None
                continue
            key = f"<{scan_names[scan]}>".encode()
        else:
            i += 1
            keys += 1
            if byte in character_names:
                key = f"<{character_names[byte]}>".encode()
            elif byte < 0x80:
                key = bytes([byte])
            else:
                key = bytes([byte]).decode("cp437").encode()
        script += (f"<after {after}>".encode() if after is not None else b"") + key
        after = None
    return max_polls, script, unwritten


def cases():
    """(name, command-line arguments before OUT.png, or None for none) for every run."""
    found = []
    # A command line carries no NUL byte: a script with one is cut there, as argv cuts it.
    for path in sorted((source / "fuzz/corpus/key_script").iterdir()):
        found.append((f"key-script-{path.name}", [b"--state", path.read_bytes().split(b"\0")[0]]))
    for path in sorted((source / "fuzz/corpus/key_stream").iterdir()):
        max_polls, script, unwritten = key_stream_case(path.read_bytes())
        if unwritten:
            print(f"shot_compare: key-stream-{path.name}: {unwritten} keys with unnamed scan codes left out")
        found.append((f"key-stream-{path.name}",
                      [b"--state", b"--max-polls", str(max_polls).encode(), script]))
    pattern = re.compile(r"^    build/vorelint-shot ('([^']*)'|([^ ']+)) (docs/[A-Za-z0-9_.-]+\.png)$")
    # A command continued on the next line (" \\" at the end) is one line.
    readme = re.sub(r" \\\n *", " ", (source / "README.md").read_text())
    for line in readme.splitlines():
        match = pattern.match(line)
        if match:
            keys = (match.group(2) or "") + (match.group(3) or "")
            found.append((f"readme-{Path(match.group(4)).stem}", [b"--state", keys.encode()]))
    for line in (here / "shot_cases.txt").read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, max_polls, keys = line.split("\t")
        found.append((name, [b"--state", b"--max-polls", max_polls.encode(), expand(keys)]))
    return found


def expand(keys):
    """shot_cases.txt writes a run of n keys k as {n*k}."""
    return re.sub(r"\{(\d+)\*([^}]+)\}", lambda m: m.group(2) * int(m.group(1)), keys).encode()


# The command line itself: no picture, or none that can be written.
command_line_cases = [
    ("no-arguments", []),
    ("help", [b"--help"]),
    ("version", [b"--version"]),
    ("bad-poll-limit", [b"--max-polls", b"many", b"886", b"OUT"]),
    ("unknown-option", [b"--fast", b"886", b"OUT"]),
    ("one-operand", [b"886"]),
    ("unwritable-folder", [b"886", b"/nonexistent-folder/x.png"]),
    ("folder-as-picture", [b"886", b"/"]),
]


def run(command, folder, picture):
    began = time.monotonic()
    done = subprocess.run(command, cwd=folder, capture_output=True)
    took = time.monotonic() - began
    made = (folder / picture).read_bytes() if (folder / picture).exists() else None
    return done, made, took


def compare(name, arguments, with_picture):
    """None when both tools agree, else what differs; and the two times."""
    folders = [Path(tempfile.mkdtemp(dir=work)) for _ in range(2)]
    tail = [b"picture.png"] if with_picture else []
    expected, expected_png, native_time = run([native, *arguments, *tail], folders[0], "picture.png")
    actual, actual_png, wasm_time = run(["node", wasm, *arguments, *tail], folders[1], "picture.png")
    differences = []
    if actual.returncode != expected.returncode:
        differences.append(f"exit status {actual.returncode}, native {expected.returncode}")
    if actual.stdout != expected.stdout:
        differences.append(f"standard output differs:\n{actual.stdout!r}\nnative:\n{expected.stdout!r}")
    if actual.stderr != expected.stderr:
        differences.append(f"error output differs:\n{actual.stderr!r}\nnative:\n{expected.stderr!r}")
    if actual_png != expected_png:
        differences.append("the pictures differ" if actual_png and expected_png else
                           "only one of them wrote a picture")
        if actual_png:
            (output / f"{name}-actual.png").write_bytes(actual_png)
        if expected_png:
            (output / f"{name}-expected.png").write_bytes(expected_png)
    return "; ".join(differences) or None, native_time, wasm_time


output.mkdir(parents=True, exist_ok=True)
work = tempfile.mkdtemp()
try:
    runs = [(name, arguments, True) for name, arguments in cases()]
    runs += [(name, arguments, False) for name, arguments in command_line_cases]
    # VORELINT_JOBS, else the processors this process may use (taskset's too), at most 8.
    jobs = int(os.environ.get("VORELINT_JOBS") or min(8, len(os.sched_getaffinity(0))))
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = pool.map(lambda r: (r[0], *compare(*r)), runs)
        for name, difference, native_time, wasm_time in results:
            if difference:
                failures += 1
                print(f"shot_compare: FAIL {name}: {difference}")
            else:
                print(f"shot_compare: ok {name} (native {native_time:.2f} s, WebAssembly {wasm_time:.2f} s)")
    print(f"shot_compare: {len(runs) - failures} of {len(runs)} runs the same")
    # The one difference: the node tool makes no animations, and says so before the run.
    folder = Path(tempfile.mkdtemp(dir=work))
    done, made, _ = run(["node", wasm, "--gif", "drawing.gif", "886", "picture.png"], folder,
                        "picture.png")
    if done.returncode != 2 or b"native vorelint-shot" not in done.stderr or any(folder.iterdir()):
        failures += 1
        print(f"shot_compare: FAIL --gif: status {done.returncode}, {done.stderr!r}, "
              f"files {sorted(p.name for p in folder.iterdir())}")
    else:
        print(f"shot_compare: ok --gif refused: {done.stderr.decode().strip()}")
    sys.exit(1 if failures else 0)
finally:
    shutil.rmtree(work, ignore_errors=True)
