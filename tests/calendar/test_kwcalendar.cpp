// The calendar widget: defaults, fonts and colours, clicks and the mouse-over hint, its signals,
// and May 2024 rendered as a user sees it (checked by the colours of its cells).
#include <QtTest>

#include "app/FormatDateTime.h"
#include "calendar/CalendarNames.h"
#include "calendar/KWCalendar.h"
#include "platform/SystemColors.h"
#include "platform/FontFallback.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"

#include <QFontDatabase>
#include <QToolTip>

using namespace zt;

namespace {

QString data(const QString &name) { return QStringLiteral(ZETTO_TEST_DATA "/render/") + name; }

QRgb rgbOf(qint32 c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// May 2024 as the main window shows it: holidays, schedules and diaries loaded, today 2024-05-15,
// the current date 2024-05-20.
void loadFixture(TKWCalendar &w)
{
    w.LoadHolidayFile(data(QStringLiteral("Holiday.dat")));
    w.LoadScheduleFile(data(QStringLiteral("Schedule.dat")));
    w.SetDiaryFolder(data(QStringLiteral("Diary")));
    w.SetDate(CalendarDate(2024, 5, 20));
}

// The grid cell of an own-month day (or a trailing one) in the widget's current layout.
CellRect cellOf(TKWCalendar &w, const QDate &d, bool trailing = false)
{
    w.LayoutPass();
    const CalendarLayout &L = w.Core().Layout();
    for (const MonthBlock &b : L.blocks)
        for (const DayCell &c : MonthDayCells(L, b))
            if (c.date == d && c.bTrailing == trailing)
                return c.rect;
    return CellRect{};
}

QPoint centre(const CellRect &r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Pixels of exactly this colour in the cell's lower right corner, where the diary mark goes.
int markPixels(const QImage &img, const CellRect &r, qint32 colour)
{
    int n = 0;
    for (int y = r.bottom - 7; y < r.bottom - 1; ++y)
        for (int x = r.right - 6; x < r.right - 1; ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (rgbOf(colour) & 0xFFFFFF);
    return n;
}

// The widget's own canvas, noting where texts and marks went: texts by their measured glyphs.
class NotingCanvas : public CalendarImageCanvas {
public:
    using CalendarImageCanvas::CalendarImageCanvas;
    struct Text {
        QRect ink;
        QString text;
    };
    std::vector<Text> dayTexts, monthTitles;
    std::vector<CellRect> rects;

    void setFont(CalendarFont f) override
    {
        mNoted = f;
        CalendarImageCanvas::setFont(f);
    }
    void textOut(int x, int y, const QString &text) override
    {
        (mNoted == CalendarFont::Day ? dayTexts : monthTitles).push_back({textInk(text).translated(x, y), text});
        CalendarImageCanvas::textOut(x, y, text);
    }
    void rectangle(int l, int t, int r, int b) override
    {
        rects.push_back(CellRect{l, t, r, b});
        CalendarImageCanvas::rectangle(l, t, r, b);
    }

private:
    CalendarFont mNoted = CalendarFont::Day;
};

// Paints the widget's layout on a NotingCanvas with the widget's fonts.
void paintNoted(TKWCalendar &w, NotingCanvas *&canvas, QImage &img)
{
    img = QImage(w.size(), QImage::Format_RGB32);
    w.LayoutPass();
    canvas = new NotingCanvas(img, w.palette(), w.DrawFont(), w.DrawFontMonth(), nullptr);
    CalendarPictures pictures;
    CalendarPainter painter(w.Core(), w.Core().Layout(), *canvas,
                            CalendarPaintData{&w.Schedules(), &w.Diary(), &w.PcRunTimes()}, pictures,
                            QDate(2024, 5, 15));
    painter.Paint(img.width(), img.height());
}

QString hex(QRgb c) { return QString::number(c & 0xFFFFFF, 16).rightJustified(6, u'0'); }

// The widget's picture (drawn from its caches) against the same layout drawn directly through
// QPainter, pixel for pixel; then again after a second paint, which starts from the first one's
// picture and caches.
void compareCachedWithDirect(TKWCalendar &w, const CalendarPictures &crossPictures)
{
    CalendarPictures pictures = crossPictures;
    const QImage cached = w.Picture();
    QImage direct(cached.size(), QImage::Format_RGB32);
    // Outside a rounded or elliptic control: what lies behind it.
    direct.fill(w.palette().color(QPalette::Window));
    {
        CalendarImageCanvas canvas(direct, w.palette(), w.DrawFont(), w.DrawFontMonth(), nullptr);
        w.LayoutPass();
        CalendarPainter painter(w.Core(), w.Core().Layout(), canvas,
                                CalendarPaintData{&w.Schedules(), &w.Diary(), &w.PcRunTimes()}, pictures,
                                QDate(2024, 5, 15));
        painter.Paint(direct.width(), direct.height());
    }
    QCOMPARE(direct, cached);
    w.Paint();
    QCOMPARE(w.Picture(), cached);
}

}  // namespace

class TestKWCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void defaults();
    void fontFallback_data();
    void fontFallback();
    void fontsSetMetricsAndMonthColour();
    void zeroHeightFont();
    void systemColours_data();
    void systemColours();
    void clickSelectsDay_data();
    void clickSelectsDay();
    void hintFollowsMouse();
    void clickDateWithHintsOff();
    void mouseSignals();
    void renderMay2024_data();
    void renderMay2024();
    void refreshKeepsPicture();
    void clicksCarryTheDiary();
    void textCacheDrawsTheSame_data();
    void textCacheDrawsTheSame();
    void textCacheDrawsTheSameInAnyFont_data();
    void textCacheDrawsTheSameInAnyFont();
    void marksKeepClearOfDayNumbers_data();
    void marksKeepClearOfDayNumbers();
    void longMonthTitlesStopBeforeTheNextMonth_data();
    void longMonthTitlesStopBeforeTheNextMonth();

private:
    FakeClock mClock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
};

void TestKWCalendar::initTestCase() { setClock(&mClock); }
void TestKWCalendar::cleanupTestCase() { setClock(nullptr); }

void TestKWCalendar::defaults()
{
    TKWCalendar w;
    // Fonts: a 9-point (12-pixel) face for days, 12-point bold maroon for titles.
    QCOMPARE(w.Font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(CalendarFontPixelHeight(w.Font()), 12);
    QCOMPARE(CalendarFontPixelHeight(w.FontMonth()), 16);
    QVERIFY(w.FontMonth().bold());
    QCOMPARE(w.ColorMonth(), clMaroon);
    QCOMPARE(w.FontMonthSpec().color, clMaroon);
    QCOMPARE(w.PenColor(), clBlack);
    QVERIFY(!w.PictureDelLineS().bLoaded);
    // A sample of the published values the widget forwards.
    QCOMPARE(w.BrushColor(), clWhite);
    QCOMPARE(w.BrushCurrentColor(), clGradientActiveCaption);
    QCOMPARE(w.MonthFormat(), QStringLiteral("yyyy/mm"));
    QCOMPARE(w.DiaryFormat(), QStringLiteral("yyyy/mm/dd(aaa)"));
    QCOMPARE(w.ColorWeekNo(), clHighlight);
    QCOMPARE(w.OffsetMonthX(), 2);
    QVERIFY(w.HintShowPop());
    QVERIFY(w.ScheduleTime());
    QVERIFY(!w.List());
    QCOMPARE(w.GetClickDate(), w.Date());  // the creation time until the mouse moves
    QCOMPARE(w.Core().Height(), 12);
}

void TestKWCalendar::fontFallback_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("P gothic") << "ＭＳ Ｐゴシック" << "IPAPGothic";
    QTest::newRow("gothic") << "ＭＳ ゴシック" << "IPAGothic";
    QTest::newRow("P mincho") << "ＭＳ Ｐ明朝" << "IPAPMincho";
    QTest::newRow("mincho") << "ＭＳ 明朝" << "IPAMincho";
    QTest::newRow("ascii P gothic") << "MS PGothic" << "IPAPGothic";
    QTest::newRow("UI gothic") << "MS UI Gothic" << "IPAPGothic";
    QTest::newRow("meiryo") << "メイリオ" << "IPAPGothic";
    QTest::newRow("installed stays") << "IPAGothic" << "IPAGothic";
}

void TestKWCalendar::fontFallback()
{
    QFETCH(QString, stored);
    QFETCH(QString, drawn);
    if (!QFontDatabase::families().contains(drawn))
        QSKIP("the IPA fonts are not installed");
    QCOMPARE(SubstituteFontFamily(stored), drawn);
    // The widget keeps the stored name (the settings write it back) and draws with the fallback
    // at the same size.
    TKWCalendar w;
    w.SetFontSpec(FontSpec{clBlack, stored, 9, 1});
    QCOMPARE(w.Font().family(), stored);
    QCOMPARE(w.FontSpecOf(), (FontSpec{clBlack, stored, 9, 1}));
    QCOMPARE(w.DrawFont().family(), drawn);
    QCOMPARE(w.DrawFont().pixelSize(), 12);
    QVERIFY(w.DrawFont().bold());
    QCOMPARE(QFontInfo(w.DrawFont()).family(), drawn);
}

void TestKWCalendar::fontsSetMetricsAndMonthColour()
{
    TKWCalendar w;
    w.resize(400, 300);
    // 12 points are 16 pixels: cells of 26 × 20, wider when the face's two-digit numbers and
    // their marks need more.
    w.SetFontSpec(FontSpec{clBlack, QStringLiteral("ＭＳ Ｐゴシック"), 12, 0});
    QCOMPARE(w.Core().Height(), 16);
    QCOMPARE(w.Core().XLen(), std::max(26, w.Core().MinXLen()));
    QCOMPARE(w.Core().YLen(), 20);
    QCOMPARE(w.Core().MonthColumns(), 1);  // 2 × 210 > 400
    // A pixel-sized font counts its pixels.
    QFont px(QStringLiteral("IPAGothic"));
    px.setPixelSize(12);
    w.SetFont(px);
    QCOMPARE(w.Core().XLen(), 22);
    QCOMPARE(w.Core().MonthColumns(), 2);
    // The month font brings its colour; ColorMonth brings it back to the font.
    w.SetFontMonthSpec(FontSpec{clNavy, QStringLiteral("ＭＳ Ｐ明朝"), 13, 1});
    QCOMPARE(w.ColorMonth(), clNavy);
    QCOMPARE(w.FontMonthSpec(), (FontSpec{clNavy, QStringLiteral("ＭＳ Ｐ明朝"), 13, 1}));
    w.SetColorMonth(clGreen);
    QCOMPARE(w.FontMonthSpec().color, clGreen);
    // The title font does not change the cells.
    QCOMPARE(w.Core().XLen(), 22);
}

void TestKWCalendar::zeroHeightFont()
{
    // A font of no height must neither divide by nothing nor loop: the list rows with many
    // schedule lines are the place where it would.
    TKWCalendar w;
    w.resize(400, 300);
    loadFixture(w);
    w.SetFontSpec(FontSpec{clBlack, QStringLiteral("ＭＳ Ｐゴシック"), 0, 0});
    QCOMPARE(w.Core().Height(), 1);
    w.SetList(true);
    const QImage grid = w.Picture();
    QCOMPARE(grid.size(), QSize(400, 300));
    w.SetList(false);
    QVERIFY(!w.Picture().isNull());
    QVERIFY(w.IsPrevMonthSchedule(2024, 6, 10, 100, 0, 5));  // 4 lines, 2 fit
}

void TestKWCalendar::systemColours_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("role");
    QTest::newRow("window") << int(clWindow) << int(QPalette::Base);
    QTest::newRow("window text") << int(clWindowText) << int(QPalette::Text);
    QTest::newRow("highlight") << int(clHighlight) << int(QPalette::Highlight);
    QTest::newRow("button face") << int(clBtnFace) << int(QPalette::Button);
    QTest::newRow("gradient active caption") << int(clGradientActiveCaption) << int(QPalette::Highlight);
    QTest::newRow("info background") << int(SystemColor(24)) << int(QPalette::ToolTipBase);
}

void TestKWCalendar::systemColours()
{
    QFETCH(int, value);
    QFETCH(int, role);
    QPalette pal;
    pal.setColor(QPalette::ColorRole(role), QColor(0x12, 0x34, 0x56));
    QCOMPARE(ColorValueToQColor(value, pal), QColor(0x12, 0x34, 0x56));
    // RGB values are 0x00BBGGRR.
    QCOMPARE(ColorValueToQColor(0x563412, pal), QColor(0x12, 0x34, 0x56));
    QCOMPARE(ColorValueToQColor(clRed, pal), QColor(Qt::red));
}

void TestKWCalendar::clickSelectsDay_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QDate>("current");
    QTest::addColumn<QDate>("target");  // null: click on the title band
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<int>("firstMonth");
    QTest::newRow("own day") << false << QDate(2024, 2, 10) << QDate(2024, 2, 22) << false << QDate(2024, 2, 22) << 2;
    // One block shows February; its trailing March 1 moves the display to March.
    QTest::newRow("trailing March day") << false << QDate(2024, 2, 10) << QDate(2024, 3, 1) << true
                                        << QDate(2024, 3, 1) << 3;
    QTest::newRow("trailing January day") << false << QDate(2024, 2, 10) << QDate(2024, 1, 30) << true
                                          << QDate(2024, 1, 30) << 1;
    QTest::newRow("title band") << false << QDate(2024, 2, 10) << QDate() << false << QDate(2024, 2, 10) << 2;
    QTest::newRow("list row") << true << QDate(2024, 2, 10) << QDate(2024, 2, 29) << false << QDate(2024, 2, 29)
                              << 2;
}

