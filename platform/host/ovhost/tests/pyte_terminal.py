"""Plays a terminal that keeps its rows when it is resized (pyte's screen) for a program run
at a pseudo-terminal, answering where its cursor is or not, and prints its rows and cursor
after the steps.

    pyte_terminal.py PROGRAM WIDTH HEIGHT ANSWERS STEP...

ANSWERS is 1 to answer the cursor position report, 0 not to (the steps then wait past the
program's wait for the answer). A step is "wait:TEXT" (until a
row shows the text), "type:KEYS" or "resize:W[,W...]" (each width in turn, at once). After each
step the output is read until the program is quiet. Prints the screen's rows, blanks at their
ends removed, then "cursor COLUMN ROW"."""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

import pyte

# How long the program may be quiet before a step counts as done: past the wait for an
# answer to the cursor position report when none comes.
QUIET_ANSWERED, QUIET_UNANSWERED = 0.25, 0.8
# The longest any step may take.
STEP_LIMIT = 30.0


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def main():
    program, width, height, answers = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1"
    screen = pyte.Screen(width, height)
    pid, fd = pty.fork()
    if pid == 0:
        set_size(0, height, width)
        os.execv(program, [program])
    quiet = QUIET_ANSWERED if answers else QUIET_UNANSWERED
    if answers:
        screen.write_process_input = lambda data: os.write(fd, data.encode())
    stream = pyte.ByteStream(screen)

    def pump(until=None):
        start = last = time.monotonic()
        while time.monotonic() - start < STEP_LIMIT:
            if until is None or any(until in row for row in screen.display):
                if time.monotonic() - last > quiet:
                    return
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    return
                if not data:
                    return
                stream.feed(data)
                last = time.monotonic()

    for step in sys.argv[5:]:
        kind, _, value = step.partition(":")
        if kind == "wait":
            pump(value)
        elif kind == "type":
            os.write(fd, value.encode("latin-1"))
            pump()
        elif kind == "resize":
            for columns in value.split(","):
                screen.resize(height, int(columns))
                set_size(fd, height, int(columns))
            pump()
    for row in screen.display:
        print(row.rstrip())
    print("cursor %d %d" % (screen.cursor.x, screen.cursor.y))
    os.kill(pid, 9)


main()
