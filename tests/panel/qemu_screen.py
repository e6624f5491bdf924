#!/usr/bin/env python3
"""Runs a firmware on QEMU's lm3s811evb without a display and, once it has
had time to draw, captures the emulated screen through QMP's screendump.

Usage: qemu_screen.py FIRMWARE.elf OUT.ppm"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

# The firmware draws within microseconds of guest time; this leaves room.
SETTLE_SECONDS = 0.5


def main(firmware, out):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "qmp")
        qemu = subprocess.Popen(
            ["qemu-system-arm", "-M", "lm3s811evb", "-display", "none", "-kernel", firmware,
             "-qmp", f"unix:{path},server=on,wait=off", "-S"],
            stdout=subprocess.DEVNULL)
        try:
            qmp = connect(path)
            reader = qmp.makefile("r")
            command = lambda name, **arguments: send(qmp, reader, name, arguments)
            json.loads(reader.readline())  # the greeting
            command("qmp_capabilities")
            command("cont")
            time.sleep(SETTLE_SECONDS)
            command("screendump", filename=os.path.abspath(out))
            command("quit")
            qemu.wait(timeout=10)
        finally:
            if qemu.poll() is None:
                qemu.kill()
                qemu.wait()


def connect(path):
    deadline = time.monotonic() + 10
    while True:
        try:
            qmp = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            qmp.connect(path)
            return qmp
        except (FileNotFoundError, ConnectionRefusedError):
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def send(qmp, reader, name, arguments):
    message = {"execute": name}
    if arguments:
        message["arguments"] = arguments
    qmp.sendall(json.dumps(message).encode() + b"\n")
    while True:
        reply = json.loads(reader.readline())
        if "error" in reply:
            raise RuntimeError(f"{name}: {reply['error']}")
        if "return" in reply:
            return reply["return"]
        # Events such as RESUME come in between.


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
