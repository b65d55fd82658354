// The main window and the data files on disk: other programs (sync tools, other editors) may
// change a memo, the schedule or holiday file or the shown diary day while the program runs. A
// watcher on the data folders and files, a look when the program becomes active and one at every
// autosave find such changes; the stores decide what to do (take the new version in, or keep both).
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "calendar/Diary.h"
#include "calendar/KWCalendar.h"
#include "memo/ZTMain.h"

namespace zt {

void TfrmMemo::memoTextReloaded(int i)
{
    TMemoEdit *m = memo(i);
    if (!m)
        return;
    // The caret, the selection and the scroll stay where they were, as far as the new text
    // reaches.
    const QTextCursor old = m->textCursor();
    const int anchor = old.anchor(), position = old.position();
    const int top = m->firstVisibleLine();
    m->setMemoText(mpStore->text(i));
    m->setReadOnly(mpStore->isLoadFailed(i));
    QTextDocument *doc = m->document();
    const int last = doc->characterCount() - 1;
    QTextCursor c(doc);
    c.setPosition(qBound(0, anchor, last));
    c.setPosition(qBound(0, position, last), QTextCursor::KeepAnchor);
    m->setTextCursor(c);
    m->setFirstVisibleLine(qBound(0, top, qMax(0, doc->blockCount() - 1)));
}

void TfrmMemo::WatchDataFiles()
{
    if (!mpWatcher) {
        mpWatcher = new QFileSystemWatcher(this);
        mpWatchDelay = new QTimer(this);
        mpWatchDelay->setSingleShot(true);
        // A sync tool writes a file in several steps; one look after the last of them.
        mpWatchDelay->setInterval(300);
        connect(mpWatchDelay, &QTimer::timeout, this, &TfrmMemo::CheckOutsideChanges);
        connect(mpWatcher, &QFileSystemWatcher::fileChanged, mpWatchDelay, qOverload<>(&QTimer::start));
        connect(mpWatcher, &QFileSystemWatcher::directoryChanged, mpWatchDelay,
                qOverload<>(&QTimer::start));
    }
    QStringList files;
    for (int i = 0; i < kMemoSlots; ++i)
        files << GetFileNameMemo(i, false);
    files << GetFileNameSchedule(false) << GetFileNameHoliday(false);
    if (KWCalendar1) {
        const QDate shown = KWCalendar1->Core().Diary().DiaryReadDate();
        if (shown.isValid() && !GetDiaryFolder(false).isEmpty())
            files << DiaryFileName(GetDiaryFolder(false), shown);
    }
    QSet<QString> dirs;
    QStringList present;
    for (const QString &f : files) {
        const QFileInfo fi(f);
        dirs.insert(fi.absolutePath());
        // A file replaced by a rename is a new file: the watch on the old one is gone, so the
        // present files are watched afresh at every look.
        if (fi.exists())
            present << fi.absoluteFilePath();
    }
    const QStringList watchedFiles = mpWatcher->files();
    const QStringList watchedDirs = mpWatcher->directories();
    QStringList add;
    for (const QString &f : present) {
        if (!watchedFiles.contains(f))
            add << f;
    }
    for (const QString &d : dirs) {
        if (!watchedDirs.contains(d) && QFileInfo(d).isDir())
            add << d;
    }
    if (!add.isEmpty())
        mpWatcher->addPaths(add);
}

void TfrmMemo::CheckOutsideChanges()
{
    if (!mbCreated)
        return;
    if (mnStoreCommand > 0) {
        // A store command waits for the user's answer; look again when it is done.
        mpWatchDelay->start();
        return;
    }
    mpStore->ReloadChangedMemos();
    if (KWCalendar1) {
        KWCalendarCore &core = KWCalendar1->Core();
        const bool holidays = core.Holidays().IsHolidayFileChangedOutside();
        if (holidays)
            ReloadHolidays();
        // Month-end schedules follow the holidays of their load.
        const bool schedules = core.Schedules().IsScheduleFileChangedOutside() || holidays;
        if (schedules)
            ReloadSchedules();
        const DiaryResult d = core.Diary().ReloadIfChangedOutside();
        if (d.status != DiaryStatus::Nothing)
            core.Refresh();
        ReportDiaryResult(d);
        if (holidays || schedules || d.status == DiaryStatus::Read)
            UpdateDayInfo();
    }
    ShowCalendarNotices();
    WatchDataFiles();
}

void TfrmMemo::ShowCalendarNotices()
{
    if (!KWCalendar1)
        return;
    KWCalendarCore &core = KWCalendar1->Core();
    QStringList notices = core.Holidays().TakeNotices();
    notices << core.Schedules().TakeNotices() << core.Diary().TakeNotices();
    if (!notices.isEmpty())
        mBoxes->show(notices.join(QStringLiteral("\r\n\r\n")), QString(), BoxIcon::Information,
                     BoxButtons::Ok);
}

}  // namespace zt
