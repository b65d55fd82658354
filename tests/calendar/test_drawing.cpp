// What the calendar draws where: a recording canvas under the painter, over May 2024 with a holiday
// file, schedules and diaries, today fixed on 2024-05-15.
#include <QtTest>

#include "calendar/CalendarColors.h"
#include "calendar/CalendarNames.h"
#include "calendar/CalendarPainter.h"
#include "calendar/Diary.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/Schedules.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"

#include <memory>

using namespace zt;

namespace {

struct Op {
    enum Kind { Rect, RoundRect, Ellipse, Fill, Line, Text, TextRect, Blit } kind;
    int a = 0, b = 0, c = 0, d = 0;  // l, t, r, b / x1, y1, x2, y2 / x, y
    CellRect clip;                   // TextRect
    qint32 pen = 0, brush = 0, fontColor = 0;
    CalendarFont font = CalendarFont::Day;
    QString text;
    CalendarPicture picture;
};

// System colours show as 0x0A0B00 + index here, so a test can tell them from RGB values.
constexpr qint32 systemRgb(int index) { return 0x0A0B00 + index; }

class RecordingCanvas : public ICalendarCanvas {
public:
    std::vector<Op> ops;

    void setPenColor(qint32 c) override { mPen = c; }
    void setBrushColor(qint32 c) override { mBrush = c; }
    void setFont(CalendarFont f) override { mFont = f; }
    void setFontColor(qint32 c) override { mFontColor = c; }
    void rectangle(int l, int t, int r, int b) override { add(Op::Rect, l, t, r, b); }
    void roundRect(int l, int t, int r, int b, int, int) override { add(Op::RoundRect, l, t, r, b); }
    void ellipse(int l, int t, int r, int b) override { add(Op::Ellipse, l, t, r, b); }
    void fillRect(int l, int t, int r, int b) override { add(Op::Fill, l, t, r, b); }
    void line(int x1, int y1, int x2, int y2) override { add(Op::Line, x1, y1, x2, y2); }
    void textOut(int x, int y, const QString &text) override { add(Op::Text, x, y, 0, 0).text = text; }
    void textRect(int l, int t, int r, int b, int x, int y, const QString &text) override
    {
        Op &op = add(Op::TextRect, x, y, 0, 0);
        op.clip = CellRect{l, t, r, b};
        op.text = text;
    }
    void andBlit(int x, int y, const CalendarPicture &p) override { add(Op::Blit, x, y, 0, 0).picture = p; }
    qint32 rgbOf(qint32 c) const override { return IsSystemColor(c) ? systemRgb(c & 0xFF) : c; }

private:
    Op &add(Op::Kind k, int a, int b, int c, int d)
    {
        Op op{k, a, b, c, d, {}, mPen, mBrush, mFontColor, mFont, {}, {}};
        ops.push_back(op);
        return ops.back();
    }
    qint32 mPen = -1, mBrush = -1, mFontColor = -1;
    CalendarFont mFont = CalendarFont::Day;
};

QString data(const QString &name) { return QStringLiteral(ZETTO_TEST_DATA "/render/") + name; }

// The calendar state a paint reads, over the fixture files.
struct Scene {
    std::unique_ptr<KWCalendarCore> core;
    ScheduleStore schedules;
    DiaryStore diary;
    PcRunTimeTable runTimes;
    CalendarPictures pictures;
    RecordingCanvas canvas;

    explicit Scene(int width = 400, int height = 300)
    {
        core = std::make_unique<KWCalendarCore>();
        core->LoadHolidayFile(data(QStringLiteral("Holiday.dat")));
        schedules.SetHolidayPredicate([this](const QDate &d) { return core->Holidays().IsHoliday(d); });
        schedules.LoadScheduleFile(data(QStringLiteral("Schedule.dat")));
        core->SetDiaryFolder(data(QStringLiteral("Diary")));
        diary.SetDiaryFolder(data(QStringLiteral("Diary")));
        core->SetViewMetrics(width, height, 12);
        core->SetDate(CalendarDate(2024, 5, 20));
    }

    CalendarPainter painter()
    {
        core->LayoutPass();
        return CalendarPainter(*core, core->Layout(), canvas, CalendarPaintData{&schedules, &diary, &runTimes},
                               pictures, QDate(2024, 5, 15));
    }
    void paint()
    {
        canvas.ops.clear();
        painter().Paint(core->ViewWidth(), core->ViewHeight());
    }

