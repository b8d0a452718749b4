#!/usr/bin/env python3
# Draws the sweep's safe windows per level: for each input mode the narrowest window of the
# level's stages (solid) and the median window of their segments with obstacles (dashed),
# against the 150 ms a quick human needs. Stages the bot could not win are marked in red along the bottom.
import json, statistics, sys

lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
stages = [l for l in lines if not l.get("summary")]
modes = {"swipe": "#2a7ab8", "hold": "#d9822b"}
levels = sorted({s["level"] for s in stages})
W, H, L, R, T, B = 1000, 420, 60, 20, 40, 50
top_ms = 1200

def x(level):
    span = max(levels[-1] - levels[0], 1)
    return L + (level - levels[0]) * (W - L - R) / span

def y(ms):
    return T + (H - T - B) * (1 - min(ms, top_ms) / top_ms)

out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="12">',
       f'<rect width="{W}" height="{H}" fill="white"/>',
       f'<text x="{L}" y="22" font-size="15">Safe window per level (narrowest solid, median dashed)</text>']
for ms in range(0, top_ms + 1, 200):
    out.append(f'<line x1="{L}" x2="{W-R}" y1="{y(ms)}" y2="{y(ms)}" stroke="#ddd"/>')
    out.append(f'<text x="{L-6}" y="{y(ms)+4}" text-anchor="end">{ms}</text>')
out.append(f'<line x1="{L}" x2="{W-R}" y1="{y(150)}" y2="{y(150)}" stroke="#c33" stroke-dasharray="2,3"/>')
out.append(f'<text x="{W-R}" y="{y(150)-4}" text-anchor="end" fill="#c33">150 ms</text>')
for level in range(levels[0], levels[-1] + 1, max(1, (levels[-1] - levels[0]) // 10 or 1)):
    out.append(f'<text x="{x(level)}" y="{H-B+18}" text-anchor="middle">{level}</text>')
out.append(f'<text x="{(W+L)/2}" y="{H-12}" text-anchor="middle">level</text>')
for i, (mode, colour) in enumerate(modes.items()):
    narrow, median = [], []
    for level in levels:
        widths = [s["narrowestMs"] for s in stages if s["level"] == level and s["mode"] == mode and s["narrowestMs"] >= 0]
        # Segments without an obstacle can be run at any time; they say nothing of fairness.
        segs = [g["widthMs"] for s in stages if s["level"] == level and s["mode"] == mode
                for g in s["segments"] if g.get("obstacles", [None])]
        if widths:
            narrow.append(f'{x(level):.1f},{y(min(widths)):.1f}')
        if segs:
            median.append(f'{x(level):.1f},{y(statistics.median(segs)):.1f}')
    out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="1.6" points="{" ".join(narrow)}"/>')
    out.append(f'<polyline fill="none" stroke="{colour}" stroke-dasharray="5,4" points="{" ".join(median)}"/>')
    out.append(f'<text x="{W-R-150+i*80}" y="22" fill="{colour}">{mode}</text>')
    for s in stages:
        if s["mode"] == mode and s["result"] != "won":
            out.append(f'<circle cx="{x(s["level"]):.1f}" cy="{H-B-4-i*6}" r="2.5" fill="#c33"/>')
out.append('</svg>')
open(sys.argv[2], "w").write("\n".join(out) + "\n")
