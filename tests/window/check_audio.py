#!/usr/bin/env python3
"""Checks what SDL's disk audio driver wrote (signed 16-bit stereo at 44.1 kHz): that
the game made itself heard most of the time. Prints the figures."""
import array
import math
import sys

path = sys.argv[1]
data = array.array("h")
with open(path, "rb") as f:
    data.frombytes(f.read())
if sys.byteorder == "big":
    data.byteswap()
frames = len(data) // 2
if frames == 0:
    sys.exit(f"{path}: nothing was mixed")
window = 4410  # 0.1 s
heard = quiet = 0
peak = 0
total = 0.0
for start in range(0, frames - window + 1, window):
    block = data[2 * start:2 * (start + window)]
    energy = sum(s * s for s in block) / len(block)
    total += energy
    peak = max(peak, max(abs(s) for s in block))
    if math.sqrt(energy) > 100:
        heard += 1
    else:
        quiet += 1
blocks = heard + quiet
rms_db = 10 * math.log10(max(total / max(1, blocks), 1e-9) / 32768 ** 2)
print(f"{frames / 44100:.1f} s mixed, {heard / max(1, blocks):.0%} of it heard, RMS {rms_db:.1f} dBFS, "
      f"peak {20 * math.log10(max(peak, 1) / 32768):.1f} dBFS")
if heard < 0.5 * blocks:
    sys.exit("the game was silent most of the time")