void TestKWCalendar::clickSelectsDay()
{
    QFETCH(bool, list);
    QFETCH(QDate, current);
    QFETCH(QDate, target);
    QFETCH(bool, trailing);
    TKWCalendar w;
    w.resize(180, 140);  // one month block
    w.SetList(list);
    w.SetDate(CalendarDate(current));
    QCOMPARE(DateTimeToQDate(w.DateTop()).month(), current.month());
    QPoint p(60, 12);  // the title band
    if (target.isValid()) {
        if (list) {
            w.LayoutPass();
            p = centre(ListRowRect(w.Core().Layout(), w.Core().Layout().blocks[0], target.day()));
        } else {
            p = centre(cellOf(w, target, trailing));
        }
    }
    w.ClickDay(p.x(), p.y());
    QTEST(DateTimeToQDate(w.Date()), "selected");
    QTEST(DateTimeToQDate(w.DateTop()).month(), "firstMonth");
    QTEST(DateTimeToQDate(w.Core().DateClick()), "selected");
    QCOMPARE(w.Core().DateClickCode(), target.isValid() ? (list ? 3 : 1) : 0);
    QVERIFY(!w.Core().XYToDate());
}

void TestKWCalendar::hintFollowsMouse()
{
    TKWCalendar w;
    w.resize(400, 300);
    loadFixture(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const CellRect c10 = cellOf(w, QDate(2024, 5, 10));
    w.MoveMouseDay(c10.left + 2, c10.top + 2);
    QCOMPARE(DateTimeToQDate(w.GetClickDate()), QDate(2024, 5, 10));
    const QString rule(13, QChar(0x2500));
    const QString expected = QStringLiteral("2024/05/10は、5日前\r\n六曜=") + RokuyouOf(QDate(2024, 5, 10), true)
                             + QStringLiteral("\r\n") + rule
                             + QStringLiteral("\r\n終日  出張\r\n09:30  会議、資料準備\r\n14:00  歯医者\r\n18:00  打ち合わせ");
    QCOMPARE(w.Hint(), expected);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Within the same day the hint is not rebuilt (rokuyō turned off shows only on the next day).
    w.SetShowRoku(false);
    w.MoveMouseDay(c10.left + 5, c10.top + 7);
    QCOMPARE(w.Hint(), expected);
    const CellRect c11 = cellOf(w, QDate(2024, 5, 11));
    w.MoveMouseDay(c11.left + 1, c11.top + 1);
    QCOMPARE(w.Hint(), QStringLiteral("2024/05/11は、4日前\r\n六曜="));
    QCOMPARE(DateTimeToQDate(w.GetClickDate()), QDate(2024, 5, 11));

    // Off the days: no day under the mouse.
    w.MoveMouseDay(c11.left, 5);
    QCOMPARE(w.GetClickDate(), 0.0);
    // Back on May 11: the same day as two moves ago, but the pass in between found none, so the
    // hint is built again.
    w.SetShowRoku(true);
    w.MoveMouseDay(c11.left + 1, c11.top + 1);
    QCOMPARE(w.Hint(), QStringLiteral("2024/05/11は、4日前\r\n六曜=") + RokuyouOf(QDate(2024, 5, 11), true));
    // The hint moves only the click date, never the current date or the diary's day.
    QCOMPARE(DateTimeToQDate(w.Date()), QDate(2024, 5, 20));
}

void TestKWCalendar::clickDateWithHintsOff()
{
    // A double-click opens GetClickDate: it must be the day under the mouse with hints off too.
    TKWCalendar w;
    w.resize(400, 300);
    loadFixture(w);
    w.SetHintShowPop(false);
    const CellRect c = cellOf(w, QDate(2024, 5, 17));
    w.MoveMouseDay(c.left + 3, c.top + 3);
    QCOMPARE(DateTimeToQDate(w.GetClickDate()), QDate(2024, 5, 17));
    QVERIFY(w.Hint().isEmpty());
    const CellRect t = cellOf(w, QDate(2024, 4, 29), true);
    w.MoveMouseDay(t.left + 3, t.top + 3);
    QCOMPARE(DateTimeToQDate(w.GetClickDate()), QDate(2024, 4, 29));
    w.MoveMouseDay(1, 1);
    QCOMPARE(w.GetClickDate(), 0.0);
    QVERIFY(w.Hint().isEmpty());
}

void TestKWCalendar::mouseSignals()
{
    TKWCalendar w;
    w.resize(400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy down(&w, &TKWCalendar::OnMouseDown);
    QSignalSpy move(&w, &TKWCalendar::OnMouseMove);
    QSignalSpy dbl(&w, &TKWCalendar::OnDblClick);

    QTest::mousePress(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 60));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 60));
    QCOMPARE(down.size(), 1);
    QCOMPARE(down[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(down[0][1].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(down[0][2].toInt(), 50);
    QCOMPARE(down[0][3].toInt(), 60);

    QTest::mouseMove(&w, QPoint(70, 80));
    QTRY_VERIFY(!move.isEmpty());
    QCOMPARE(move.last()[1].toInt(), 70);
    QCOMPARE(move.last()[2].toInt(), 80);

    down.clear();
    QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(90, 100));
    QCOMPARE(dbl.size(), 1);
    QVERIFY(!down.isEmpty());
    QCOMPARE(down.last()[2].toInt(), 90);
}

void TestKWCalendar::renderMay2024_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("cross drawn with lines") << false;
    QTest::newRow("cross picture") << true;
}

