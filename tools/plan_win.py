#!/usr/bin/env python3
"""Plays a flight to 2000 points by reading the game's own trace, and prints the script of that win.

    tools/plan_win.py build/default/app/zefpilot > tests/web/scripts/win.zs

A run is fixed by its start time and its keys, so each decision runs the headless program again from
the start on the script so far and reads from the trace where the asteroid stands at every pass of the
flight loop. The asteroid's path after a spawn follows from the pass count alone (a move or a shot draws
no random number), so the keys for the next hit are chosen on a run without them: as many steps of 8
pixels as put the fighter's centre column within the asteroid's radius, then the space bar at a pass
where the bolts' head, two rows a frame up from the nose, meets the asteroid's centre row. Each choice
is kept only once a run shows the hit; run this again when the flight's timing changes.
"""

import json
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

kHitsToWin = 40  # 50 points each
kStep = 8  # a move of the fighter to either side
kBuffer = 14  # the keyboard holds 15 keys: the moves and the space bar
kAsteroidColour = 14
kFighterColour = 27
kFirstRingColour = 38  # the first ring of a laser explosion
kRingTone = 0.2  # the length of every tone of the crash
kWatched = ("DrawCircle", "PlayTone", "ReadKeyNoWait", "SeedRandomFromClock")

kHead = """# A won flight: forty hits of 50 points, the message of Lord Morax Telun and "Y O U   W O N!",
# then the credits to the end of the program. Made by tools/plan_win.py, which reads where each
# asteroid stands from the trace; the start time fixes every spawn.
start 12:00:00.00
idle
text 1
key Enter
idle
text Maverick
key Enter
idle
text Red Five
key Enter
"""
kTail = "idle\nkey Enter\n"


@dataclass
class Pass:
    """One read of the keyboard in the flight loop, with what the screen held just before it."""

    t: float
    key: bool
    asteroid: tuple
    fighter: tuple


@dataclass
class Run:
    status: int
    passes: list
    hits: int
    crashed: bool
    end: float


def Play(binary, script, maxTime):
    with tempfile.TemporaryDirectory() as work:
        path = Path(work) / "plan.zs"
        path.write_text(script)
        out = Path(work) / "out"
        status = subprocess.run(
            [binary, "--script", str(path), "--out", str(out), "--max-time", f"{maxTime:.3f}"], capture_output=True
        ).returncode
        lines = (out / "trace.jsonl").read_text().splitlines()
    run = Run(status, [], 0, False, json.loads(lines[-1])["t"])
    flying = False
    asteroid = fighter = None
    for line in lines:
        if not any(name in line for name in kWatched):
            continue
        op = json.loads(line)
        name, args = op["op"], op["args"]
        if name == "SeedRandomFromClock":
            flying = True
        elif name == "DrawCircle" and args[3] == kAsteroidColour:
            asteroid = tuple(args[:3])
        elif name == "DrawCircle" and args[3] == kFighterColour and args[2] == 5:
            fighter = tuple(args[:2])
        elif name == "DrawCircle" and args[3] == kFirstRingColour:
            run.hits += 1
        elif name == "PlayTone" and args[1] == kRingTone:
            run.crashed = True
        elif name == "ReadKeyNoWait" and flying:
            run.passes.append(Pass(op["t"], bool(op["ret"]), asteroid, fighter))
    return run


def Keys(moves, space):
    """The lines that type `moves` steps (to the right when positive) and the space bar, and their count."""
    lines = ""
    if moves:
        lines += f"key {'Right' if moves > 0 else 'Left'}" + (f" x{abs(moves)}" if abs(moves) > 1 else "") + "\n"
    if space:
        lines += "key Space\n"
    return lines, abs(moves) + space


def Choices(run):
    """The keys towards the next hit, soonest first, with their count and the time of the pass they lead
    to: typed at once after the last ones, or at a time just before the pass that reads the first."""
    passes = run.passes
    last = max((i for i, p in enumerate(passes) if p.key), default=-1)

    def At(first):
        return f"at {(passes[first - 1].t + passes[first].t) / 2:.4f}\n"

    fx, fy = passes[last + 1].fighter
    for k in range(last + 1, len(passes)):
        ax, ay, radius = passes[k].asteroid
        if ay > fy - 20:
            return
        moves = round((ax - fx) / kStep)
        if (fy - 5 - ay) % 2 or abs(ax - fx - moves * kStep) > radius:
            continue
        if abs(moves) >= kBuffer:
            # Too far for one typing beside the space bar: part of the way now, the rest from there.
            lines, count = Keys(kBuffer if moves > 0 else -kBuffer, False)
            yield lines, count, passes[k].t
            for first in (last + 2, last + 3):
                yield At(first) + lines, count, passes[k].t
            return
        lines, count = Keys(moves, True)
        first = k - abs(moves)
        if first == last + 1:
            yield lines, count, passes[k].t
        if first > max(last, 0):
            yield At(first) + lines, count, passes[k].t


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/default/app/zefpilot"
    script = kHead
    run = Play(binary, script, 20)
    while run.hits < kHitsToWin:
        for keys, count, end in Choices(run):
            tried = Play(binary, script + keys, end + 3)
            # Every key read, none lost to a full buffer; a crash ends the flight, so a hit also means
            # none came before it.
            read = sum(p.key for p in tried.passes) - sum(p.key for p in run.passes)
            if read == count and tried.hits == run.hits + ("Space" in keys):
                script, run = script + keys, tried
                break
        else:
            sys.exit(f"no way found to hit asteroid {run.hits + 1}")
    script += kTail
    won = Play(binary, script, 600)
    if won.status != 0 or won.crashed or won.hits != kHitsToWin:
        sys.exit(f"the whole script ends with status {won.status} after {won.hits} hits")
    sys.stdout.write(script)
    print(f"{script.count(chr(10))} lines, machine time {won.end:.2f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
