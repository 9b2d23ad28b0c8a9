#!/usr/bin/env python3
"""Runs a command in a terminal of its own, as a user's shell runs it: the
command leads a new session whose controlling terminal is a pseudo-terminal,
in the terminal's foreground process group. Everything the command writes to
the terminal goes to standard output. Each SIGUSR1 types Ctrl+C into the
terminal, which then signals the whole foreground group as a real one does.
Ends with the command's exit code (128 + N for a command ended by signal N).

    terminal.py COMMAND [ARG...]
"""
import os
import pty
import select
import signal
import sys


def main():
    terminal = []
    signal.signal(signal.SIGUSR1, lambda *_: terminal and os.write(terminal[0], b"\x03"))
    pid, master = pty.fork()
    if pid == 0:
        # A command started from a shell gets the signals' default actions.
        for s in (signal.SIGINT, signal.SIGPIPE, signal.SIGUSR1):
            signal.signal(s, signal.SIG_DFL)
        os.execvp(sys.argv[1], sys.argv[1:])
    terminal.append(master)
    out = sys.stdout.buffer
    status = None
    # Until the command ends (processes it leaves behind may hold the
    # terminal longer), then what it wrote before.
    while True:
        if status is None:
            done, status = os.waitpid(pid, os.WNOHANG)
            if not done:
                status = None
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                data = os.read(master, 4096)
            except OSError:  # the terminal is closed: nothing holds it any more
                data = b""
            out.write(data)
            out.flush()
            if data:
                continue
        if status is not None:
            break
    if status is None:
        _, status = os.waitpid(pid, 0)
    code = os.waitstatus_to_exitcode(status)
    sys.exit(code if code >= 0 else 128 - code)


if __name__ == "__main__":
    main()
