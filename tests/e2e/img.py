# Screenshot helpers for the end-to-end tests: the screen as raw RGB, searched with plain Python.
# Usage: img.py COMMAND shot.png ARGS...
#   current x0 y0 x1 y1        centre of the selected (yellow) day of a calendar in the rectangle
#   dark|red|saturated x0 y0 x1 y1   how many pixels of that kind the rectangle holds
#   colour x0 y0 x1 y1 r g b   how many pixels of exactly that colour the rectangle holds
#   icons x0 y0 x1 y1          centres of the coloured icons in a strip, left to right
import subprocess, sys


def load(png):
    w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", png]).split())
    return w, h, subprocess.check_output(["convert", png, "-depth", "8", "rgb:-"])


def count(img, pred, x0, y0, x1, y1):
    w, h, raw = img
    n = 0
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            i = (y * w + x) * 3
            if pred(raw[i], raw[i + 1], raw[i + 2]):
                n += 1
    return n


def bbox(img, pred, x0, y0, x1, y1):
    w, h, raw = img
    xs, ys = [], []
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            i = (y * w + x) * 3
            if pred(raw[i], raw[i + 1], raw[i + 2]):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


KINDS = {
    "dark": lambda r, g, b: r + g + b < 200,
    "red": lambda r, g, b: r > 180 and g < 80 and b < 80,
    "saturated": lambda r, g, b: max(r, g, b) - min(r, g, b) > 60,
}
yellow = lambda r, g, b: r > 200 and g > 200 and b < 200

cmd = sys.argv[1]
img = load(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
if cmd == "current":
    b = bbox(img, yellow, x0, y0, x1, y1)
    if not b:
        sys.exit(1)
    print((b[0] + b[2]) // 2, b[1] + 7)
elif cmd == "colour":
    r, g, b = map(int, sys.argv[7:10])
    print(count(img, lambda R, G, B: (R, G, B) == (r, g, b), x0, y0, x1, y1))
elif cmd == "icons":
    cols = [x for x in range(x0, x1) if count(img, KINDS["saturated"], x, y0, x + 1, y1) > 0]
    groups = []
    for x in cols:
        if groups and x - groups[-1][-1] <= 3:
            groups[-1].append(x)
        else:
            groups.append([x])
    print(" ".join(str((g[0] + g[-1]) // 2) for g in groups))
else:
    print(count(img, KINDS[cmd], x0, y0, x1, y1))