    // The grid cell of a day in the first block that shows it as its own (or trailing) day.
    DayCell cell(const QDate &d, bool trailing = false) const
    {
        const CalendarLayout &L = core->Layout();
        for (const MonthBlock &b : L.blocks)
            for (const DayCell &c : MonthDayCells(L, b))
                if (c.date == d && c.bTrailing == trailing)
                    return c;
        return DayCell{};
    }
    CellRect row(const QDate &d) const
    {
        const CalendarLayout &L = core->Layout();
        for (const MonthBlock &b : L.blocks)
            if (b.nYYYY == d.year() && b.nMM == d.month())
                return ListRowRect(L, b, d.day());
        return CellRect{};
    }

    // Ops that lie inside r (by their first point).
    std::vector<Op> opsIn(const CellRect &r, Op::Kind kind) const
    {
        std::vector<Op> out;
        for (const Op &op : canvas.ops)
            if (op.kind == kind && r.contains(op.a, op.b))
                out.push_back(op);
        return out;
    }
};

QString lineText(const Op &op) { return QStringLiteral("%1,%2-%3,%4").arg(op.a).arg(op.b).arg(op.c).arg(op.d); }

QStringList linesOf(const std::vector<Op> &ops)
{
    QStringList out;
    for (const Op &op : ops)
        if (op.kind == Op::Line)
            out << QStringLiteral("%1:").arg(op.pen, 6, 16, QLatin1Char('0')) + lineText(op);
    return out;
}

QStringList texts(const std::vector<Op> &ops)
{
    QStringList out;
    for (const Op &op : ops)
        out << QStringLiteral("%1@%2,%3#%4").arg(op.text).arg(op.a).arg(op.b).arg(op.fontColor, 6, 16, QLatin1Char('0'));
    return out;
}

}  // namespace

class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void gradation_data();
    void gradation();
    void frames_data();
    void frames();
    void backgroundShape_data();
    void backgroundShape();
    void currentAndToday_data();
    void currentAndToday();
    void trailingCellsArePlain();
    void dayTextsAndColours();
    void marks();
    void pastDayPicture();
    void weekNumbersAndTitle();
    void listRows();
    void listScheduleLine_data();
    void listScheduleLine();
    void hintText_data();
    void hintText();

private:
    FakeClock mClock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
};

void TestDrawing::initTestCase() { setClock(&mClock); }
void TestDrawing::cleanupTestCase() { setClock(nullptr); }

void TestDrawing::gradation_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("ce");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("black to red, top down")
        << int(alTop) << 0x000000 << 0x0000FF
        << QStringList{"00003f:0,1-10,1", "00007f:0,2-10,2", "0000bf:0,3-10,3", "0000ff:0,4-10,4"};
    QTest::newRow("left to right") << int(alLeft) << 0x000000 << 0x0000FF
                                   << QStringList{"00003f:1,0-1,4", "00007f:2,0-2,4", "0000bf:3,0-3,4",
                                                  "0000ff:4,0-4,4"};
    // Falling channels count down; each channel on its own.
    QTest::newRow("white to blue") << int(alTop) << 0xFFFFFF << 0xFF0000
                                   << QStringList{"ffc0c0:0,1-10,1", "ff8080:0,2-10,2", "ff4040:0,3-10,3",
                                                  "ff0000:0,4-10,4"};
    QTest::newRow("alNone is a plain fill") << int(alNone) << 0x00FFFF << 0xFFFFFF
                                            << QStringList{"00ffff:0,1-10,1", "00ffff:0,2-10,2", "00ffff:0,3-10,3",
                                                           "00ffff:0,4-10,4"};
    // A system colour counts by what it shows, not by its index.
    QTest::newRow("system colour start") << int(alTop) << int(clHighlight) << int(systemRgb(13))
                                         << QStringList{"0a0b0d:0,1-10,1", "0a0b0d:0,2-10,2", "0a0b0d:0,3-10,3",
                                                        "0a0b0d:0,4-10,4"};
}

void TestDrawing::gradation()
{
    QFETCH(int, direction);
    QFETCH(int, c);
    QFETCH(int, ce);
    Scene s;
    s.core->SetGradationDirection(TKWGradationType(direction));
    s.canvas.ops.clear();
    if (direction == alLeft)
        s.painter().DrawGradation(0, 0, 4, 4, c, ce);
    else
        s.painter().DrawGradation(0, 0, 10, 4, c, ce);
    QTEST(linesOf(s.canvas.ops), "lines");
}

