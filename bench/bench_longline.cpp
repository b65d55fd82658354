// A memo that is one very long line: what a focused, idle editor costs while its caret blinks, and
// what one typed key costs (the edit, the layout and the repaint it causes). Run with
// QT_QPA_PLATFORM=offscreen; the figures are CPU time of the process, not wall time, so a busy
// machine does not inflate them.
//
// ZETTO_BENCH_IDLE_SECONDS sets the idle span (20 by default); the idle counter is always given
// per 20 s. The 100-character memo is the reference: what an idle caret costs when the line does
// not matter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <ctime>

#include "memo/MemoStore.h"
#include "memo/TMemoEdit.h"
#include "memo/ZTMainShared.h"

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Japanese and ASCII mixed, as a pasted log or a minified file would be, without a line break.
QString longLine(qsizetype chars)
{
    const QString piece = QStringLiteral("長い一行のメモ text without breaks 1234567890, ");
    QString s;
    s.reserve(chars + piece.size());
    while (s.size() < chars)
        s += piece;
    s.truncate(chars);
    return s;
}

// The event loop as the program runs it: asleep until a timer or an event wakes it.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main window's memo editor with the stored default font, shown and focused, the caret at
// the end of the line (where typing goes on).
struct Editor {
    zt::TMemoEdit edit;
    explicit Editor(qsizetype chars, bool wrap = false)
    {
        edit.setFont(zt::FontFromSpec(zt::MemoStore::defaultMemoFont()));
        edit.setWordWrap(wrap);
        edit.setMemoText(longLine(chars));
        edit.resize(800, 500);
        edit.show();
        edit.activateWindow();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        edit.moveCursor(QTextCursor::End);
        runEvents(300);
    }
};

void BM_LongLineIdle(benchmark::State &state)
{
    const int seconds = qEnvironmentVariableIsSet("ZETTO_BENCH_IDLE_SECONDS")
                            ? qEnvironmentVariableIntValue("ZETTO_BENCH_IDLE_SECONDS")
                            : 20;
    Editor e(state.range(0));
    double used = 0;
    quint64 draws = 0;
    for (auto _ : state) {
        const quint64 d0 = e.edit.caretLineDraws();
        const double c0 = cpuMs();
        runEvents(seconds * 1000);
        used = cpuMs() - c0;
        draws = e.edit.caretLineDraws() - d0;
    }
    if (!e.edit.hasFocus())
        state.SkipWithError("the editor has no focus: the caret does not blink");
    state.counters["cpu_ms_per_20s"] = used * 20.0 / seconds;
    // Full drawings of the caret's long line while idle: a blink should need none.
    state.counters["line_draws"] = double(draws);
}
BENCHMARK(BM_LongLineIdle)->Arg(100)->Arg(190 * 1024)->Arg(3 * 1024 * 1024)->Iterations(1)->Unit(benchmark::kSecond);

void longLineKeys(benchmark::State &state, bool wrap)
{
    Editor e(state.range(0), wrap);
    int keys = 0;
    const double c0 = cpuMs();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&e.edit, &press);
        QCoreApplication::sendEvent(&e.edit, &release);
        // The repaint the key asked for.
        QCoreApplication::processEvents();
        ++keys;
    }
    state.counters["cpu_ms_per_key"] = (cpuMs() - c0) / std::max(1, keys);
}

void BM_LongLineKey(benchmark::State &state)
{
    longLineKeys(state, false);
}
BENCHMARK(BM_LongLineKey)->Arg(190 * 1024)->Arg(3 * 1024 * 1024)->Iterations(20)->Unit(benchmark::kMillisecond);

// The same in word-wrap mode, where the line is many rows of the view.
void BM_LongLineKeyWrapped(benchmark::State &state)
{
    longLineKeys(state, true);
}
BENCHMARK(BM_LongLineKeyWrapped)->Arg(190 * 1024)->Arg(3 * 1024 * 1024)->Iterations(20)->Unit(benchmark::kMillisecond);

// Putting the memo into a shown editor and drawing it once: what opening such a memo costs.
void BM_LongLineFill(benchmark::State &state)
{
    const QString text = longLine(state.range(0));
    double used = 0;
    for (auto _ : state) {
        zt::TMemoEdit edit;
        edit.setFont(zt::FontFromSpec(zt::MemoStore::defaultMemoFont()));
        edit.setWordWrap(false);
        edit.resize(800, 500);
        edit.show();
        QCoreApplication::processEvents();
        const double c0 = cpuMs();
        edit.setMemoText(text);
        edit.repaint();
        used += cpuMs() - c0;
    }
    state.counters["cpu_ms_per_fill"] = used / double(state.iterations());
}
BENCHMARK(BM_LongLineFill)->Arg(190 * 1024)->Arg(3 * 1024 * 1024)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