void TestKWCalendar::renderMay2024()
{
    QFETCH(bool, withPicture);
    TKWCalendar w;
    w.resize(400, 300);
    loadFixture(w);
    if (withPicture)
        w.SetPictureDelLineS(SmallCrossPicture(clRed));
    w.SetMonthNameShow(true);
    w.SetMonthFormat(QStringLiteral("yyyy年mm月"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage img = w.Picture();
    QCOMPARE(img.size(), QSize(400, 300));
    // The screen shows the off-screen picture as it is.
    QCOMPARE(w.grab().toImage().convertToFormat(QImage::Format_RGB32), img);

    const QString dir = qEnvironmentVariable("ZETTO_RENDER_DIR");
    if (!dir.isEmpty()) {
        const QString name = QStringLiteral("%1/may2024-%2-%3.png")
                                 .arg(dir, QGuiApplication::platformName(), withPicture ? "picture" : "lines");
        QVERIFY(img.save(name));
        w.SetList(true);
        QVERIFY(w.Picture().save(QString(name).replace(QStringLiteral("may2024"), QStringLiteral("may2024-list"))));
        w.SetList(false);
        (void)w.Picture();
    }

    auto px = [&](const CellRect &r, int dx, int dy) { return img.pixel(r.left + dx, r.top + dy); };
    auto check = [&](const char *what, QRgb got, QRgb want) {
        if ((got & 0xFFFFFF) != (want & 0xFFFFFF))
            QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3").arg(what, hex(got), hex(want))));
    };
    // The current date (May 20): the yellow-to-white gradient, line 12 of 15 down from the top.
    const CellRect cur = cellOf(w, QDate(2024, 5, 20));
    check("current gradient", px(cur, 2, 12), qRgb(255, 255, 12 * 255 / 15));
    // Today (May 15): lime to white from two pixels in; its diary mark in the lower right corner.
    const CellRect today = cellOf(w, QDate(2024, 5, 15));
    check("today gradient", px(today, 2, 12), qRgb(12 * 255 / 15, 255, 12 * 255 / 15));
    check("today left edge", px(today, 1, 0), rgbOf(clWhite));
    QVERIFY(markPixels(img, today, clBlue) >= 8);  // its diary mark
    // An ordinary day: white with a grey frame one pixel in.
    const CellRect plain = cellOf(w, QDate(2024, 5, 16));
    check("plain day", px(plain, 2, 12), rgbOf(clWhite));
    check("day frame", px(plain, 1, 8), rgbOf(clGray));
    // A day with a schedule: the green bar down the upper right edge (right of the text).
    const CellRect sched = cellOf(w, QDate(2024, 5, 6));
    check("schedule bar", img.pixel(sched.right - 3, sched.top + 3), rgbOf(clGreen));
    check("schedule bar end", img.pixel(sched.right - 3, sched.top + 8), rgbOf(clGreen));
    check("below the bar", img.pixel(sched.right - 3, sched.top + 10), rgbOf(clWhite));
    // A past day: crossed out in red from its upper left inner corner.
    const CellRect past = cellOf(w, QDate(2024, 5, 2));
    const CellRect pastNoDiary = cellOf(w, QDate(2024, 5, 9));
    if (withPicture) {
        // The 16 × 16 picture lies at (left + 4, top + 1); its white lets the cell show through.
        check("picture cross", px(pastNoDiary, 4 + 1, 1 + 1), rgbOf(clRed));
        check("picture white is see-through", px(pastNoDiary, 4 + 15, 1 + 8), rgbOf(clWhite));
    } else {
        check("drawn cross", px(pastNoDiary, 4, 4), rgbOf(clRed));
        check("drawn cross, second line", px(pastNoDiary, pastNoDiary.right - pastNoDiary.left - 4, 4), rgbOf(clRed));
    }
    check("diary on a past day", img.pixel(past.right - 4, past.bottom - 4), rgbOf(clBlue));
    // A trailing day: no frame, no marks (April 30 has a schedule and lies in the past).
    const CellRect trail = cellOf(w, QDate(2024, 4, 30), true);
    check("trailing, no frame", px(trail, 1, 8), rgbOf(clWhite));
    check("trailing, no bar", img.pixel(trail.right - 3, trail.top + 3), rgbOf(clWhite));
    check("trailing, no cross", px(trail, 4, 4), rgbOf(clWhite));
    // Outside the blocks the background brush.
    check("background", img.pixel(395, 295), rgbOf(clWhite));

    // Text: the holiday May 3 is drawn in red; a weekday (May 14) in black and no red.
    // Text is smoothed: count the pixels close to the colour.
    auto countColour = [&](const CellRect &r, QRgb c) {
        int n = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 6; ++x) {
                const QRgb p = img.pixel(x, y);
                if (std::abs(qRed(p) - qRed(c)) < 90 && std::abs(qGreen(p) - qGreen(c)) < 90
                    && std::abs(qBlue(p) - qBlue(c)) < 90)
                    ++n;
            }
        return n;
    };
    const CellRect weekday = cellOf(w, QDate(2024, 5, 16));
    QVERIFY(countColour(weekday, qRgb(0, 0, 0)) > 3);
    QCOMPARE(countColour(weekday, qRgb(255, 0, 0)), 0);
    QCOMPARE(countColour(cellOf(w, QDate(2024, 5, 17)), qRgb(255, 0, 0)), 0);
    QVERIFY(countColour(cellOf(w, QDate(2024, 5, 20)), qRgb(255, 0, 0)) > 3);  // the file's holiday
    QVERIFY(countColour(cellOf(w, QDate(2024, 5, 18)), qRgb(0, 0, 255)) > 3);  // Saturday
}

void TestKWCalendar::refreshKeepsPicture()
{
    // Moving the current date within the shown months redraws the layout only; the old current
    // cell turns white and the new one yellow.
    TKWCalendar w;
    w.resize(400, 300);
    loadFixture(w);
    QImage img = w.Picture();
    const CellRect a = cellOf(w, QDate(2024, 5, 20));
    const CellRect b = cellOf(w, QDate(2024, 6, 12));
    QCOMPARE(img.pixel(a.left + 2, a.top + 12) & 0xFFFFFF, qRgb(255, 255, 204) & 0xFFFFFF);
    const TDateTime top = w.DateTop();
    w.SetDate(CalendarDate(2024, 6, 12));
    QCOMPARE(w.DateTop(), top);
    img = w.Picture();
    QCOMPARE(img.pixel(a.left + 2, a.top + 12) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
    QCOMPARE(img.pixel(b.left + 2, b.top + 12) & 0xFFFFFF, qRgb(255, 255, 204) & 0xFFFFFF);
    // Leaving the shown months repaints everything with the new months.
    w.SetDate(CalendarDate(2024, 10, 2));
    QCOMPARE(DateTimeToQDate(w.DateLast()), QDate(2024, 10, 1));
    QVERIFY(!w.Picture().isNull());
}

namespace {
class FakeMemo : public IDiaryMemo {
public:
    QString text;
    bool readOnly = false;
    QString diaryText() const override { return text; }
    void setDiaryText(const QString &t) override { text = t; }
    void setDiaryReadOnly(bool b) override { readOnly = b; }
};
}  // namespace

void TestKWCalendar::clicksCarryTheDiary()
{
    // Clicking a day shows its diary; text typed there is saved when another day is clicked, and
    // the saved day gets its mark at once.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("202405")));
    QVERIFY(QFile::copy(data(QStringLiteral("Diary/202405/20240502.txt")), dir.filePath(QStringLiteral("202405/20240502.txt"))));
    TKWCalendar w;
    w.resize(400, 300);
    FakeMemo memo;
    w.SetDiaryMemo(&memo);
    w.SetDiaryFolder(dir.path());
    w.SetDate(CalendarDate(2024, 5, 20));
    const CellRect d2 = cellOf(w, QDate(2024, 5, 2));
    const CellRect d16 = cellOf(w, QDate(2024, 5, 16));
    const CellRect d17 = cellOf(w, QDate(2024, 5, 17));
    w.ClickDay(centre(d2).x(), centre(d2).y());
    QCOMPARE(memo.text, QStringLiteral("連休の谷間。"));
    w.ClickDay(centre(d16).x(), centre(d16).y());
    QVERIFY(memo.text.isEmpty());
    // The diary mark: a block of at least 2 × 4 pixels in the cell's lower right corner (narrower
    // than its 3 × 4 when the day number leaves less room).
    auto marked = [&](const CellRect &r) { return markPixels(w.Picture(), r, clBlue) >= 8; };
    QVERIFY(!marked(d16));
    memo.text = QStringLiteral("晴れ");
    w.ClickDay(centre(d17).x(), centre(d17).y());
    QVERIFY(w.LastDiaryWrite().ok());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("202405/20240516.txt"))));
    QVERIFY(marked(d16));
    QCOMPARE(DateTimeToQDate(w.Date()), QDate(2024, 5, 17));
    // Emptying it again removes file and mark.
    w.ClickDay(centre(d16).x(), centre(d16).y());
    QCOMPARE(memo.text, QStringLiteral("晴れ"));
    memo.text.clear();
    w.ClickDay(centre(d17).x(), centre(d17).y());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("202405/20240516.txt"))));
    QVERIFY(!marked(d16));
}

