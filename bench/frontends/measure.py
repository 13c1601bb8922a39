#!/usr/bin/env python3
"""What the front ends cost a user, measured from outside on the real reader.

Terminal (in a pseudo-terminal of 80 x 25, per colour mode): bytes written
and CPU time per key for a menu move and a poem change, peak resident memory
after a poem and a search, idle CPU, wake-ups per idle minute (on a page
with nothing blinking and on the exit question, whose answer blinks). Window (when a display is given): CPU
time per key for the same two keys, idle CPU, resident memory.

CPU time is the process's own (/proc/PID/schedstat, nanoseconds), less what
it spends idle over the same time, so a key's figure is what the key costs.

    bench/frontends/measure.py [--build DIR] [--display :N] [--keys N]
"""
import argparse
import os
import pty
import select
import struct
import subprocess
import sys
import fcntl
import termios
import time

DOWN, UP, ENTER, ESC = "\x1b[B", "\x1b[A", "\r", "\x1b"


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def status(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])  # kB
    return 0


class Pty:
    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(self.pid, 28)  # SIGWINCH: the size above

    def read_until_quiet(self, quiet=0.15, limit=5.0):
        got = b""
        end = time.time() + limit
        while time.time() < end:
            r, _, _ = select.select([self.fd], [], [], quiet)
            if not r:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        return got

    def send(self, keys):
        os.write(self.fd, keys.encode())
        return self.read_until_quiet()

    def close(self):
        try:
            os.kill(self.pid, 15)
            os.waitpid(self.pid, 0)
        except OSError:
            pass


def sleeps(pid):
    """The times the process's threads went to sleep of their own accord."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def wakeups_per_minute(pid, seconds=10.0):
    w0, t0 = sleeps(pid), time.time()
    time.sleep(seconds)
    return (sleeps(pid) - w0) * 60.0 / (time.time() - t0)


def idle_rate(pid, seconds):
    c0, t0 = cpu_ns(pid), time.time()
    time.sleep(seconds)
    return (cpu_ns(pid) - c0) / (time.time() - t0)  # ns of CPU per second


def per_key(pid, send, keys, idle):
    """Mean bytes and CPU microseconds per key for the keys given."""
    total_bytes = 0
    c0, t0 = cpu_ns(pid), time.time()
    for k in keys:
        total_bytes += len(send(k) or b"")
    spent = cpu_ns(pid) - c0 - idle * (time.time() - t0)
    return total_bytes / len(keys), max(spent, 0) / len(keys) / 1000.0


def terminal(build, data, mode_env, n):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "HOME": "/tmp"}
    env.update(mode_env)
    p = Pty([f"{build}/divan", "--terminal", "--data", data], env)
    p.read_until_quiet(quiet=0.6, limit=10)
    idle = idle_rate(p.pid, 0.5)
    menu = per_key(p.pid, p.send, [DOWN, UP] * (n // 2), idle)
    for k in [ENTER, ENTER, ENTER, "1", "2", ENTER]:
        p.send(k)
    poem = per_key(p.pid, p.send, [DOWN] * n, idle)
    for k in [ESC, ESC, ESC, ESC, ENTER, DOWN, DOWN, DOWN, ENTER, "n", "g", ENTER, ENTER]:
        p.send(k)
    p.read_until_quiet(quiet=0.5)
    peak, now = status(p.pid, "VmHWM"), status(p.pid, "VmRSS")
    idle_pct = idle_rate(p.pid, 10.0) / 1e9 * 100
    woken = wakeups_per_minute(p.pid)
    p.close()
    # The exit question: its answer blinks.
    p = Pty([f"{build}/divan", "--terminal", "--data", data], env)
    p.read_until_quiet(quiet=0.6, limit=10)
    p.send(ESC)
    p.read_until_quiet(quiet=0.5)
    woken_blinking = wakeups_per_minute(p.pid)
    p.close()
    return menu, poem, peak, now, idle_pct, (woken, woken_blinking)


def window(build, data, display, n):
    env = dict(os.environ, DISPLAY=display)
    proc = subprocess.Popen([f"{build}/divan", "--window", "--data", data], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wid = None
    for _ in range(50):
        time.sleep(0.1)
        r = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], env=env,
                           capture_output=True, text=True)
        if r.stdout.split():
            wid = r.stdout.split()[-1]
            break
    if not wid:
        proc.kill()
        raise SystemExit("measure.py: the window did not appear")
    time.sleep(1.0)

    def send(key):
        subprocess.run(["xdotool", "key", "--window", wid, key], env=env)
        time.sleep(0.12)
        return b""

    # xdotool's own process is not ours; the wait after each key is idle.
    idle = idle_rate(proc.pid, 2.0)
    _, menu = per_key(proc.pid, send, ["Down", "Up"] * (n // 2), idle)
    for k in ["Return", "Return", "Return", "1", "2", "Return"]:
        send(k)
    _, poem = per_key(proc.pid, send, ["Down"] * n, idle)
    time.sleep(0.5)
    rss = status(proc.pid, "VmRSS")
    idle_pct = idle_rate(proc.pid, 10.0) / 1e9 * 100
    proc.terminate()
    proc.wait()
    return menu, poem, rss, idle_pct


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    a = argparse.ArgumentParser()
    a.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    a.add_argument("--display")
    a.add_argument("--keys", type=int, default=20)
    args = a.parse_args()
    build = os.path.abspath(args.build)
    data = os.path.join(build, "collection")

    print("terminal (80 x 25 pseudo-terminal)")
    print(f"  {'colours':<22} {'menu move':>20} {'poem change':>20} {'peak RSS':>9} {'RSS':>8} {'idle CPU':>9}"
          f" {'wake-ups/idle min':>18}")
    for name, env in [("TERM=xterm", {"TERM": "xterm"}),
                      ("TERM=xterm-256color", {"TERM": "xterm-256color"}),
                      ("COLORTERM=truecolor", {"TERM": "xterm-256color", "COLORTERM": "truecolor"})]:
        (mb, mc), (pb, pc), peak, now, idle, (woken, blinking) = terminal(build, data, env, args.keys)
        print(f"  {name:<22} {mb:7.0f} B {mc:7.1f} us {pb:7.0f} B {pc:7.1f} us "
              f"{peak / 1024:6.1f} MB {now / 1024:5.1f} MB {idle:7.3f} % "
              f"{woken:5.0f} ({blinking:.0f} blinking)")
    if args.display:
        menu, poem, rss, idle = window(build, data, args.display, args.keys)
        print(f"window on {args.display}")
        print(f"  CPU per key: menu move {menu:.1f} us, poem change {poem:.1f} us; "
              f"RSS {rss / 1024:.1f} MB; idle CPU {idle:.3f} %")


if __name__ == "__main__":
    main()