void TestDrawing::frames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("frame3D");
    QTest::addColumn<QStringList>("lines");
    const QStringList day{"111111:10,21-10,40", "111111:11,20-30,20", "111111:11,40-30,40", "111111:30,21-30,40"};
    const QStringList week{"222222:10,20-10,40", "222222:10,20-30,20", "222222:10,40-30,40", "222222:30,20-30,41"};
    const QStringList ring1Raised{"ffffff:11,21-11,39", "ffffff:11,21-29,21", "c0c0c0:11,39-29,39",
                                  "c0c0c0:29,21-29,40"};
    const QStringList ring1Sunken{"c0c0c0:11,21-11,39", "c0c0c0:11,21-29,21", "ffffff:11,39-29,39",
                                  "ffffff:29,21-29,40"};
    const QStringList ring2Raised{"ffffff:12,22-12,38", "ffffff:12,22-28,22", "c0c0c0:12,38-28,38",
                                  "c0c0c0:28,22-28,39"};
    const QStringList ring2Sunken{"c0c0c0:12,22-12,38", "c0c0c0:12,22-28,22", "ffffff:12,38-28,38",
                                  "ffffff:28,22-28,39"};
    QTest::newRow("12 flat") << 12 << false << day;
    QTest::newRow("112 flat") << 112 << false << day;
    QTest::newRow("22 flat") << 22 << false << week;
    QTest::newRow("12 raised") << 12 << true << day + ring1Raised;
    QTest::newRow("112 sunken") << 112 << true << day + ring1Sunken;
    QTest::newRow("13 double raised") << 13 << true << day + ring1Raised + ring2Raised;
    QTest::newRow("113 double sunken") << 113 << true << day + ring1Sunken + ring2Sunken;
    QTest::newRow("22 raised") << 22 << true << week + ring1Raised;
    QTest::newRow("122 sunken") << 122 << true << week + ring1Sunken;
    QTest::newRow("23 double raised") << 23 << true << week + ring1Raised + ring2Raised;
    QTest::newRow("123 double sunken") << 123 << true << week + ring1Sunken + ring2Sunken;
}

void TestDrawing::frames()
{
    QFETCH(int, code);
    QFETCH(bool, frame3D);
    Scene s;
    s.core->SetColorFrameDay(0x111111);
    s.core->SetColorFrameWeek(0x222222);
    s.core->SetFrame3D(frame3D);
    s.canvas.ops.clear();
    s.painter().DrawFrame(code, 10, 20, 30, 40);
    QTEST(linesOf(s.canvas.ops), "lines");
}

void TestDrawing::backgroundShape_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("kind");
    QTest::newRow("rectangle") << int(sstRectangle) << int(Op::Rect);
    QTest::newRow("square") << int(sstSquare) << int(Op::Rect);
    QTest::newRow("round rect") << int(sstRoundRect) << int(Op::RoundRect);
    QTest::newRow("round square") << int(sstRoundSquare) << int(Op::RoundRect);
    QTest::newRow("ellipse") << int(sstEllipse) << int(Op::Ellipse);
    QTest::newRow("circle") << int(sstCircle) << int(Op::Ellipse);
}

void TestDrawing::backgroundShape()
{
    QFETCH(int, shape);
    QFETCH(int, kind);
    Scene s(400, 300);
    s.core->SetShape(TKWCalendarType(shape));
    s.core->SetBrushColor(0x445566);
    s.paint();
    const Op &first = s.canvas.ops.front();
    QCOMPARE(int(first.kind), kind);
    QCOMPARE(lineText(first), QStringLiteral("0,0-400,300"));
    // Outline and fill both in the background colour.
    QCOMPARE(first.pen, 0x445566);
    QCOMPARE(first.brush, 0x445566);
}

void TestDrawing::currentAndToday_data()
{
    QTest::addColumn<QDate>("current");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("todayGradient");  // does May 15 (today) get its own gradient?
    QTest::newRow("current elsewhere") << QDate(2024, 5, 20) << int(alTop) << true;
    QTest::newRow("current is today") << QDate(2024, 5, 15) << int(alTop) << false;
    QTest::newRow("alNone current elsewhere") << QDate(2024, 5, 20) << int(alNone) << true;
}