void TestKWCalendar::textCacheDrawsTheSame_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("crosses");
    QTest::addColumn<QSize>("size");
    const QSize small(400, 300), large(1300, 700);
    QTest::newRow("grid") << false << false << int(sstRectangle) << false << small;
    QTest::newRow("list") << true << false << int(sstRectangle) << false << small;
    // Texts over gradients and frames, the past days ANDed with their cross, many months.
    QTest::newRow("grid, shadows, week numbers, crosses")
        << false << true << int(sstRectangle) << true << large;
    QTest::newRow("list, shadows, week numbers") << true << true << int(sstRectangle) << false << large;
    // No background of one colour under the cells: every cell is filled.
    QTest::newRow("round-cornered") << false << false << int(sstRoundRect) << true << small;
    QTest::newRow("elliptic") << false << true << int(sstEllipse) << false << large;
}

void TestKWCalendar::textCacheDrawsTheSame()
{
    // The widget lays texts on from a cache of drawn texts, ANDs pictures in place and leaves out
    // fills over what still is the background; drawn directly through QPainter, every pixel is
    // the same.
    QFETCH(bool, list);
    QFETCH(bool, shadow);
    QFETCH(int, shape);
    QFETCH(bool, crosses);
    QFETCH(QSize, size);
    TKWCalendar w;
    w.resize(size);
    loadFixture(w);
    w.SetList(list);
    w.SetShowRokuList(true);
    w.SetShadow(shadow);
    w.SetShowWeekNo(shadow);
    w.SetGradationDirection(shadow ? alLeft : alTop);
    w.SetFrame3D(shadow);
    w.SetShape(TKWCalendarType(shape));
    w.SetMarkPastDay(crosses);
    CalendarPictures pictures;
    if (crosses) {
        w.SetPictureDelLineS(SmallCrossPicture());
        pictures.delLineS = pictures.delLineSBase = SmallCrossPicture();
    }
    compareCachedWithDirect(w, pictures);
}

