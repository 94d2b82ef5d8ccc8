#!/usr/bin/env python3
"""Two commands timed in turn, A B A B ..., and the ratio A/B of each pair. Used by run.sh.

    interleave.py PAIRS NAME_A HOW_A CMD_A NAME_B HOW_B CMD_B

CMD is one string of shell words (split with shlex, run without a shell). HOW says how a run
is timed:
    spawn  here: the command started with standard input and output on /dev/null, the wall
           time from the spawn to its end, user and system time from wait4
    drain  the command is a pty_drain line: its own figures ("seconds S user U sys Y ...")

One warm-up pair first, not counted. Every run must end with status 0. Prints the median
seconds and CPU time of each command, the median ratio A/B of the wall times with the lowest
and highest pair, the median ratio of the CPU times and the pairs' ratios in order. Run it under
taskset to pin it and the commands to one core.
"""

import os
import shlex
import statistics
import subprocess
import sys
import time


def spawn_run(words):
    devnull_in = (os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0)
    devnull_out = (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)
    t0 = time.perf_counter()
    pid = os.posix_spawnp(words[0], words, os.environ, file_actions=[devnull_in, devnull_out])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - t0
    return wall, usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status), None


def drain_run(words):
    done = subprocess.run(words, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    fields = done.stdout.split()
    figures = dict(zip(fields[0::2], fields[1::2]))
    if done.returncode != 0 or "seconds" not in figures:
        return 0.0, 0.0, done.returncode or 1, None
    return (float(figures["seconds"]), float(figures["user"]) + float(figures["sys"]),
            int(figures["status"]), int(figures["bytes"]))


HOW = {"spawn": spawn_run, "drain": drain_run}


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    pairs = int(sys.argv[1])
    cmds = []
    for name, how, cmd in (sys.argv[2:5], sys.argv[5:8]):
        cmds.append((name, HOW[how], shlex.split(cmd)))

    times = {name: [] for name, _, _ in cmds}
    cpus = {name: [] for name, _, _ in cmds}
    drained = {name: [] for name, _, _ in cmds}
    for i in range(pairs + 1):
        for name, run, words in cmds:
            wall, cpu, status, nbytes = run(words)
            if status != 0:
                sys.exit(f"interleave.py: {name} ended with status {status}: {shlex.join(words)}")
            if i == 0:
                continue  # the warm-up pair
            times[name].append(wall)
            cpus[name].append(cpu)
            if nbytes:
                drained[name].append(nbytes)

    (a, _, _), (b, _, _) = cmds
    ratios = [x / y for x, y in zip(times[a], times[b])]
    cpu_ratios = [x / y for x, y in zip(cpus[a], cpus[b]) if y > 0]
    width = max(len(a), len(b), len(a) + len(b) + 1)
    for name in (a, b):
        print(f"  {name:<{width}}  median {statistics.median(times[name]):7.3f} s"
              f"   user+sys {statistics.median(cpus[name]):7.3f} s")
    print(f"  {a + '/' + b:<{width}}  median {statistics.median(ratios):7.2f}"
          f"     range {min(ratios):.2f}..{max(ratios):.2f}"
          + (f"   user+sys median {statistics.median(cpu_ratios):.2f}" if cpu_ratios else ""))
    print(f"  {'pairs':<{width}}  " + " ".join(f"{r:.2f}" for r in ratios))
    for name in (a, b):
        if drained[name]:
            print(f"  {name + ' bytes':<{width}}  {int(statistics.median(drained[name]))} a run,"
                  " read from the terminal")


if __name__ == "__main__":
    main()