void TestDrawing::currentAndToday()
{
    QFETCH(QDate, current);
    QFETCH(int, direction);
    QFETCH(bool, todayGradient);
    Scene s;
    s.core->SetGradationDirection(TKWGradationType(direction));
    s.core->SetColorCurrent(0x00FFFF);
    s.core->SetColorCurrentE(0xFFFFFF);
    s.core->SetColorToday(0x00FF00);
    s.core->SetColorTodayE(0xFFFFFF);
    s.core->SetBrushColor(0x0F0F0F);
    s.core->SetDate(CalendarDate(current));
    s.paint();

    // The current cell: no plain fill, a gradient over its full width from its top down to
    // bottom - OffsetWY, starting at ColorCurrent (a plain ColorCurrent fill with alNone).
    const DayCell cur = s.cell(current);
    QVERIFY(s.opsIn(cur.rect, Op::Fill).empty());
    QStringList expected;
    for (int i = 1; i <= cur.rect.bottom - 1 - cur.rect.top; ++i) {
        const int v = direction == alNone ? 0 : i * 0xFF / (cur.rect.bottom - 1 - cur.rect.top);
        const qint32 color = 0x00FFFF | (v << 16);
        expected << QStringLiteral("%1:%2,%3-%4,%3")
                        .arg(color, 6, 16, QLatin1Char('0'))
                        .arg(cur.rect.left)
                        .arg(cur.rect.top + i)
                        .arg(cur.rect.right);
    }
    QStringList drawn;
    for (const QString &l : linesOf(s.opsIn(cur.rect, Op::Line)))
        if (!l.startsWith(QStringLiteral("808080")) && !l.startsWith(QStringLiteral("0000ff")))
            drawn << l;  // leave out the frame and a past-day cross
    QCOMPARE(drawn, expected);

    // Today: a plain fill, then (unless it is also current) the today gradient from left + 2.
    const DayCell today = s.cell(QDate(2024, 5, 15));
    QCOMPARE(s.opsIn(today.rect, Op::Fill).size(), size_t(todayGradient ? 1 : 0));
    int todayLines = 0;
    for (const Op &op : s.opsIn(today.rect, Op::Line))
        if (op.a == today.rect.left + 2 && op.c == today.rect.right)
            ++todayLines;
    QCOMPARE(todayLines, todayGradient ? today.rect.bottom - 1 - today.rect.top : 0);
    if (todayGradient) {
        const auto lines = s.opsIn(today.rect, Op::Line);
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [&](const Op &o) { return o.a == today.rect.left + 2; });
        // Lime towards white: the first step already has some red and blue.
        QCOMPARE(first->pen & 0x00FF00, 0x00FF00);
        QVERIFY(direction == alNone ? first->pen == 0x00FF00 : first->pen != 0x00FF00);
    }
    // Every other own-month cell is a plain fill in Brush.
    const DayCell other = s.cell(QDate(2024, 5, 16));
    const auto fills = s.opsIn(other.rect, Op::Fill);
    QCOMPARE(fills.size(), size_t(1));
    QCOMPARE(fills[0].brush, 0x0F0F0F);
    QCOMPARE(lineText(fills[0]), QStringLiteral("%1,%2-%3,%4")
                                     .arg(other.rect.left)
                                     .arg(other.rect.top)
                                     .arg(other.rect.right)
                                     .arg(other.rect.bottom));
}

void TestDrawing::trailingCellsArePlain()
{
    // April 30 shows in May's first row: it has a schedule, lies before today and would be a
    // weekday; June 1 shows in its last row. Neither gets a shadow, a frame or a mark.
    Scene s;
    s.core->SetColorTrailingText(0x0A0A0A);
    s.core->SetPcRunTime(true);
    s.runTimes.SetPcRunTime(QStringLiteral("20240430"), 60);
    s.paint();
    for (const QDate d : {QDate(2024, 4, 30), QDate(2024, 4, 28), QDate(2024, 6, 1)}) {
        const DayCell c = s.cell(d, true);
        QVERIFY(c.bTrailing);
        const QString label = d.toString(Qt::ISODate);
        const auto t = s.opsIn(c.rect, Op::Text);
        QCOMPARE(texts(t), QStringList{QStringLiteral("%1@%2,%3#0a0a0a")
                                           .arg(QString::number(d.day()).rightJustified(2, u' '))
                                           .arg(c.rect.left + 5)
                                           .arg(c.rect.top + 3)});
        QVERIFY2(s.opsIn(c.rect, Op::Line).empty(), qPrintable(label));
        QVERIFY2(s.opsIn(c.rect, Op::Rect).empty(), qPrintable(label));
        QVERIFY2(s.opsIn(c.rect, Op::Blit).empty(), qPrintable(label));
        QCOMPARE(s.opsIn(c.rect, Op::Fill).size(), size_t(1));
    }
    // The same April 30 as an own day of April's block carries its marks.
    s.core->SetDate(CalendarDate(2024, 4, 20));
    s.paint();
    const DayCell own = s.cell(QDate(2024, 4, 30));
    QVERIFY(!own.bTrailing);
    QCOMPARE(s.opsIn(own.rect, Op::Rect).size(), size_t(2));  // schedule bar and run-time mark
    QCOMPARE(s.opsIn(own.rect, Op::Text).size(), size_t(2));  // shadow and text
}

