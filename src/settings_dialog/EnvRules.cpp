/*
 * Supplies the settings dialog with fixed lists, tables and small decisions that need no widget:
 * format texts for the combo boxes, correction of stored numbers, the rules of the sound rows and
 * the calendar colour table. The lists and tables are function-local statics, built on the first
 * call and returned by const reference, so references and element addresses stay valid while the
 * program runs. ZTEnv.cpp depends on this when it works out a sound row's index from its address
 * and when its click handlers hold on to a row. Order matters as much as content, because a combo
 * box index is turned back into text through the same list.
 */
#include "settings_dialog/EnvRules.h"

#include <QDir>
#include <QFileInfo>

#include "settings/ZTIniFile.h"
#include "settings_dialog/ZettoVersion.h"

namespace zt {

namespace {

// The twelve date forms shared by the insert formats: (date, two-digit fields, kanji separators).
struct DateForm {
    // Holds UTF-8 text, since some forms contain kanji; it has to be decoded with fromUtf8.
    const char *date;
    // Chooses zero-padded hours, minutes and seconds to match a zero-padded month and day.
    // "yy/m/d" has false here although its year has two digits.
    bool bTwoDigits;
    bool bKanji;
};
// The order here is the order shown in the combo boxes. A new form adds up to three entries to the
// date list and six to the date-time list.
constexpr DateForm kDateForms[] = {
    {"yy/m/d", false, false},       {"yy/mm/dd", true, false},       {"yyyy/m/d", false, false},
    {"yyyy/mm/dd", true, false},    {"yyyy年m月d日", false, true},   {"yyyy年mm月dd日", true, true},
    {"e/m/d", false, false},        {"ee/mm/dd", true, false},       {"ge/m/d", false, false},
    {"gee/mm/dd", true, false},     {"gge年m月d日", false, true},    {"ggee年mm月dd日", true, true},
};
const char *const kWeekdays[] = {"", "(aaa)", "(aaaa)"};

// Builds the time half so that padding and separators agree with the date half: "yyyy/mm/dd" with
// seconds gets "hh:nn:ss", "yyyy年m月d日" without seconds gets "h時n分". Minutes are written n because
// m already means the month in these formats.
QString timePart(const DateForm &f, bool bSeconds)
{
    if (f.bKanji) {
        const QString s = f.bTwoDigits ? QStringLiteral("hh時nn分") : QStringLiteral("h時n分");
        return bSeconds ? s + (f.bTwoDigits ? QStringLiteral("ss秒") : QStringLiteral("s秒")) : s;
    }
    const QString s = f.bTwoDigits ? QStringLiteral("hh:nn") : QStringLiteral("h:n");
    return bSeconds ? s + (f.bTwoDigits ? QStringLiteral(":ss") : QStringLiteral(":s")) : s;
}

}  // namespace

// Twelve forms with three weekday endings make 36 entries; one is skipped and "yyyymmdd" is added,
// so the list again has 36.
const QStringList &DateFormatItems()
{
    static const QStringList items = [] {
        QStringList l;
        for (const DateForm &f : kDateForms) {
            for (const char *w : kWeekdays) {
                // The list never had the long weekday after the four-digit short date.
                if (qstrcmp(f.date, "yyyy/m/d") == 0 && qstrcmp(w, "(aaaa)") == 0)
                    continue;
                l << QString::fromUtf8(f.date) + QString::fromUtf8(w);
            }
        }
        l << QStringLiteral("yyyymmdd");
        return l;
    }();
    return items;
}

const QStringList &DateTimeFormatItems()
{
    static const QStringList items = [] {
        QStringList l;
        // Seconds are the outermost loop, so entries 0 to 35 have no seconds and 36 to 71 repeat
        // the same order with them; the two compact forms follow as 72 and 73. No weekday ending
        // is skipped here, unlike in the date list.
        for (bool bSeconds : {false, true})
            for (const DateForm &f : kDateForms)
                for (const char *w : kWeekdays)
                    l << QString::fromUtf8(f.date) + QString::fromUtf8(w) + u' ' + timePart(f, bSeconds);
        l << QStringLiteral("yyyymmdd hhnnss") << QStringLiteral("yyyymmddhhnnss");
        return l;
    }();
    return items;
}

const QStringList &MonthFormatItems()
{
    static const QStringList items{
        QStringLiteral("yy/m"),     QStringLiteral("yy/mm"),      QStringLiteral("yyyy/m"),
        QStringLiteral("yyyy/mm"),  QStringLiteral("yy年m月"),    QStringLiteral("yy年mm月"),
        QStringLiteral("yyyy年m月"), QStringLiteral("yyyy年mm月"), QStringLiteral("e/m"),
        QStringLiteral("ee/mm"),    QStringLiteral("e年m月"),     QStringLiteral("ee年mm月"),
        QStringLiteral("ge/m"),     QStringLiteral("gee/mm"),     QStringLiteral("gge年m月"),
        QStringLiteral("ggee年mm月"),
    };
    return items;
}

// Four plain times come first, then each of the four markers with each time, 4 + 4 * 4 = 20
// entries. The markers differ only in case or slash, so a stored text must match exactly to find
// its entry.
const QStringList &BalloonHintFormatItems()
{
    static const QStringList items = [] {
        QStringList l;
        const QStringList times{QStringLiteral("hh:nn"), QStringLiteral("h:n"), QStringLiteral("hh時nn分"),
                                QStringLiteral("h時n分")};
        l << times;
        for (const char *marker : {"AM/PM", "AMPM", "am/pm", "Am/Pm"})
            for (const QString &t : times)
                l << QString::fromLatin1(marker) + u' ' + t;
        return l;
    }();
    return items;
}

// The position is also the number stored for the gradation: 0, 1 and 2 must keep the meaning that
// GradationDirectionOf gives them.
const QStringList &GradationItems()
{
    static const QStringList items{QStringLiteral("上から下"), QStringLiteral("左から右"), QStringLiteral("無し")};
    return items;
}

// The comparison is exact and case-sensitive. The -1 for an unknown text can go straight to
// setCurrentIndex, which then selects nothing.
int ItemIndexOf(const QStringList &items, const QString &text)
{
    return int(items.indexOf(text));
}

// Examples: a week-number minimum of 9 under {1, 7, 3, 3} becomes the fallback 3, while an alarm
// time of 400 under {0, 360, -1, -1} is clamped to 360 and -5 to 0.
int LoadSpinValue(const SpinRule &rule, int nStored)
{
    if (nStored >= rule.nMin && nStored <= rule.nMax)
        return nStored;
    // Zero counts as a real fallback; only a negative number asks for clamping.
    if (rule.nFallback >= 0)
        return rule.nFallback;
    return qBound(rule.nMin, nStored, rule.nMax);
}

int CorrectGradationType(int nStored)
{
    return (nStored >= 0 && nStored <= 3) ? nStored : 0;
}

// Both 0 and the item-less 3 end in alTop, as does any number other than 1 and 2.
TKWGradationType GradationDirectionOf(int nType)
{
    return nType == 1 ? alLeft : nType == 2 ? alNone : alTop;
}

QString WeekNoLabel(int nMin)
{
    if (nMin == 3)
        return QStringLiteral("ISO規格値");
    if (nMin == 1)
        return QStringLiteral("USA規格値");
    return QStringLiteral("オリジナル値");
}

// The number is QString::size(), which counts UTF-16 units: "---" gives "3 Byte", and so do three
// kanji.
QString SeparatorLengthText(const QString &sSeparator)
{
    return QString::number(sSeparator.size()) + QStringLiteral(" Byte");
}

// Order is a contract with the dialog: positions 3, 4 and 5 are the three schedule patterns that
// GetSoundFileNameSchedule reads, and the balloon page takes its row with back(). The balloon row
// has an empty caption because that page shows none.
const QList<WaveRow> &WaveRows()
{
    static const QList<WaveRow> rows{
        {"txtWav01", "cmdRefWav01", "cmdPlayWav01", "本日予定あり（起動時のバルーンヒント）：", REG_SoundTodayON,
         "本日予定ありのWaveファイルを指定"},
        {"txtWav02", "cmdRefWav02", "cmdPlayWav02", "本日予定なし（起動時のバルーンヒント）：", REG_SoundTodayOFF,
         "本日予定なしのWaveファイルを指定"},
        {"txtWav11", "cmdRefWav11", "cmdPlayWav11", "警告（アラーム）：", REG_SoundAlarm,
         "警告（アラーム）のWaveファイルを指定"},
        {"txtWav21", "cmdRefWav21", "cmdPlayWav21", "予定時刻（パターン１）：", REG_SoundSchedule1,
         "予定時刻（パターン１）Waveファイルを指定"},
        {"txtWav22", "cmdRefWav22", "cmdPlayWav22", "予定時刻（パターン２）：", REG_SoundSchedule2,
         "予定時刻（パターン２）Waveファイルを指定"},
        {"txtWav23", "cmdRefWav23", "cmdPlayWav23", "予定時刻（パターン３）：", REG_SoundSchedule3,
         "予定時刻（パターン３）Waveファイルを指定"},
        {"txtWav41", "cmdRefWav41", "cmdPlayWav41", "", REG_SoundBalloonHint, "バルーンヒントのWaveファイルを指定"},
    };
    return rows;
}

QString WaveDialogStartName(const QString &sFieldText)
{
    return WavePlayDecision(sFieldText) == WavePlay::Play ? sFieldText : QString();
}

// A folder exists but is not a file, so it counts as Missing, as does a path that leads nowhere.
// An empty field is a separate case so that pressing play on it stays silent.
WavePlay WavePlayDecision(const QString &sFieldText)
{
    if (sFieldText.isEmpty())
        return WavePlay::Nothing;
    const QFileInfo fi(sFieldText);
    return fi.exists() && fi.isFile() ? WavePlay::Play : WavePlay::Missing;
}

QString WaveMissingText(const QString &sFieldText)
{
    return QStringLiteral("ファイルがありません\r\n") + sFieldText;
}

// The first folder that exists wins, the more specific one being tried first; the home folder is
// the last resort, so the result is not empty on a system without these sounds.
QString MediaFolderName()
{
    for (const char *dir : {"/usr/share/sounds/freedesktop/stereo", "/usr/share/sounds"}) {
        const QString s = QString::fromLatin1(dir);
        if (QFileInfo(s).isDir())
            return s;
    }
    return QDir::homePath();
}

// Each row ties a button to its setting and to the getter and setter of the calendar core, so one
// handler can serve them all. The row of cmdColor01 is here for its place and caption, but the
// dialog gives that button a handler of its own.
const QList<ColorButtonRow> &CalendarColorButtons()
{
    using C = KWCalendarCore;
    static const QList<ColorButtonRow> rows{
        {"cmdColor00", "年月の色", REG_CalendarColorMonth, &C::ColorMonth, &C::SetColorMonth},
        {"cmdColor01", "年月の背景色", REG_CalendarColorFillMonth, &C::ColorFillMonth, &C::SetColorFillMonth},
        {"cmdColor02", "曜日の背景色", REG_CalendarColorFillWeek, &C::ColorFillWeek, &C::SetColorFillWeek},
        {"cmdColor03", "曜日枠線の色", REG_CalendarColorFramWeek, &C::ColorFrameWeek, &C::SetColorFrameWeek},
        {"cmdColor10", "日曜の色", REG_CalendarColorSunday, &C::ColorSunday, &C::SetColorSunday},
        {"cmdColor11", "土曜の色", REG_CalendarColorSaturday, &C::ColorSaturday, &C::SetColorSaturday},
        {"cmdColor12", "平日の色", REG_CalendarColorWeekday, &C::ColorWeekday, &C::SetColorWeekday},
        {"cmdColor13", "休日の色（祝祭日）", REG_CalendarColorHoliday, &C::ColorHoliday, &C::SetColorHoliday},
        {"cmdColor14", "今日の色", REG_CalendarColorToday, &C::ColorToday, &C::SetColorToday},
        {"cmdColor15", "選択日の色", REG_CalendarBrushCurrentColor, &C::ColorCurrent, &C::SetColorCurrent},
        {"cmdColor16", "過去日の×マーク色", REG_CalendarColorMarkPastDay, &C::ColorMarkPastDay,
         &C::SetColorMarkPastDay},
        {"cmdColor17", "日付枠線の色", REG_CalendarColorFramDay, &C::ColorFrameDay, &C::SetColorFrameDay},
        {"cmdColor18", "表示月以外の日付色", REG_CalendarColorTrailingText, &C::ColorTrailingText,
         &C::SetColorTrailingText},
        {"cmdColor19", "週番号の色", REG_CalendarColorWeekNo, &C::ColorWeekNo, &C::SetColorWeekNo},
        {"cmdColor30", "予定マークの色", REG_CalendarColorSchedule, &C::ColorSchedule, &C::SetColorSchedule},
    };
    return rows;
}

QString MonthBackgroundQuestion()
{
    return QStringLiteral("年月の背景色を有効（または変更）する場合には「はい」\r\n"
                          "年月の背景色を無効にする場合には「いいえ」");
}

QString VersionText()
{
    return QStringLiteral("Ver.") + QStringLiteral(ZETTO_VERSION_FOUR);
}

QString MakerPageUrl()
{
    return QStringLiteral(ZETTO_MAKER_PAGE_URL);
}

}  // namespace zt