void TestKWCalendar::textCacheDrawsTheSameInAnyFont_data()
{
    QTest::addColumn<FontSpec>("day");
    QTest::addColumn<FontSpec>("month");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<int>("gradient");
    QTest::addColumn<bool>("list");
    const FontSpec title{clMaroon, u"ＭＳ Ｐゴシック"_qs, 12, 1};
    // Numbers and their shadows over the plain background, next to frames and marks drawn
    // before them; names and titles over gradients of one colour per line (from the top), of
    // one colour per column (from the left) and over no gradient.
    QTest::newRow("usual face") << FontSpec{clWindowText, u"ＭＳ Ｐゴシック"_qs, 9, 0} << title << true
                                << int(alTop) << false;
    QTest::newRow("large bold, gradient from the left")
        << FontSpec{clWindowText, u"IPAGothic"_qs, 14, 1} << FontSpec{clNavy, u"IPAPMincho"_qs, 18, 1} << true
        << int(alLeft) << false;
    // Italic glyphs lean into the cell to their left and its frame.
    QTest::newRow("italic serif, no gradient") << FontSpec{clWindowText, u"DejaVu Serif"_qs, 11, 2} << title
                                               << true << int(alNone) << false;
    QTest::newRow("small, no shadow") << FontSpec{clWindowText, u"DejaVu Sans"_qs, 7, 0}
                                      << FontSpec{clMaroon, u"DejaVu Sans"_qs, 8, 0} << false << int(alTop)
                                      << false;
    // Underline and strike-out make lines as wide as the text.
    QTest::newRow("underlined, struck out") << FontSpec{clWindowText, u"DejaVu Sans Mono"_qs, 12, 12}
                                            << FontSpec{clMaroon, u"IPAPGothic"_qs, 16, 5} << true << int(alTop)
                                            << false;
    QTest::newRow("huge title") << FontSpec{clWindowText, u"IPAPGothic"_qs, 10, 0}
                                << FontSpec{clMaroon, u"IPAPGothic"_qs, 36, 3} << true << int(alTop) << false;
    QTest::newRow("list, large bold") << FontSpec{clWindowText, u"IPAGothic"_qs, 14, 1} << title << true
                                      << int(alTop) << true;
}