void TestDrawing::dayTextsAndColours()
{
    Scene s;
    s.core->SetColorSunday(0x000001);
    s.core->SetColorSaturday(0x000002);
    s.core->SetColorWeekday(0x000003);
    s.core->SetColorHoliday(0x000004);
    s.paint();
    struct Case {
        QDate d;
        qint32 color;
        QString text;
    };
    const Case cases[] = {
        {QDate(2024, 5, 5), 0x000004, QStringLiteral(" 5")},   // こどもの日, a Sunday
        {QDate(2024, 5, 6), 0x000004, QStringLiteral(" 6")},   // 振替休日
        {QDate(2024, 5, 12), 0x000001, QStringLiteral("12")},  // Sunday
        {QDate(2024, 5, 18), 0x000002, QStringLiteral("18")},  // Saturday
        {QDate(2024, 5, 14), 0x000003, QStringLiteral("14")},
        {QDate(2024, 5, 20), 0x000004, QStringLiteral("20")},  // the holiday file's day
    };
    for (const Case &c : cases) {
        const DayCell cell = s.cell(c.d);
        const int tx = cell.rect.left + 5, ty = cell.rect.top + 3;
        QCOMPARE(texts(s.opsIn(cell.rect, Op::Text)),
                 (QStringList{QStringLiteral("%1@%2,%3#c0c0c0").arg(c.text).arg(tx + 1).arg(ty + 1),
                              QStringLiteral("%1@%2,%3#%4").arg(c.text).arg(tx - 1).arg(ty).arg(c.color, 6, 16,
                                                                                               QLatin1Char('0'))}));
    }
    // Without Shadow one text at the text point.
    s.core->SetShadow(false);
    s.paint();
    const DayCell cell = s.cell(QDate(2024, 5, 14));
    QCOMPARE(texts(s.opsIn(cell.rect, Op::Text)),
             QStringList{QStringLiteral("14@%1,%2#000003").arg(cell.rect.left + 5).arg(cell.rect.top + 3)});
}

void TestDrawing::marks()
{
    Scene s;
    s.core->SetColorSchedule(0x00AA00);
    s.core->SetColorDiary(0xAA0000);
    s.core->SetColorPcRunTime(0x0000AA);
    s.core->SetColorMarkPastDay(0x0000FF);
    s.core->SetColorFrameDay(0x808080);
    s.paint();
    auto rects = [&](const QDate &d) {
        QStringList out;
        for (const Op &op : s.opsIn(s.cell(d).rect, Op::Rect))
            out << QStringLiteral("%1:").arg(op.brush, 6, 16, QLatin1Char('0')) + lineText(op);
        return out;
    };
    // Cells are 22 × 16; OffsetWX and OffsetWY 1. The schedule bar runs from top + 3 down half the
    // rest of the cell, 3 pixels wide at the right edge; the diary mark sits in the lower corner.
    const CellRect r10 = s.cell(QDate(2024, 5, 10)).rect;
    QCOMPARE(rects(QDate(2024, 5, 10)),
             QStringList{QStringLiteral("00aa00:%1,%2-%3,%4").arg(r10.right - 5).arg(r10.top + 3).arg(r10.right - 2)
                             .arg(r10.top + 3 + 6)});
    const CellRect r2 = s.cell(QDate(2024, 5, 2)).rect;
    QCOMPARE(rects(QDate(2024, 5, 2)),
             QStringList{QStringLiteral("aa0000:%1,%2-%3,%4").arg(r2.right - 5).arg(r2.bottom - 6).arg(r2.right - 2)
                             .arg(r2.bottom - 2)});
    const CellRect r15 = s.cell(QDate(2024, 5, 15)).rect;
    QCOMPARE(rects(QDate(2024, 5, 15)).size(), 1);  // today: the diary, no cross
    QVERIFY(rects(QDate(2024, 5, 16)).isEmpty());

    // The cross of a past day, with lines when no picture is loaded; none from today on.
    auto crosses = [&](const QDate &d) {
        QStringList out;
        for (const QString &l : linesOf(s.opsIn(s.cell(d).rect, Op::Line)))
            if (l.startsWith(QStringLiteral("0000ff")))
                out << l;
        return out;
    };
    QCOMPARE(crosses(QDate(2024, 5, 2)),
             (QStringList{QStringLiteral("0000ff:%1,%2-%3,%4").arg(r2.left + 4).arg(r2.top + 4).arg(r2.right - 4)
                              .arg(r2.bottom - 4),
                          QStringLiteral("0000ff:%1,%2-%3,%4").arg(r2.right - 4).arg(r2.top + 4).arg(r2.left + 4)
                              .arg(r2.bottom - 4)}));
    QVERIFY(crosses(QDate(2024, 5, 15)).isEmpty());
    QVERIFY(crosses(QDate(2024, 5, 16)).isEmpty());
    Q_UNUSED(r15);

    // Run-time marks only with PcRunTime; MarkPastDay off: no crosses at all.
    s.runTimes.SetPcRunTime(QStringLiteral("20240516"), 30);
    s.paint();
    QVERIFY(rects(QDate(2024, 5, 16)).isEmpty());
    s.core->SetPcRunTime(true);
    s.core->SetMarkPastDay(false);
    s.paint();
    const CellRect r16 = s.cell(QDate(2024, 5, 16)).rect;
    QCOMPARE(rects(QDate(2024, 5, 16)),
             QStringList{QStringLiteral("0000aa:%1,%2-%3,%4").arg(r16.right - 5).arg(r16.bottom - 6).arg(r16.right - 2)
                             .arg(r16.bottom - 2)});
    QVERIFY(crosses(QDate(2024, 5, 2)).isEmpty());

    // No diary folder: no diary marks.
    s.core->SetDiaryFolder(QString());
    s.paint();
    QVERIFY(rects(QDate(2024, 5, 2)).isEmpty());
}

