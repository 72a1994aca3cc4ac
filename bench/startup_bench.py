#!/usr/bin/python3
"""Start-up, peak memory and clicks of the real program against the bare window.

Measured from outside, on a private Xvfb, as a person's X server sees them:
- start-up to first frame: from starting the process to the first pixels it
  draws into its window (the X DAMAGE extension reports them);
- start-up memory: the process's resident set size once its first frame is
  drawn and it has settled, before any click;
- peak memory: the process's maximum resident set size, read when it ends;
- clicks: from the button's release (sent through XTEST) to the first pixels
  drawn into the 473 x 609 picture area; the first click after start-up and
  nine more, the real program's button being "Follow Start". The first is
  compared with the eighth, the last that, like the first, moves both the
  start and the first number: from the ninth on the first number stays at its
  limit, and a click has less to draw.

Runs alternate between the two programs so that both see the same load.
Usage: startup_bench.py TESSARUND BARE_WINDOW [--runs N]
Needs Xvfb and python3-xlib (scripts/install-deps.sh installs both).
"""

import argparse
import os
import pathlib
import select
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

from Xlib import X, display
from Xlib.ext import damage

# Both windows put their button and their picture at the same places.
BUTTON_CENTRE = (60, 123)
PICTURE = (120, 8, 473, 609)  # x, y, width, height inside the window
CLICKS = 10
SAME_WORK_CLICKS = 8  # from 10, the first number reaches 250 at the eighth click
SETTLE_S = 0.2  # quiet time after the first frame and between clicks
TIMEOUT_S = 20.0

# A full sheet: 30 labels, Follow Start advancing 30 addresses per click.
SETTINGS = """[Data]
rgTypeDMX=0
Left=100
Top=100
StartDmx=1
LengDMX=1
Nombers=30
Prefics=10
EditNameBox=Spot
"""


def free_display():
    number = 90
    while pathlib.Path(f"/tmp/.X11-unix/X{number}").exists() or pathlib.Path(f"/tmp/.X{number}-lock").exists():
        number += 1
    return f":{number}"


class Watcher:
    """Every window the program creates on the root, and the damage drawn into them."""

    def __init__(self, name):
        self.d = display.Display(name)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.damage_query_version()
        self.damage_notify = self.d.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.d.sync()
        self.mapped = None

    def next_events(self, deadline):
        """Events as they come, each with the time it was read; None at the deadline."""
        while True:
            while self.d.pending_events():
                event = self.d.next_event()
                now = time.monotonic()
                if event.type == X.CreateNotify and event.parent == self.root:
                    event.window.damage_create(damage.DamageReportRawRectangles)
                    self.d.flush()
                elif event.type == X.MapNotify and self.mapped is None:
                    self.mapped = event.window
                yield event, now
            left = deadline - time.monotonic()
            if left <= 0:
                yield None, time.monotonic()
                return
            select.select([self.d.fileno()], [], [], left)

    def wait_for_damage(self, inside=None):
        """The time of the first damage, or of the first that meets the rectangle inside."""
        for event, now in self.next_events(time.monotonic() + TIMEOUT_S):
            if event is None:
                raise TimeoutError("no frame came")
            if event.type != self.damage_notify:
                continue
            area = event.area
            if inside is None or meets((area.x, area.y, area.width, area.height), inside):
                return now

    def drain(self, seconds):
        for event, _ in self.next_events(time.monotonic() + seconds):
            if event is None:
                return

    def click(self, window_position):
        x, y = window_position
        self.d.xtest_fake_input(X.MotionNotify, x=x + BUTTON_CENTRE[0], y=y + BUTTON_CENTRE[1])
        self.d.sync()
        self.drain(SETTLE_S)  # the button's hover repaint
        self.d.xtest_fake_input(X.ButtonPress, 1)
        self.d.sync()
        self.drain(SETTLE_S)  # the button's pressed look
        sent = time.monotonic()
        self.d.xtest_fake_input(X.ButtonRelease, 1)
        self.d.flush()
        return self.wait_for_damage(inside=PICTURE) - sent


def meets(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for process {pid}")


def run_once(name, command, env):
    watcher = Watcher(name)
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        first_frame = watcher.wait_for_damage() - started
        watcher.drain(SETTLE_S)
        startup_kib = resident_kib(process.pid)
        geometry = watcher.mapped.translate_coords(watcher.root, 0, 0)
        position = (-geometry.x, -geometry.y)
        clicks = [watcher.click(position) for _ in range(CLICKS)]
    finally:
        process.send_signal(signal.SIGTERM)
        _, _, usage = os.wait4(process.pid, 0)
        watcher.d.close()
    return {"first_frame": first_frame, "startup_kib": startup_kib, "peak_kib": usage.ru_maxrss, "clicks": clicks}


def summary(runs):
    first_frames = [r["first_frame"] * 1000 for r in runs]
    startups = [r["startup_kib"] / 1024 for r in runs]
    peaks = [r["peak_kib"] / 1024 for r in runs]
    first_clicks = [r["clicks"][0] * 1000 for r in runs]
    eighth_clicks = [r["clicks"][SAME_WORK_CLICKS - 1] * 1000 for r in runs]
    tenth_clicks = [r["clicks"][-1] * 1000 for r in runs]
    later_clicks = [c * 1000 for r in runs for c in r["clicks"][1:]]
    return {
        "first frame ms": statistics.median(first_frames),
        "start-up MiB": statistics.median(startups),
        "peak MiB": statistics.median(peaks),
        "first click ms": statistics.median(first_clicks),
        "eighth click ms": statistics.median(eighth_clicks),
        "tenth click ms": statistics.median(tenth_clicks),
        "clicks 2-10 ms": statistics.median(later_clicks),
        "clicks 2-10 p90 ms": statistics.quantiles(later_clicks, n=10)[-1],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tessarund")
    parser.add_argument("bare_window")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="startup_bench."))
    name = free_display()
    server = subprocess.Popen(["Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        socket = pathlib.Path(f"/tmp/.X11-unix/X{name[1:]}")
        deadline = time.monotonic() + TIMEOUT_S
        while not socket.exists():
            if time.monotonic() > deadline or server.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)

        # The real program keeps its settings beside its executable: a copy in the scratch folder.
        real = scratch / "Tessarund"
        shutil.copy2(args.tessarund, real)
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=str(scratch))
        results = {"bare": [], "real": []}
        for _ in range(args.runs):
            results["bare"].append(run_once(name, [args.bare_window], env))
            (scratch / "Tessarund.ini").write_text(SETTINGS)
            results["real"].append(run_once(name, [str(real)], env))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(scratch)

    bare = summary(results["bare"])
    real = summary(results["real"])
    print(f"{args.runs} runs each; medians")
    print(f"{'':22}{'bare':>10}{'Tessarund':>12}{'ratio':>8}")
    for key in bare:
        print(f"{key:22}{bare[key]:10.2f}{real[key]:12.2f}{real[key] / bare[key]:8.2f}")
    print(f"Tessarund first click / eighth click: {real['first click ms'] / real['eighth click ms']:.2f}")


if __name__ == "__main__":
    main()
