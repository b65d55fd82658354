// Calendar drawing: a full paint of the largest grid (12 × 10 months) and of a 12-column list
// layout, with a schedule on every day (three on most), holidays, a diary on every day and the
// past-day crosses; and one hit test that finds no day. Run with QT_QPA_PLATFORM=offscreen.
//
// "paint" is what the widget does for a repaint: layout pass, background, every month into the
// off-screen image. "draw only" runs the same drawing on a canvas that draws nothing, so the
// difference is the rasterising (text above all).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "calendar/KWCalendar.h"
#include "platform/AtomicFile.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

namespace {

using namespace zt;

class NullCanvas : public ICalendarCanvas {
public:
    int ops = 0;
    void setPenColor(qint32) override {}
    void setBrushColor(qint32) override {}
    void setFont(CalendarFont) override {}
    void setFontColor(qint32) override {}
    void rectangle(int, int, int, int) override { ++ops; }
    void roundRect(int, int, int, int, int, int) override { ++ops; }
    void ellipse(int, int, int, int) override { ++ops; }
    void fillRect(int, int, int, int) override { ++ops; }
    void line(int, int, int, int) override { ++ops; }
    void textOut(int, int, const QString &) override { ++ops; }
    void textRect(int, int, int, int, int, int, const QString &) override { ++ops; }
    void andBlit(int, int, const CalendarPicture &) override { ++ops; }
    qint32 rgbOf(qint32 c) const override { return c & 0xFFFFFF; }
};

// Data for 2024-2034: three daily schedules (one all-day), holidays from a file, a diary per day.
struct Fixture {
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2029, 6, 15), QTime(12, 0))};

    Fixture()
    {
        setClock(&clock);
        const QString root = dir.path();
        const QStringList schedules{
            BuildScheduleLine(QStringLiteral("20240101"), 9, 30, 10, 0, 1, 0, 2034, 12, 31,
                              QStringLiteral("朝会 第一会議室"), QString(), false),
            BuildScheduleLine(QStringLiteral("20240101"), 13, 0, 0, 0, 1, 0, 2034, 12, 31,
                              QStringLiteral("打ち合わせ"), QString(), false),
            BuildScheduleLine(QStringLiteral("20240101"), 0, 0, 0, 0, 1, 1, 2034, 12, 31,
                              QStringLiteral("週次の作業"), QString(), true),
        };
        writeFileAtomic(root + QStringLiteral("/Schedule.dat"),
                        encodeText(joinLinesCrLf(schedules), TextEncoding::Utf8Bom));
        writeFileAtomic(root + QStringLiteral("/Holiday.dat"),
                        encodeText(joinLinesCrLf({QStringLiteral("0520,2000,2040,創立記念日")}),
                                   TextEncoding::Utf8Bom));
        for (QDate d(2024, 1, 1); d <= QDate(2034, 12, 31); d = d.addDays(1)) {
            const QString month = root + QStringLiteral("/Diary/") + d.toString(QStringLiteral("yyyyMM"));
            QDir().mkpath(month);
            QFile f(month + QLatin1Char('/') + d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write("diary\r\n");
        }
    }
    ~Fixture() { setClock(nullptr); }

    void load(TKWCalendar &w) const
    {
        w.LoadHolidayFile(dir.path() + QStringLiteral("/Holiday.dat"));
        w.LoadScheduleFile(dir.path() + QStringLiteral("/Schedule.dat"));
        w.SetDiaryFolder(dir.path() + QStringLiteral("/Diary"));
        w.SetPictureDelLineS(SmallCrossPicture());
        w.SetMonthNameShow(true);
        w.SetFrameMonth(true);
        w.SetFrame3D(true);
        w.SetDate(CalendarDate(2029, 6, 20));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// 12 × 178 = 2136 and 10 × 138 = 1380 pixels hold the largest grid with a 12-pixel font.
constexpr int kGridW = 2140, kGridH = 1390;
// 12 columns of 8 × 22 + 6 = 182 pixels; 32 rows of 16 pixels below the title.
constexpr int kListW = 2190, kListH = 540;

void BM_PaintGrid12x10(benchmark::State &state)
{
    TKWCalendar w;
    w.resize(kGridW, kGridH);
    fixture().load(w);
    // Columns widen when the stand-in face's digits need it: twelve blocks across whatever their width.
    w.resize(12 * (8 * w.Core().XLen() + 2) + 4, kGridH);
    w.LayoutPass();
    if (w.Core().Layout().blocks.size() != 120)
        state.SkipWithError("not a 12 x 10 grid");
    for (auto _ : state) {
        w.Paint();
        benchmark::DoNotOptimize(w.Picture().constBits());
    }
    state.counters["months"] = double(w.Core().Layout().blocks.size());
}
BENCHMARK(BM_PaintGrid12x10)->Unit(benchmark::kMillisecond);

void BM_PaintList12(benchmark::State &state)
{
    TKWCalendar w;
    w.resize(kListW, kListH);
    fixture().load(w);
    w.SetList(true);
    w.SetShowRokuList(true);
    w.LayoutPass();
    if (w.Core().Layout().blocks.size() != 12)
        state.SkipWithError("not 12 list columns");
    for (auto _ : state) {
        w.Paint();
        benchmark::DoNotOptimize(w.Picture().constBits());
    }
    state.counters["months"] = double(w.Core().Layout().blocks.size());
}
BENCHMARK(BM_PaintList12)->Unit(benchmark::kMillisecond);

// The main window's usual size: two by two months, and two list columns.
void BM_PaintGrid2x2(benchmark::State &state)
{
    TKWCalendar w;
    w.resize(400, 300);
    fixture().load(w);
    for (auto _ : state) {
        w.Paint();
        benchmark::DoNotOptimize(w.Picture().constBits());
    }
    state.counters["months"] = double(w.Core().Layout().blocks.size());
}
BENCHMARK(BM_PaintGrid2x2)->Unit(benchmark::kMillisecond);

void BM_PaintList2(benchmark::State &state)
{
    TKWCalendar w;
    w.resize(400, 540);
    fixture().load(w);
    w.SetList(true);
    for (auto _ : state) {
        w.Paint();
        benchmark::DoNotOptimize(w.Picture().constBits());
    }
    state.counters["months"] = double(w.Core().Layout().blocks.size());
}
BENCHMARK(BM_PaintList2)->Unit(benchmark::kMillisecond);

// The drawing logic alone (geometry, lookups, texts built), on a canvas that draws nothing.
// The drawing logic alone, on a canvas that draws nothing.
void drawOnly(benchmark::State &state, int width, int height, bool list)
{
    TKWCalendar w;
    w.resize(width, height);
    fixture().load(w);
    if (list) {
        w.SetList(true);
        w.SetShowRokuList(true);
    }
    NullCanvas canvas;
    for (auto _ : state) {
        canvas.ops = 0;
        w.LayoutPass();
        CalendarPictures pictures;
        pictures.delLineS = pictures.delLineSBase = SmallCrossPicture();
        CalendarPainter painter(w.Core(), w.Core().Layout(), canvas,
                                CalendarPaintData{&w.Schedules(), &w.Diary(), &w.PcRunTimes()}, pictures,
                                QDate(2029, 6, 15));
        painter.Paint(width, height);
    }
    state.counters["ops"] = canvas.ops;
}

void BM_DrawOnlyGrid12x10(benchmark::State &state) { drawOnly(state, kGridW, kGridH, false); }
BENCHMARK(BM_DrawOnlyGrid12x10)->Unit(benchmark::kMillisecond);

void BM_DrawOnlyList12(benchmark::State &state) { drawOnly(state, kListW, kListH, true); }
BENCHMARK(BM_DrawOnlyList12)->Unit(benchmark::kMillisecond);

// A mouse move over the largest grid that finds no day (the gap right of the last column):
// the whole hit-test pass as every mouse move runs it.
void BM_MouseMoveMissGrid12x10(benchmark::State &state)
{
    TKWCalendar w;
    w.resize(kGridW, kGridH);
    fixture().load(w);
    for (auto _ : state) {
        w.MoveMouseDay(kGridW - 1, kGridH - 1);
        benchmark::DoNotOptimize(w.GetClickDate());
    }
    if (w.GetClickDate() != 0)
        state.SkipWithError("hit a day");
}
BENCHMARK(BM_MouseMoveMissGrid12x10)->Unit(benchmark::kMicrosecond);

// The hit test itself on a ready layout.
void BM_HitTestMissGrid12x10(benchmark::State &state)
{
    TKWCalendar w;
    w.resize(kGridW, kGridH);
    fixture().load(w);
    w.LayoutPass();
    const CalendarLayout layout = w.Core().Layout();
    for (auto _ : state)
        benchmark::DoNotOptimize(HitTestCalendar(layout, kGridW - 1, kGridH - 1));
}
BENCHMARK(BM_HitTestMissGrid12x10)->Unit(benchmark::kMicrosecond);

// --dump-images DIR: the pictures the benchmarks paint, and a few other looks of the same data,
// as PNG files, so that two builds can be compared pixel for pixel.
int dumpImages(const QString &dir)
{
    struct Look {
        const char *name;
        int width, height;
        std::function<void(TKWCalendar &)> set;
    };
    const std::vector<Look> looks{
        {"grid12x10", kGridW, kGridH, [](TKWCalendar &) {}},
        {"grid12x10-shadow-weekno", kGridW, kGridH,
         [](TKWCalendar &w) {
             w.SetShadow(true);
             w.SetShowWeekNo(true);
             w.SetGradationDirection(alLeft);
         }},
        {"grid12x10-plain", kGridW, kGridH,
         [](TKWCalendar &w) {
             w.SetFrame3D(false);
             w.SetFrameDay(false);
             w.SetMarkPastDay(false);
             w.SetGradationDirection(alNone);
         }},
        {"list12", kListW, kListH,
         [](TKWCalendar &w) {
             w.SetList(true);
             w.SetShowRokuList(true);
         }},
        {"list12-shadow-weekno", kListW, kListH,
         [](TKWCalendar &w) {
             w.SetList(true);
             w.SetShadow(true);
             w.SetShowWeekNo(true);
         }},
        {"grid2x2", 400, 300, [](TKWCalendar &) {}},
        {"list2", 400, 540, [](TKWCalendar &w) { w.SetList(true); }},
    };
    QDir().mkpath(dir);
    for (const Look &look : looks) {
        TKWCalendar w;
        w.resize(look.width, look.height);
        fixture().load(w);
        look.set(w);
        // Twice: the second paint is drawn from whatever the first one left cached.
        w.Paint();
        const QImage first = w.Picture().copy();
        w.Paint();
        if (w.Picture() != first) {
            std::fprintf(stderr, "%s: the second paint differs from the first\n", look.name);
            return 1;
        }
        if (!first.save(dir + QLatin1Char('/') + QLatin1String(look.name) + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && !std::strcmp(argv[1], "--dump-images"))
        return dumpImages(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