void TestDrawing::pastDayPicture()
{
    Scene s;
    s.pictures.delLineS = SmallCrossPicture(0x0000FF);
    s.pictures.delLineSBase = s.pictures.delLineS;
    s.core->SetColorMarkPastDay(0x00C000);
    s.paint();
    const CellRect r = s.cell(QDate(2024, 5, 2)).rect;
    const auto blits = s.opsIn(r, Op::Blit);
    QCOMPARE(blits.size(), size_t(1));
    QCOMPARE(blits[0].a, r.left + 4);
    QCOMPARE(blits[0].b, r.top + 1);
    // The strokes follow ColorMarkPastDay; white (which AND leaves alone) stays white.
    QCOMPARE(blits[0].picture.pixel(12, 1), 0x00C000);
    QCOMPARE(blits[0].picture.pixel(1, 1), 0x00C000);
    QCOMPARE(blits[0].picture.pixel(0, 0), clWhite);
    QCOMPARE(blits[0].picture.pixel(7, 2), clWhite);
    // No lines drawn for the cross then.
    for (const Op &op : s.opsIn(r, Op::Line))
        QVERIFY(op.pen != 0x00C000);
    // A second colour recolours again from the base copy.
    s.core->SetColorMarkPastDay(0x123456);
    s.paint();
    QCOMPARE(s.opsIn(r, Op::Blit)[0].picture.pixel(12, 1), 0x123456);
    QCOMPARE(s.opsIn(r, Op::Blit)[0].picture.pixel(0, 0), clWhite);
}

void TestDrawing::weekNumbersAndTitle()
{
    Scene s;
    s.core->SetColorWeekNo(0x000099);
    s.core->SetColorMonth(0x000080);
    s.core->SetMonthNameShow(true);
    s.paint();
    const CalendarLayout &L = s.core->Layout();
    const MonthBlock may = L.blocks[0];
    // Week rows of May 2024 start on April 28 (week 18 with WeekNoMin 3) ... May 26 (22): two
    // digits, so the number starts one column left of the Sunday's text point.
    QStringList weekTexts;
    for (const Op &op : s.canvas.ops)
        if (op.kind == Op::Text && op.fontColor == 0x000099 && op.a < may.x && op.b < may.y0 + L.nBlockHeight)
            weekTexts << QStringLiteral("%1@%2,%3").arg(op.text).arg(op.a).arg(op.b);
    QStringList expected;
    for (int t = 2; t <= 6; ++t)
        expected << QStringLiteral("%1@%2,%3").arg(18 + t - 2).arg(may.x + 5 - 22).arg(may.y0 + 16 * t + 3);
    QCOMPARE(weekTexts, expected);
    // January 2026 labels its first row (from Sunday 2025-12-28) in 2026: week 1, one digit, half a
    // font height further right.
    s.core->SetDate(CalendarDate(2026, 1, 10));
    s.paint();
    // The display moved forward just far enough: January 2026 is the last block.
    const MonthBlock jan = s.core->Layout().blocks.back();
    QCOMPARE(jan.nMM, 1);
    bool found = false;
    for (const Op &op : s.canvas.ops)
        if (op.kind == Op::Text && op.fontColor == 0x000099 && op.b == jan.y0 + 32 + 3 && op.a < jan.x
            && op.a > jan.x - 30) {
            QCOMPARE(op.text, QStringLiteral("1"));
            QCOMPARE(op.a, jan.x + 5 - 22 + 6);
            found = true;
        }
    QVERIFY(found);

    // Title: "2024/05(皐月)" in the month font at x0 + OffsetMonthX × (mnXLen div 2), shadow first.
    s.core->SetDate(CalendarDate(2024, 5, 20));
    s.paint();
    QStringList titles;
    for (const Op &op : s.canvas.ops)
        if (op.kind == Op::Text && op.font == CalendarFont::Month)
            titles << QStringLiteral("%1@%2,%3#%4").arg(op.text).arg(op.a).arg(op.b).arg(op.fontColor, 6, 16,
                                                                                       QLatin1Char('0'));
    QCOMPARE(titles.mid(0, 2), (QStringList{QStringLiteral("2024/05(皐月)@48,9#c0c0c0"),
                                            QStringLiteral("2024/05(皐月)@46,8#000080")}));
    QCOMPARE(titles.size(), 8);  // four blocks
    // Weekday band: a gradient from the band's inset corner and its frame; names 日 ... 土.
    QStringList names;
    for (const Op &op : s.canvas.ops)
        if (op.kind == Op::Text && op.b == may.y0 + 16 + 2 && op.a >= may.x && op.a < may.x + 154)
            names << op.text;
    QCOMPARE(names, (QStringList{"日", "月", "火", "水", "木", "金", "土"}));
    // FrameMonth adds the title band: a rectangle from 5 pixels above the block.
    s.core->SetFrameMonth(true);
    s.paint();
    int bands = 0;
    for (const Op &op : s.canvas.ops)
        if (op.kind == Op::Rect && op.b == may.y0 - 5 && op.a == may.x)
            ++bands;
    QCOMPARE(bands, 1);
}

