#!/usr/bin/env python3
"""Every level played by the expert bot, each run a fresh hotel-sim process.

  bench/level_speed.py build-rel/hotel-sim [--runs 5] [--hotels 1,2,3]
      the median wall time of a whole process per level, and its speed against real time:
      realtime_x (the virtual clock of the whole run, screens included: frames / 60) and
      game_x (the level's own clock);
  bench/level_speed.py build-rel/hotel-sim --against OTHER/hotel-sim
      the same for two builds side by side, their runs taken in turn;
  bench/level_speed.py build-rel/hotel-sim --results [--seeds 1,2,3]
      only the result lines, for comparing two builds with diff.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def levels(assets, hotels):
    for hotel in hotels:
        ids = sorted(int(f[len(f"level_{hotel}_"):-5]) for f in os.listdir(os.path.join(assets, "LevelsData"))
                     if f.startswith(f"level_{hotel}_") and f.endswith(".json"))
        for level in ids:
            yield f"{hotel}_{level}"


def play(sim, level, seed):
    start = time.perf_counter()
    out = subprocess.run([sim, "--level", level, "--bot", "expert", "--seed", str(seed)], check=True,
                         capture_output=True, text=True).stdout
    return time.perf_counter() - start, out.strip()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("sim")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--hotels", default="1,2,3")
    p.add_argument("--seeds", default="1")
    p.add_argument("--results", action="store_true")
    p.add_argument("--against")
    p.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    a = p.parse_args()
    hotels = [int(h) for h in a.hotels.split(",")]
    if a.results:
        for level in levels(a.assets, hotels):
            for seed in a.seeds.split(","):
                print(play(a.sim, level, int(seed))[1])
        return
    sims = [a.sim] + ([a.against] if a.against else [])
    head = "".join(f" {'wall ms':>8} {'realtime_x':>10} {'game_x':>8}" for _ in sims)
    print(f"{'level':>6}{head}")
    worst = [None] * len(sims)
    for level in levels(a.assets, hotels):
        walls = [[] for _ in sims]
        out = [None] * len(sims)
        for _ in range(a.runs):
            for k, sim in enumerate(sims):
                wall, out[k] = play(sim, level, 1)
                walls[k].append(wall)
        line = f"{level:>6}"
        for k in range(len(sims)):
            r = json.loads(out[k])
            wall = statistics.median(walls[k])
            rt = r["frames"] / 60.0 / wall
            line += f" {wall * 1e3:8.1f} {rt:10.0f} {r['gameTime'] / wall:8.0f}"
            worst[k] = min(worst[k] or rt, rt)
        print(line, flush=True)
    print("slowest realtime_x: " + ", ".join(f"{w:.0f}" for w in worst))


if __name__ == "__main__":
    sys.exit(main())