void TestKWCalendar::textCacheDrawsTheSameInAnyFont()
{
    QFETCH(FontSpec, day);
    QFETCH(FontSpec, month);
    QFETCH(bool, shadow);
    QFETCH(int, gradient);
    QFETCH(bool, list);
    TKWCalendar w;
    w.resize(1300, 760);
    loadFixture(w);
    w.SetFontSpec(day);
    w.SetFontMonthSpec(month);
    w.SetList(list);
    w.SetShowRokuList(true);
    w.SetShadow(shadow);
    w.SetShowWeekNo(true);
    w.SetFrameMonth(true);
    w.SetFrame3D(true);
    w.SetGradationDirection(TKWGradationType(gradient));
    w.SetPictureDelLineS(SmallCrossPicture());
    CalendarPictures pictures;
    pictures.delLineS = pictures.delLineSBase = SmallCrossPicture();
    compareCachedWithDirect(w, pictures);
}

void TestKWCalendar::marksKeepClearOfDayNumbers_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("shadow");
    // The stored Windows faces fall back to the IPA faces, whose digits are wider than the cells
    // were made for; and the IPA faces chosen by name.
    const QStringList families{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック"),
                               QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAGothic"),
                               QStringLiteral("IPAPGothic"), QStringLiteral("IPAMincho"),
                               QStringLiteral("IPAPMincho")};
    for (const QString &f : families) {
        for (int points : {8, 9, 11, 14}) {
            QTest::addRow("%s %d pt", qPrintable(f), points) << f << points << 0 << false;
            QTest::addRow("%s %d pt bold", qPrintable(f), points) << f << points << 1 << false;
        }
        QTest::addRow("%s 9 pt shadow", qPrintable(f)) << f << 9 << 0 << true;
    }
}