void TestDrawing::listRows()
{
    Scene s(400, 300);
    s.core->SetList(true);
    s.core->SetColorSchedule(0x00AA00);
    s.core->SetColorTrailingText(0x0A0A0A);
    s.core->SetColorWeekNo(0x000099);
    s.paint();
    const CalendarLayout &L = s.core->Layout();
    QCOMPARE(L.blocks.size(), size_t(2));

    // May 10: four lines, one fits a 16-pixel row of a 12-pixel font: the first in ColorSchedule,
    // the second (still inside the row) in the trailing colour, "+3" in the gap to the right.
    const CellRect r10 = s.row(QDate(2024, 5, 10));
    const int xt = 2 * 22 + r10.left;
    QStringList got;
    for (const Op &op : s.opsIn(CellRect{r10.left, r10.top, r10.right + 40, r10.bottom}, Op::TextRect))
        got << QStringLiteral("%1@%2,%3#%4 clip %5,%6-%7,%8")
                   .arg(op.text)
                   .arg(op.a)
                   .arg(op.b)
                   .arg(op.fontColor, 6, 16, QLatin1Char('0'))
                   .arg(op.clip.left)
                   .arg(op.clip.top)
                   .arg(op.clip.right)
                   .arg(op.clip.bottom);
    QCOMPARE(got, (QStringList{QStringLiteral("終日  出張@%1,%2#00aa00 clip %1,%3-%4,%5")
                                   .arg(xt - 6)
                                   .arg(r10.top + 3)
                                   .arg(r10.top)
                                   .arg(r10.right)
                                   .arg(r10.bottom),
                               QStringLiteral("09:30  会議、資料準備@%1,%2#0a0a0a clip %1,%3-%4,%5")
                                   .arg(xt - 6)
                                   .arg(r10.top + 15)
                                   .arg(r10.top + 12)
                                   .arg(r10.right)
                                   .arg(r10.bottom)}));
    const auto plus = s.opsIn(CellRect{r10.right, r10.top, r10.right + 10, r10.bottom}, Op::Text);
    QCOMPARE(texts(plus), QStringList{QStringLiteral("+3@%1,%2#00aa00").arg(r10.right + 1).arg(r10.top + 3)});

    // June 10's week number would stand where that "+3" is: it is left out; June 11 has its own.
    auto weekNo = [&](const QDate &d) {
        const CellRect r = s.row(d);
        QStringList out;
        for (const Op &op : s.canvas.ops)
            if (op.kind == Op::Text && op.fontColor == 0x000099 && op.b == r.top + 2 + 1 && op.a < r.left
                && op.a > r.left - 30)
                out << op.text;
        return out;
    };
    QCOMPARE(weekNo(QDate(2024, 6, 10)), QStringList{});
    QCOMPARE(weekNo(QDate(2024, 6, 11)), QStringList{QStringLiteral("24")});
    // In the first column every row has its number (nothing is left of it), May 10 included.
    QCOMPARE(weekNo(QDate(2024, 5, 10)), QStringList{QStringLiteral("19")});

    // A row without schedules shows the holiday name; with ShowRokuList the rokuyō name first.
    auto rowText = [&](const QDate &d) {
        const CellRect r = s.row(d);
        QStringList out;
        for (const Op &op : s.opsIn(r, Op::TextRect))
            out << op.text;
        return out;
    };
    QCOMPARE(rowText(QDate(2024, 5, 4)), QStringList{QStringLiteral("みどりの日")});
    QCOMPARE(rowText(QDate(2024, 5, 14)), QStringList{});
    s.core->SetShowRokuList(true);
    s.paint();
    QCOMPARE(rowText(QDate(2024, 5, 4)), QStringList{RokuyouOf(QDate(2024, 5, 4), true) + " みどりの日"});
    QCOMPARE(rowText(QDate(2024, 5, 14)), QStringList{RokuyouOf(QDate(2024, 5, 14), true) + " "});

    // Day text: the number, a space and the short weekday name; the current row is a gradient.
    const CellRect r20 = s.row(QDate(2024, 5, 20));
    QStringList dayTexts;
    for (const Op &op : s.opsIn(r20, Op::Text))
        dayTexts << op.text;
    QCOMPARE(dayTexts, (QStringList{"20 月", "20 月"}));
    QVERIFY(s.opsIn(r20, Op::Fill).empty());

    // ScheduleTime off: the time goes, the all-day line stays whole.
    s.core->SetScheduleTime(false);
    s.paint();
    QStringList lines;
    for (const Op &op : s.opsIn(r10, Op::TextRect))
        lines << op.text;
    QCOMPARE(lines, (QStringList{QStringLiteral("終日  出張"), QStringLiteral("会議、資料準備")}));

    // The schedule bar at the row's right edge.
    const auto bars = s.opsIn(r10, Op::Rect);
    QCOMPARE(bars.size(), size_t(1));
    QCOMPARE(lineText(bars[0]),
             QStringLiteral("%1,%2-%3,%4").arg(r10.right - 5).arg(r10.top + 3).arg(r10.right - 2).arg(r10.top + 9));
}

