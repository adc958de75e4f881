#!/usr/bin/env python3
"""How far apart a key's bytes may come and still be one key, at the viewer's default wait.

Runs `selfshow view` in an 80 x 25 pseudo-terminal and sends Down (ESC [ B)
again and again, byte by byte, with a set pause between the bytes. A key
whose bytes the viewer took as one moves the view a line and the viewer
goes on; one it cut after ESC ends the viewer, as Esc does. For each
pause it prints how many of the keys came through whole and the longest gap
measured from write to write, which the machine's load stretches past the
pause asked for; the tests check the joining itself under a wait no load can
outlast, so this figure is measured here rather than tested.

    make build && python3 bench/split-keys.py --selfshow build/selfshow
"""
import argparse
import fcntl
import os
import pty
import re
import select
import signal
import statistics
import struct
import tempfile
import termios
import time

DOWN = b"\x1b[B"


class Viewer:
    """selfshow view in a pseudo-terminal, its output read as it comes."""

    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""
        self.ended = False

    def read(self, seconds):
        end = time.monotonic() + seconds
        while not self.ended:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.ended = True
                return
            self.output += chunk

    def wait_for(self, pattern, seconds):
        end = time.monotonic() + seconds
        while not self.ended and not re.search(pattern, self.output) and time.monotonic() < end:
            self.read(0.05)
        return re.search(pattern, self.output) is not None

    def close(self):
        if not self.ended:
            os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def send_apart(fd, data, pause):
    """The bytes one write each, pause seconds apart; the gaps as they came out."""
    gaps, last = [], None
    for i, byte in enumerate(data):
        if i:
            time.sleep(pause)
        os.write(fd, bytes([byte]))
        now = time.monotonic()
        if last is not None:
            gaps.append(now - last)
        last = now
    return gaps


def run(selfshow, document, pause_ms, keys, env):
    """How many of keys sent came through whole, and every gap measured."""
    whole, gaps, viewer = 0, [], None
    for _ in range(keys):
        if viewer is None:
            viewer = Viewer([selfshow, "view", document], env)
            if not viewer.wait_for(rb"Row=0001", 5):
                raise SystemExit("the viewer showed no first screen")
        mark = len(viewer.output)
        gaps += send_apart(viewer.fd, DOWN, pause_ms / 1000)
        viewer.read(0.3)
        if not viewer.ended and len(viewer.output) > mark:
            whole += 1
        else:
            # Cut after ESC, the viewer ended: the next key goes to a new one.
            viewer.close()
            viewer = None
    if viewer:
        viewer.close()
    return whole, gaps


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--selfshow", required=True)
    ap.add_argument("--pauses", default="5,10,15,20,25,30,40", help="pauses between bytes, ms")
    ap.add_argument("--keys", type=int, default=20, help="keys sent at each pause")
    ap.add_argument("--escdelay", default=None, help="ESCDELAY for the viewer (default: unset, the default wait)")
    args = ap.parse_args()
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    if args.escdelay is not None:
        env["ESCDELAY"] = args.escdelay
    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "lines.txt")
        with open(document, "w") as f:
            f.writelines(f"line {n}\n" for n in range(args.keys * 2 + 50))
        print("| pause between bytes | keys whole | median gap | longest gap |")
        print("|---|---|---|---|")
        for pause in (int(p) for p in args.pauses.split(",")):
            whole, gaps = run(args.selfshow, os.path.abspath(document), pause, args.keys, env)
            print(f"| {pause} ms | {whole} of {args.keys} | {statistics.median(gaps) * 1000:.1f} ms "
                  f"| {max(gaps) * 1000:.1f} ms |")


if __name__ == "__main__":
    main()
