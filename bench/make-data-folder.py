#!/usr/bin/env python3
"""Writes the data folder of someone who has used Zetto for ten years, for the start-up harness
and the benchmarks. Everything is made from a fixed seed, so two runs give the same bytes.

usage: make-data-folder.py FOLDER [--base zetto]

FOLDER receives (beside where the program will be copied):
  BASE.zte, BASE1.zte ... BASE29.zte   30 memos of about 100 KB, mixed Japanese and ASCII lines,
                                       code page 932, CR LF
  Schedule.dat    1,000 records over 2020-2029: 40 % daily, 20 % weekly, 10 % every other week,
                  10 % monthly, the rest month-end (three kinds), yearly and every three days;
                  most repeat for ten years; some all-day
  Holiday.dat     20 user holidays
  Diary/          about 2,000 day files over 2016-2026
  BASE.zdt        a run-time log with one section a working day over ten years
  BalloonHint.dat 20 balloon hints
"""
import argparse
import datetime
import os
import random

CRLF = "\r\n"

JAPANESE = [
    "今日の打ち合わせで決まったこと", "来週までに見積もりを送る", "部品の在庫を確認すること",
    "会議室の予約は午後三時から", "請求書の控えを経理へ回す", "新しい版の動作を確かめた",
    "お客様からの問い合わせに返信", "メモ：パスワードは別の場所に保管", "電話番号を控えておく",
    "①手順を見直す ②結果を記録する", "ｶﾀｶﾅの半角も混ざる行", "〒100-0001 東京都千代田区",
]
ASCII = [
    "TODO: check the build log", "git log --oneline | head", "meeting notes 10:30-11:00",
    "SELECT * FROM orders WHERE id = 42;", "https://example.com/docs/page?id=7",
    "price: 1,280 yen (tax incl.)", "- item one", "- item two", "ssh user@host -p 2222",
]


def write(path, text, encoding="cp932"):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode(encoding))


def memo_text(rng, size):
    lines, total = [], 0
    while total < size:
        src = JAPANESE if rng.random() < 0.6 else ASCII
        line = rng.choice(src)
        if rng.random() < 0.3:
            line += " " + rng.choice(ASCII)
        if rng.random() < 0.1:
            line = ""
        lines.append(line)
        total += len(line.encode("cp932")) + 2
    return CRLF.join(lines) + CRLF


def schedule_lines(rng):
    # (share of the records, kind as written for a timed record)
    plan = [(400, 0), (200, 1), (100, 6), (100, 2), (50, 3), (40, 4), (30, 5), (40, 7), (40, 30)]
    lines = []
    n = 0
    for count, kind in plan:
        for _ in range(count):
            start = datetime.date(2020, 1, 1) + datetime.timedelta(days=rng.randrange(366))
            # most repeat up to the end of 2029; one in ten ends within a year or two
            if rng.random() < 0.9:
                last = datetime.date(2029, 12, 31)
            else:
                last = start + datetime.timedelta(days=rng.randrange(60, 700))
            all_day = rng.random() < 0.15
            hh, nn = (0, 0) if all_day else (rng.randrange(7, 20), rng.choice([0, 15, 30, 45]))
            alarm = rng.choice([0, 5, 10, 15, 30, 60])
            value = ~kind if all_day else kind
            name = rng.choice(JAPANESE).replace(",", "、") + " #%d" % n
            url = "https://example.com/m?id=%d" % n if rng.random() < 0.2 else ""
            lines.append("%s%.2d%.2d,%.2d,%d,1,%d,%s,%s,%s" % (
                start.strftime("%Y%m%d"), hh, nn, alarm, 1 if url else 0, value,
                last.strftime("%Y%m%d"), name, url))
            n += 1
    lines.sort(key=str.lower)
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--base", default="zetto")
    a = ap.parse_args()
    rng = random.Random(20261215)
    root = a.folder
    os.makedirs(root, exist_ok=True)

    for i in range(30):
        name = "%s.zte" % a.base if i == 0 else "%s%d.zte" % (a.base, i)
        write(os.path.join(root, name), memo_text(rng, 100 * 1024))

    write(os.path.join(root, "Schedule.dat"), CRLF.join(schedule_lines(rng)) + CRLF)

    holidays = ["%.2d%.2d,%.4d,%.4d,%s" % (rng.randrange(1, 13), rng.randrange(1, 29), 2000, 2040,
                                           "私の休日%d" % i) for i in range(20)]
    write(os.path.join(root, "Holiday.dat"), CRLF.join(holidays) + CRLF)

    day = datetime.date(2016, 1, 1)
    end = datetime.date(2026, 12, 31)
    while day <= end:
        if rng.random() < 0.5:
            folder = os.path.join(root, "Diary", day.strftime("%Y%m"))
            write(os.path.join(folder, day.strftime("%Y%m%d") + ".txt"),
                  CRLF.join(rng.choice(JAPANESE) for _ in range(rng.randrange(1, 8))) + CRLF)
        day += datetime.timedelta(days=1)

    sections = []
    day = datetime.date(2016, 1, 4)
    while day <= datetime.date(2026, 12, 11):
        if day.weekday() < 5:
            number = day.toordinal()  # 1 January of year 1 is day 1
            s = rng.randrange(8 * 3600, 10 * 3600) * 1000
            e = rng.randrange(17 * 3600, 21 * 3600) * 1000
            sections.append("[%d]%sS=%d%sE=%d" % (number, CRLF, s, CRLF, e))
        day += datetime.timedelta(days=1)
    write(os.path.join(root, "%s.zdt" % a.base), CRLF.join(sections) + CRLF)

    hints = ["1,%.2d%.2d,%s" % (rng.randrange(8, 20), rng.randrange(60), rng.choice(JAPANESE))
             for _ in range(20)]
    write(os.path.join(root, "BalloonHint.dat"), CRLF.join(hints) + CRLF)


if __name__ == "__main__":
    main()
