#!/usr/bin/env python3
"""Writes the lit shader's detail textures, textures/detail_a.png and textures/detail_b.png.

Each channel is one material's tileable grey detail around mid grey: A holds floor (red), wood
(green) and metal (blue); B holds plaster (red), fabric (green) and painted metal (blue).
Deterministic: the same files come out on every run. Only the standard library is used.
"""
import math
import os
import random
import struct
import sys
import zlib

N = 256


def lattice(period, seed):
    rnd = random.Random(seed)
    return [[rnd.random() for _ in range(period)] for _ in range(period)]


def value_noise(grid, period, x, y):
    """Smooth value noise that tiles every `period` lattice cells."""
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0 %= period
    y0 %= period
    x1, y1 = (x0 + 1) % period, (y0 + 1) % period
    a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * sx
    b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * sx
    return a + (b - a) * sy


def fbm(seed, base, octaves, u, v, stretch=(1.0, 1.0)):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        period = base << o
        key = (seed, o, period)
        if key not in GRIDS:
            GRIDS[key] = lattice(period, seed * 31 + o)
        grid = GRIDS[key]
        total += amp * value_noise(grid, period, u * period * stretch[0], v * period * stretch[1])
        norm += amp
        amp *= 0.5
    return total / norm


GRIDS = {}


def clamp(v):
    return max(0, min(255, int(round(v * 255))))


def floor_concrete(u, v):
    n = fbm(1, 8, 5, u, v)
    speck = fbm(2, 64, 1, u, v)
    return 0.5 + (n - 0.5) * 0.6 - (0.15 if speck > 0.82 else 0.0)


def wood_grain(u, v):
    warp = fbm(3, 4, 3, u, v)
    rings = math.sin((v * 24 + warp * 3.0) * 2 * math.pi)
    fine = fbm(4, 64, 2, u, v, (0.25, 1.0))
    return 0.5 + rings * 0.12 + (fine - 0.5) * 0.2


def brushed_metal(u, v):
    streak = fbm(5, 128, 2, u, v, (0.03125, 1.0))
    return 0.5 + (streak - 0.5) * 0.5


def plaster(u, v):
    return 0.5 + (fbm(6, 16, 4, u, v) - 0.5) * 0.6


def fabric(u, v):
    weave = math.sin(u * 64 * math.pi) * math.sin(v * 64 * math.pi)
    return 0.5 + weave * 0.25 + (fbm(7, 32, 2, u, v) - 0.5) * 0.3


def orange_peel(u, v):
    return 0.5 + (fbm(8, 32, 3, u, v) - 0.5) * 0.6


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def texture(path, fr, fg, fb):
    rows = []
    for y in range(N):
        row = []
        v = y / N
        for x in range(N):
            u = x / N
            row += [clamp(fr(u, v)), clamp(fg(u, v)), clamp(fb(u, v))]
        rows.append(row)
    png(path, rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "textures")
    os.makedirs(out, exist_ok=True)
    texture(os.path.join(out, "detail_a.png"), floor_concrete, wood_grain, brushed_metal)
    texture(os.path.join(out, "detail_b.png"), plaster, fabric, orange_peel)


if __name__ == "__main__":
    main()
