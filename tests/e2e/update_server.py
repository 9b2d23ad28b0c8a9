#!/usr/bin/env python3
"""A small HTTP server for the update tests, on 127.0.0.1 only.

    update_server.py DIR PORT_FILE LOG_FILE SECONDS

Serves the files of DIR, writes the port it listens on to PORT_FILE, appends
"path user-agent" for every request to LOG_FILE, and stops by itself after
SECONDS. A missing file is a 404. A file beside which NAME.trickle exists is
sent as a slow server would: its headers at once, then its body a byte a
second.
"""
import http.server
import os
import sys
import threading
import time


def main() -> None:
    root, port_file, log_file, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def do_GET(self):
            with open(log_file, "a") as log:
                log.write(f"{self.path} {self.headers.get('User-Agent', '')}\n")
            path = self.translate_path(self.path)
            if os.path.isfile(path) and os.path.exists(path + ".trickle"):
                self.trickle(path)
            else:
                super().do_GET()

        def trickle(self, path):
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(1)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the client gave up

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, port_file)
    threading.Timer(seconds, server.shutdown).start()
    server.serve_forever()


main()
