#!/usr/bin/env python3
"""Writes the built-in sounds under Audio/: short tones made from a formula,
so the files can be made again byte for byte. Run from any folder."""
import math
import os
import struct

RATE = 8000
HERE = os.path.dirname(os.path.abspath(__file__))


def tone(parts, seconds, decay):
    """parts: list of (start_hz, end_hz, amplitude); a linear sweep each."""
    n = int(RATE * seconds)
    out = []
    phases = [0.0] * len(parts)
    for i in range(n):
        t = i / n
        env = math.exp(-decay * t) if decay else 1.0
        # A few milliseconds of fade at both ends keep the clip free of clicks.
        edge = min(1.0, i / 40.0, (n - 1 - i) / 40.0) if decay else 1.0
        v = 0.0
        for k, (f0, f1, amp) in enumerate(parts):
            f = f0 + (f1 - f0) * t
            phases[k] += 2 * math.pi * f / RATE
            v += amp * math.sin(phases[k])
        out.append(int(round(max(-1.0, min(1.0, v * env * edge)) * 32767)))
    return out


def write(name, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(os.path.join(HERE, "Audio", name + ".wav"), "wb") as f:
        f.write(header + data)


os.makedirs(os.path.join(HERE, "Audio"), exist_ok=True)
write("se_01", tone([(1046.5, 1046.5, 0.5)], 0.12, 5.0))            # confirm
write("se_02", tone([(659.3, 523.3, 0.5)], 0.12, 5.0))              # close, cancel
write("se_03", tone([(784.0, 784.0, 0.35), (1046.5, 1046.5, 0.25)], 0.15, 4.0))
write("shine", tone([(1200.0, 2400.0, 0.4)], 0.25, 3.0))
# Whole cycles of even frequencies in half a second, so the loop has no seam.
write("bgm14", tone([(262.0, 262.0, 0.12), (330.0, 330.0, 0.1), (392.0, 392.0, 0.08)], 0.5, 0.0))
