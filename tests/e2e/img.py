# Screenshot helpers of the end-to-end tests: the screen as raw RGB, searched with plain Python.
# Usage: img.py COMMAND shot.png ARGS...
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

dark = lambda r, g, b: r + g + b < 200
yellow = lambda r, g, b: r > 200 and g > 200 and b < 200

cmd = sys.argv[1]
img = load(sys.argv[2])
if cmd == "current":  # centre of the selected (yellow) day in the calendar column x0..x1
    x0, y0, x1, y1 = map(int, sys.argv[3:7])
    b = bbox(img, yellow, x0, y0, x1, y1)
    if not b:
        sys.exit(1)
    print((b[0] + b[2]) // 2, b[1] + 7)
elif cmd == "dark":  # dark (text) pixels in a rectangle
    x0, y0, x1, y1 = map(int, sys.argv[3:7])
    print(count(img, dark, x0, y0, x1, y1))
elif cmd == "colour":  # pixels of one colour in a rectangle
    x0, y0, x1, y1, r, g, b = map(int, sys.argv[3:10])
    print(count(img, lambda R, G, B: (R, G, B) == (r, g, b), x0, y0, x1, y1))
elif cmd == "currentbox":  # the selected (yellow) day as "x0 y0 x1 y1"
    x0, y0, x1, y1 = map(int, sys.argv[3:7])
    b = bbox(img, yellow, x0, y0, x1, y1)
    if not b:
        sys.exit(1)
    print(*b)
elif cmd == "selectedrow":  # a point in the first selected (blue) row of a list in a rectangle
    x0, y0, x1, y1 = map(int, sys.argv[3:7])
    w, h, raw = img
    for y in range(max(0, y0), min(h, y1)):
        if count(img, lambda r, g, b: b > 150 and r < 120, x0, y, x1, y + 1) > (x1 - x0) // 2:
            print((x0 + x1) // 2, y + 8)
            break
    else:
        sys.exit(1)
