#!/usr/bin/env python3
"""Runs a firmware on QEMU's lm3s811evb without a display and, once it has
had time to draw, captures the emulated screen through QMP's screendump.
QMP runs over QEMU's standard input and output, so nothing is written but
the screen. A complaint of the OLED's model (a byte it did not expect)
fails the run.

Usage: qemu_screen.py FIRMWARE.elf OUT.ppm"""
import json
import os
import subprocess
import sys
import threading
import time

# The firmware draws within microseconds of guest time; this leaves room.
SETTLE_SECONDS = 0.5


def main(firmware, out):
    qemu = subprocess.Popen(
        ["qemu-system-arm", "-M", "lm3s811evb", "-display", "none", "-serial", "null", "-monitor", "none",
         "-kernel", firmware, "-qmp", "stdio", "-S"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # Read as QEMU writes, so that a flood of complaints never blocks it;
    # its other messages pass on.
    complaints = []

    def drain_messages():
        for line in qemu.stderr:
            (complaints.append if line.startswith("ssd0303") else sys.stderr.write)(line)

    drain = threading.Thread(target=drain_messages, daemon=True)
    drain.start()
    try:
        command = lambda name, **arguments: send(qemu, name, arguments)
        json.loads(qemu.stdout.readline())  # the greeting
        command("qmp_capabilities")
        command("cont")
        time.sleep(SETTLE_SECONDS)
        command("screendump", filename=os.path.abspath(out))
        command("quit")
        qemu.wait(timeout=10)
        drain.join(timeout=10)
        if complaints:
            sys.exit("".join(complaints).rstrip())
    finally:
        if qemu.poll() is None:
            qemu.kill()
            qemu.wait()


def send(qemu, name, arguments):
    message = {"execute": name}
    if arguments:
        message["arguments"] = arguments
    qemu.stdin.write(json.dumps(message) + "\n")
    qemu.stdin.flush()
    while True:
        line = qemu.stdout.readline()
        if not line:
            raise RuntimeError(f"{name}: QEMU ended")
        reply = json.loads(line)
        if "error" in reply:
            raise RuntimeError(f"{name}: {reply['error']}")
        if "return" in reply:
            return reply["return"]
        # Events such as RESUME come in between.


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
