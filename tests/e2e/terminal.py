#!/usr/bin/env python3
"""Runs a command in a terminal of its own, as a user's shell runs it: the
command leads a new session whose controlling terminal is a pseudo-terminal,
in the terminal's foreground process group. Everything the command writes to
the terminal goes to standard output. Each SIGUSR1 types Ctrl+C into the
terminal, which then signals the whole foreground group as a real one does;
SIGUSR2 closes the terminal, as closing its window does (the command is hung
up). Ends with the command's exit code (128 + N for a command ended by
signal N).

    terminal.py COMMAND [ARG...]
"""
import os
import pty
import select
import signal
import sys
import time


def main():
    terminal = []  # the terminal's side of the pseudo-terminal while it is open
    signal.signal(signal.SIGUSR1, lambda *_: terminal and os.write(terminal[0], b"\x03"))
    signal.signal(signal.SIGUSR2, lambda *_: terminal and os.close(terminal.pop()))
    pid, master = pty.fork()
    if pid == 0:
        # A command started from a shell gets the signals' default actions.
        for s in (signal.SIGINT, signal.SIGPIPE, signal.SIGUSR1, signal.SIGUSR2):
            signal.signal(s, signal.SIG_DFL)
        os.execvp(sys.argv[1], sys.argv[1:])
    terminal.append(master)
    out = sys.stdout.buffer
    # Until the command ends (processes it leaves behind may hold the
    # terminal longer), then what it wrote before.
    status = None
    while True:
        if status is None:
            done, status = os.waitpid(pid, os.WNOHANG)
            if not done:
                status = None
        data = b""
        if terminal:
            try:
                if select.select(terminal, [], [], 0.1)[0]:
                    data = os.read(terminal[0], 4096)
            except OSError:  # nothing holds the other side any more, or it was just closed
                time.sleep(0.1)
        else:
            time.sleep(0.1)
        out.write(data)
        out.flush()
        if not data and status is not None:
            break
    code = os.waitstatus_to_exitcode(status)
    sys.exit(code if code >= 0 else 128 - code)


if __name__ == "__main__":
    main()
