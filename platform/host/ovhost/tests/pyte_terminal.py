"""Plays a terminal that keeps its rows when it is resized (pyte's screen, wrapping wide
characters as terminals do) for a program run at a pseudo-terminal, answering where its cursor
is at once, late or never, and prints its rows and cursor after the steps.

    pyte_terminal.py PROGRAM WIDTH HEIGHT ANSWERS STEP...

ANSWERS is the seconds the answer to the cursor position report comes late (0: at once; the
steps then wait past the program's wait for it when it is late), or "never". A step is
"wait:TEXT" (until a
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
import unicodedata

import pyte

from wide_wrapping_screen import Screen

# How long the program may be quiet before a step counts as done: past the wait for an
# answer to the cursor position report when none comes.
QUIET_ANSWERED, QUIET_UNANSWERED = 0.25, 0.8
# The longest any step may take.
STEP_LIMIT = 30.0


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def main():
    program, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    late = None if sys.argv[4] == "never" else float(sys.argv[4])
    screen = Screen(width, height)
    pid, fd = pty.fork()
    if pid == 0:
        set_size(0, height, width)
        # A terminal that moves its cursor, whatever terminal the tests run at.
        os.execve(program, [program], dict(os.environ, TERM="xterm"))
    quiet = QUIET_ANSWERED if late == 0 else QUIET_UNANSWERED
    answers = []  # (when it is sent, the answer)
    if late is not None:
        screen.write_process_input = lambda data: answers.append(
            (time.monotonic() + late, data.encode()))
    stream = pyte.ByteStream(screen)

    def pump(until=None):
        start = last = time.monotonic()
        while time.monotonic() - start < STEP_LIMIT:
            while answers and answers[0][0] <= time.monotonic():
                os.write(fd, answers.pop(0)[1])
            if until is None or any(until in row for row in screen.display):
                if time.monotonic() - last > quiet:
                    return
            ready, _, _ = select.select([fd], [], [], 0.02)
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
            os.write(fd, os.fsencode(value))
            pump()
        elif kind == "resize":
            for columns in value.split(","):
                screen.resize(height, int(columns))
                set_size(fd, height, int(columns))
            pump()
    # Combined characters as the program wrote them: pyte composes a letter and its accent.
    for row in screen.display:
        print(unicodedata.normalize("NFD", row.rstrip()))
    print("cursor %d %d" % (screen.cursor.x, screen.cursor.y))
    os.kill(pid, 9)


main()