void TestDrawing::listScheduleLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("scheduleTime");
    QTest::addColumn<QString>("shown");
    QTest::newRow("timed, times on") << "09:30  会議" << true << "09:30  会議";
    QTest::newRow("timed, times off") << "09:30  会議" << false << "会議";
    QTest::newRow("all-day keeps its text") << "終日  出張" << false << "終日  出張";
    QTest::newRow("long name cut at 64") << "10:00  " + QString(80, u'あ') << false << QString(64, u'あ');
    QTest::newRow("short line") << "終日" << false << "終日";
}

void TestDrawing::listScheduleLine()
{
    QFETCH(QString, line);
    QFETCH(bool, scheduleTime);
    QTEST(CalendarPainter::ListScheduleLine(line, scheduleTime), "shown");
}

void TestDrawing::hintText_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("showRoku");
    QTest::addColumn<bool>("pcRunTime");
    QTest::addColumn<QStringList>("lines");
    const QString rule(13, QChar(0x2500));
    const QString r16 = RokuyouOf(QDate(2024, 5, 16), true);
    QTest::newRow("plain day") << QDate(2024, 5, 16) << true << false
                               << QStringList{"2024/05/16は、1日後", "六曜=" + r16};
    QTest::newRow("plain day, no rokuyo") << QDate(2024, 5, 16) << false << false
                                          << QStringList{"2024/05/16は、1日後", "六曜="};
    QTest::newRow("holiday") << QDate(2024, 5, 4) << true << false
                             << QStringList{"2024/05/04は、11日前", "六曜=" + RokuyouOf(QDate(2024, 5, 4), true),
                                            "休日=みどりの日"};
    QTest::newRow("today with run time") << QDate(2024, 5, 15) << false << true
                                         << QStringList{"2024/05/15は、本日", "六曜=", "PC稼動時間=未起動"};
    QTest::newRow("holiday with schedule") << QDate(2024, 5, 3) << false << false
                                           << QStringList{"2024/05/03は、12日前", "六曜=", "休日=憲法記念日", rule,
                                                          "終日  旅行"};
    QTest::newRow("schedules") << QDate(2024, 5, 10) << false << false
                               << QStringList{"2024/05/10は、5日前", "六曜=", rule, "終日  出張",
                                              "09:30  会議、資料準備", "14:00  歯医者", "18:00  打ち合わせ"};
}

void TestDrawing::hintText()
{
    QFETCH(QDate, day);
    QFETCH(bool, showRoku);
    QFETCH(bool, pcRunTime);
    Scene s;
    s.core->SetShowRoku(showRoku);
    s.core->SetPcRunTime(pcRunTime);
    const QString hint = DayHintText(*s.core, CalendarPaintData{&s.schedules, &s.diary, &s.runTimes}, day);
    QVERIFY(!hint.endsWith(QStringLiteral("\r\n")));
    QTEST(hint.split(QStringLiteral("\r\n")), "lines");
}

QTEST_GUILESS_MAIN(TestDrawing)
#include "test_drawing.moc"
