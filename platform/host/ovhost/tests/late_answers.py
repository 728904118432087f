"""Runs a program at a pseudo-terminal of its own inside the terminal it is run at, as a slow
link between them: everything passes on both ways at once, the size with each resize, but the
terminal's answers to where its cursor is (ESC [ row ; column R), which come late or never.

    late_answers.py LATE PROGRAM ARGUMENT...

LATE is the seconds each answer is held, or "never". Ends with the program."""
import fcntl
import os
import re
import select
import signal
import sys
import termios
import time
import tty

REPORT = re.compile(rb"\x1b\[[0-9]+;[0-9]+R")


def copy_size(source, target):
    fcntl.ioctl(target, termios.TIOCSWINSZ, fcntl.ioctl(source, termios.TIOCGWINSZ, b"\0" * 8))


def main():
    late = None if sys.argv[1] == "never" else float(sys.argv[1])
    master, slave = os.openpty()
    copy_size(0, slave)
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in range(3):
            os.dup2(slave, fd)
        os.close(master)
        os.close(slave)
        os.execv(sys.argv[2], sys.argv[2:])
    os.close(slave)
    tty.setraw(0)
    signal.signal(signal.SIGWINCH, lambda *_: copy_size(0, master))
    held = []  # (when it is passed on, the answer)
    while True:
        wait = max(0.0, held[0][0] - time.monotonic()) if held else None
        try:
            ready, _, _ = select.select([0, master], [], [], wait)
        except InterruptedError:
            continue
        while held and held[0][0] <= time.monotonic():
            os.write(master, held.pop(0)[1])
        if 0 in ready:
            keys = os.read(0, 65536)
            if not keys:
                break
            if late is not None:
                held += [(time.monotonic() + late, m.group()) for m in REPORT.finditer(keys)]
            os.write(master, REPORT.sub(b"", keys))
        if master in ready:
            try:
                output = os.read(master, 65536)
            except OSError:
                break
            if not output:
                break
            os.write(1, output)
    os.waitpid(pid, 0)


main()