void TestKWCalendar::marksKeepClearOfDayNumbers()
{
    // Every day of May 2024 has a schedule and a diary: each gets its bar and its corner mark.
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, style);
    QFETCH(bool, shadow);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile sched(dir.filePath(QStringLiteral("Schedule.dat")));
    QVERIFY(sched.open(QIODevice::WriteOnly));
    sched.write(BuildScheduleLine(QStringLiteral("20240501"), 9, 0, 0, 0, 1, 0, 2024, 5, 31,
                                  QStringLiteral("朝会"), QString(), false)
                    .toUtf8()
                + "\r\n");
    sched.close();
    for (int d = 1; d <= 31; ++d) {
        QDir().mkpath(dir.filePath(QStringLiteral("Diary/202405")));
        QFile f(dir.filePath(QStringLiteral("Diary/202405/202405%1.txt").arg(d, 2, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    TKWCalendar w;
    w.resize(600, 400);
    w.LoadScheduleFile(sched.fileName());
    w.SetDiaryFolder(dir.filePath(QStringLiteral("Diary")));
    w.SetFontSpec(FontSpec{clBlack, family, points, style});
    w.SetShadow(shadow);
    w.SetFrameDay(true);
    w.SetFrame3D(true);
    w.SetDate(CalendarDate(2024, 5, 20));
    QImage img;
    NotingCanvas *canvas = nullptr;
    paintNoted(w, canvas, img);
    std::unique_ptr<NotingCanvas> owner(canvas);

    const CalendarLayout &L = w.Core().Layout();
    int marks = 0;
    for (const DayCell &c : MonthDayCells(L, L.blocks.front())) {
        if (c.bTrailing)
            continue;
        auto inCell = [&](const QPoint &p) { return c.rect.contains(p.x(), p.y()); };
        for (const CellRect &m : canvas->rects) {
            const QRect mark(m.left, m.top, m.right - m.left, m.bottom - m.top);
            if (!inCell(mark.topLeft()) || !inCell(mark.bottomRight()))
                continue;
            ++marks;
            // A mark is at least 2 pixels wide and covers no glyph of the day number.
            if (mark.width() < 2)
                QFAIL(qPrintable(QStringLiteral("%1: mark (%2,%3 %4x%5) in cell %6..%7")
                                     .arg(c.date.toString(Qt::ISODate))
                                     .arg(mark.x()).arg(mark.y()).arg(mark.width()).arg(mark.height())
                                     .arg(c.rect.left).arg(c.rect.right)));
            for (const NotingCanvas::Text &t : canvas->dayTexts) {
                if (!inCell(t.ink.center()) || !t.ink.intersects(mark))
                    continue;
                QFAIL(qPrintable(QStringLiteral("%1: mark (%2,%3 %4x%5) covers \"%6\" (%7,%8 %9x%10)")
                                     .arg(c.date.toString(Qt::ISODate))
                                     .arg(mark.x()).arg(mark.y()).arg(mark.width()).arg(mark.height())
                                     .arg(t.text)
                                     .arg(t.ink.x()).arg(t.ink.y()).arg(t.ink.width()).arg(t.ink.height())));
            }
        }
    }
    // Two marks a day: none was dropped.
    QCOMPARE(marks, 2 * 31);
}

void TestKWCalendar::longMonthTitlesStopBeforeTheNextMonth_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("kanjiNames");
    QTest::newRow("the stored title, kana month names") << "yyyy/mm" << 12 << false;
    QTest::newRow("an era title, 15 pt") << "gge年m月" << 15 << true;
    QTest::newRow("a long format, 15 pt") << "yyyy年mm月 (gg ee年)" << 15 << false;
    QTest::newRow("a plain title, small font, kept whole") << "yyyy/mm" << 9 << true;
}

void TestKWCalendar::longMonthTitlesStopBeforeTheNextMonth()
{
    QFETCH(QString, format);
    QFETCH(int, points);
    QFETCH(bool, kanjiNames);
    TKWCalendar w;
    w.resize(600, 400);
    w.SetMonthFormat(format);
    w.SetMonthNameShow(true);
    w.SetMonthName(kanjiNames);
    w.SetFontMonthSpec(FontSpec{clMaroon, QStringLiteral("ＭＳ Ｐゴシック"), points, 1});
    w.SetShadow(false);
    w.SetDate(CalendarDate(2027, 10, 20));
    QImage img;
    NotingCanvas *canvas = nullptr;
    paintNoted(w, canvas, img);
    std::unique_ptr<NotingCanvas> owner(canvas);
    QVERIFY(w.Core().Layout().nColumns >= 2);
    const auto &titles = canvas->monthTitles;
    QCOMPARE(int(titles.size()), int(w.Core().Layout().blocks.size()));
    const int gap = w.Core().Layout().metrics.mnXLen / 2;
    for (size_t i = 0; i + 1 < titles.size(); ++i) {
        // Titles of one row, left to right.
        if (titles[i + 1].ink.top() != titles[i].ink.top() || titles[i + 1].ink.left() < titles[i].ink.left())
            continue;
        if (titles[i].ink.right() + gap > titles[i + 1].ink.left() + 1)
            QFAIL(qPrintable(QStringLiteral("\"%1\" runs into \"%2\"").arg(titles[i].text, titles[i + 1].text)));
    }
    // A title that fits is kept whole; one that does not ends in an ellipsis.
    const MonthBlock &b = w.Core().Layout().blocks.front();
    const QString first = FormatDateTime(format, QDate(b.nYYYY, b.nMM, 1)) + u'('
                          + w.GetMonthName(b.nMM, kanjiNames) + u')';
    const QFontMetrics fm(w.DrawFontMonth());
    const int room = w.Core().Layout().nBlockWidth - gap;
    if (fm.horizontalAdvance(first) <= room)
        QCOMPARE(titles.front().text, first);
    else
        QVERIFY(titles.front().text.endsWith(QChar(0x2026)));
}

QTEST_MAIN(TestKWCalendar)
#include "test_kwcalendar.moc"
