# Image helpers for the tests that look at the screen: a screenshot as raw RGB, searched with plain
# Python. Usage: img.py COMMAND PNG x0 y0 x1 y1 [more]
import subprocess, sys

def load(png):
    w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", png]).split())
    return w, h, subprocess.check_output(["convert", png, "-depth", "8", "rgb:-"])

def pixels(img, pred, x0, y0, x1, y1):
    w, h, raw = img
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            i = (y * w + x) * 3
            if pred(raw[i], raw[i + 1], raw[i + 2]):
                yield x, y

def count(img, pred, *rect):
    return sum(1 for _ in pixels(img, pred, *rect))

dark = lambda r, g, b: r + g + b < 200
yellow = lambda r, g, b: r > 200 and g > 200 and b < 200
red = lambda r, g, b: r > 180 and g < 90 and b < 90
saturated = lambda r, g, b: max(r, g, b) - min(r, g, b) > 60

cmd = sys.argv[1]
img = load(sys.argv[2])
rect = tuple(map(int, sys.argv[3:7]))
if cmd == "current":  # the selected (yellow) day: the x of its centre, its top + 7, its height
    p = list(pixels(img, yellow, *rect))
    if not p:
        sys.exit(1)
    xs, ys = [x for x, _ in p], [y for _, y in p]
    print((min(xs) + max(xs)) // 2, min(ys) + 7, max(ys) - min(ys) + 1)
elif cmd == "dark":  # dark (text) pixels in a rectangle
    print(count(img, dark, *rect))
elif cmd == "red":  # pixels of the holiday colour (red, antialiased) in a rectangle
    print(count(img, red, *rect))
elif cmd == "colour":  # pixels of one colour in a rectangle
    r, g, b = map(int, sys.argv[7:10])
    print(count(img, lambda R, G, B: (R, G, B) == (r, g, b), *rect))
elif cmd == "saturated":  # coloured pixels (a selected row, an icon) in a rectangle
    print(count(img, saturated, *rect))
elif cmd == "icons":  # the x of the centre of each coloured icon in a strip, left to right
    x0, y0, x1, y1 = rect
    cols = [x for x in range(x0, x1) if count(img, saturated, x, y0, x + 1, y1) > 0]
    groups = []
    for x in cols:
        if groups and x - groups[-1][-1] <= 3:
            groups[-1].append(x)
        else:
            groups.append([x])
    print(" ".join(str((g[0] + g[-1]) // 2) for g in groups))
elif cmd == "currentbox":  # the selected (yellow) day as "x0 y0 x1 y1"
    p = list(pixels(img, yellow, *rect))
    if not p:
        sys.exit(1)
    xs, ys = [x for x, _ in p], [y for _, y in p]
    print(min(xs), min(ys), max(xs), max(ys))
elif cmd == "selectedrow":  # a point in the first selected (blue) row of a list
    x0, y0, x1, y1 = rect
    for y in range(y0, y1):
        if count(img, lambda r, g, b: b > 150 and r < 120, x0, y, x1, y + 1) > (x1 - x0) // 2:
            print((x0 + x1) // 2, y + 8)
            break
    else:
        sys.exit(1)
