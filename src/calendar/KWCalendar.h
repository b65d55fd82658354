#pragma once
// TKWCalendar: the program's month calendar control. A widget around KWCalendarCore (dates,
// properties, holidays, navigation) that adds the schedules, the diary, the fonts, the pen, the
// pictures, the drawing and the mouse: it paints the month grids or the list layout into an
// off-screen image and copies that to the screen, finds the day under a point and shows the day's
// hint.
//
// Hosts call ClickDay from their mouse-down handler and MoveMouseDay from their mouse-move
// handler, as the control's own mouse signals (OnMouseDown, OnMouseMove, OnDblClick) arrive.
#include "calendar/CalendarPainter.h"
#include "calendar/Diary.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/Schedules.h"
#include "settings/ZTIniFile.h"

#include <QFont>
#include <QFontMetrics>
#include <QHashFunctions>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>



namespace zt {

// Pixel height of a font as the cell metrics count it: its pixel size, or its point size at
// 96 dots per inch (9 points = 12 pixels); at least 1.
int CalendarFontPixelHeight(const QFont &font);

// Settings font <-> control font. The stored face name is kept (a Windows face stays named as it
// was, whatever face draws it); sizes are points.
QFont CalendarFontFromSpec(const FontSpec &fontSpec);
FontSpec CalendarFontToSpec(const QFont &font, qint32 nColor);

// Drawn texts of the control's two fonts, kept between paints: the same few hundred day numbers,
// names and titles are drawn again and again, and copying a small picture is much faster than
// laying out and rasterising the glyphs each time.
struct CalendarTextCache {
    // A text drawn once in one colour onto a transparent image, placed relative to the point the
    // text is drawn at.
    // Only the lines the text covers are kept, each as one run from its first covered pixel to
    // its last: most of a text's box is transparent, and skipping it is most of the work saved.
    struct Sprite {
        struct Run {
            int x = 0, y = 0, n = 0;  // the first pixel (relative to the point) and the count
            qsizetype first = 0;      // its index in pixels
        };
        std::vector<Run> runs;
        std::vector<QRgb> pixels;  // premultiplied ARGB
        QPoint offset;
    };
    using Key = std::pair<QString, QRgb>;
    QHash<Key, Sprite> day, month;
    // A text in one colour, or over its shadow in another, as it comes out laid on a background
    // of one colour: opaque lines that are copied wherever the image still shows that background
    // (the day numbers of a full paint), and the layers to lay on one by one elsewhere.
    struct Stamp {
        struct Row {
            int y = 0, x = 0, n = 0;  // relative to the point, as Sprite::Run
            qsizetype first = 0;      // its index in pixels
            int run[2] = {-1, -1};    // each layer's run on this line (-1: none)
            // The line as it last came out over a line of one other colour (a gradient's line
            // under a title or a weekday name): its index in overPixels (-1: none yet).
            QRgb over = 0;
            qsizetype overFirst = -1;
        };
        std::vector<Row> rows;
        std::vector<QRgb> pixels;  // opaque
        std::vector<QRgb> overPixels;
        int nLayers = 0;
        Sprite layers[2];  // the shadow first
        QPoint at[2];      // where each layer is laid, relative to the point
    };
    struct StampKey {
        QString text;
        QRgb color = 0, shadow = 0, ground = 0;
        QPoint shadowAt;
        bool month = false, shadowed = false;
        bool operator==(const StampKey &) const = default;
        friend size_t qHash(const StampKey &k, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, k.text, k.color, k.shadow, k.ground, k.shadowAt.x(), k.shadowAt.y(), k.month,
                              k.shadowed);
        }
    };
    QHash<StampKey, Stamp> stamps;
    // The measured glyph rectangles of the texts (CalendarImageCanvas::textInk).
    QHash<QString, QRect> dayInk, monthInk;
    // Month titles as they fit a width (CalendarImageCanvas::elidedText).
    QHash<std::pair<QString, int>, QString> monthFit;
    void clear()
    {
        stamps.clear();
        monthFit.clear();
        day.clear();
        month.clear();
        dayInk.clear();
        monthInk.clear();
    }
};

// The canvas of the control: the off-screen image (RGB32, so the AND operation works). Spans and
// rectangles are written straight into the image; text, shapes and pictures go through QPainter.
class CalendarImageCanvas : public ICalendarCanvas {
public:
    // The image must stay alive and unshared while the canvas exists. cache may be null.
    CalendarImageCanvas(QImage &image, const QPalette &palette, const QFont &dayFont, const QFont &monthFont,
                        CalendarTextCache *cache = nullptr);

    void setPenColor(qint32 color) override;
    void setBrushColor(qint32 color) override;
    void setFont(CalendarFont font) override;
    void setFontColor(qint32 color) override;
    void rectangle(int l, int t, int r, int b) override;
    void roundRect(int l, int t, int r, int b, int ellipseW, int ellipseH) override;
    void ellipse(int l, int t, int r, int b) override;
    void fillRect(int l, int t, int r, int b) override;
    void line(int x1, int y1, int x2, int y2) override;
    void textOut(int x, int y, const QString &text) override;
    // With a cache, on a full paint's background: both copies laid on as one stamp, without
    // going through textOut.
    void shadowedTextOut(int x, int y, int sx, int sy, qint32 shadowColor, qint32 color,
                         const QString &text) override;
    void textRect(int l, int t, int r, int b, int x, int y, const QString &text) override;
    void andBlit(int x, int y, const CalendarPicture &picture) override;
    qint32 rgbOf(qint32 color) const override;
    QRect textInk(const QString &text) const override;
    QString elidedText(const QString &text, int nWidth) const override;

private:
    QColor color(qint32 c) const;
    QRgb rgb(qint32 c) const;
    void fill(int l, int t, int r, int b, QRgb c);
    // Pixels of the rectangle may have changed (see mTouchedRight).
    void touch(const QRect &rect);
    void drawText(int x, int y, const QString &text);
    // The cached drawing of the text in the current font and a colour.
    const CalendarTextCache::Sprite &sprite(const QString &text, QRgb color);
    // The text in color at (x, y), over a shadow in shadowColor at shadowAt from it when shadowed,
    // on an image that was filled with mGround; see CalendarTextCache::Stamp.
    void stamp(int x, int y, const QString &text, QRgb color, bool bShadowed, QRgb shadowColor, QPoint shadowAt);
    // The sprite laid over the image (source over) at the point, cut to the image and to mClip
    // when set.
    void blend(int x, int y, const CalendarTextCache::Sprite &sprite);

    QRgb *mBits = nullptr;  // taken before the painter starts, so nothing detaches later
    qsizetype mStride = 0;  // pixels per line
    int mWidth = 0, mHeight = 0;
    QPainter mPainter;
    QPalette mPalette;
    QFont mDayFont, mMonthFont;
    QFontMetrics mDayMetrics, mMonthMetrics;
    CalendarTextCache *mCache = nullptr;
    CalendarFont mFont = CalendarFont::Day;
    QRgb mPenRgb = 0, mBrushRgb = 0, mFontRgb = 0;
    // The cut textRect asks for, while it draws (empty: none).
    QRect mClip;
    // After a fill of the whole image in mGround: per line, the rightmost pixel drawn on since in
    // another colour (-1: none); every pixel right of it still is mGround. A fill of what still
    // is mGround is left out, and a text laid there is copied as it comes out on mGround.
    bool mbGround = false;
    QRgb mGround = 0;
    std::vector<int> mTouchedRight;
    // Each font's ascent as the painter measures it (-1: not measured yet).
    int mDayAscent = -1, mMonthAscent = -1;
    // The stored values they came from (at first a value no 32-bit colour has).
    static constexpr qint64 kNoColor = -(qint64(1) << 40);
    qint64 mPenValue = kNoColor, mBrushValue = kNoColor, mFontColorValue = kNoColor;
    int mAscent = 0;
    // The last picture andBlit laid on, and its pixels as image pixels.
    bool mbAndPicture = false;
    CalendarPicture mAndPicture;
    std::array<QRgb, CalendarPicture::kSize * CalendarPicture::kSize> mAndRgb{};
};

class TKWCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TKWCalendar(QWidget *parent = nullptr);
    ~TKWCalendar() override;

    KWCalendarCore &Core() { return mCore; }
    const KWCalendarCore &Core() const { return mCore; }

    // ---- drawing --------------------------------------------------------------------------------
    // Draws everything (background shape and layout) into the off-screen image and shows it.
    virtual void Paint();
    // The off-screen image as last drawn (drawn now if anything is pending).
    QImage Picture();
    // Metrics, first and last month and block positions for the widget's present size and font
    // (Core().Layout() then holds them).
    void LayoutPass();

    // ---- mouse ----------------------------------------------------------------------------------
    // Selects the day under the point (hosts call it on every button press).
    void ClickDay(int nX, int nY);
    // Finds the day under the point and, with HintShowPop, shows its hint when the day changed.
    void MoveMouseDay(int nX, int nY);
    TDateTime GetClickDate() const { return mCore.GetClickDate(); }
    TDateTime GetDblClickDate() const { return mCore.GetDblClickDate(); }
    void SetMousePosition(int nX, int nY) { mCore.SetMousePosition(nX, nY); }
    // The hint text last built by MoveMouseDay.
    QString Hint() const { return msHint; }
    QMenu *PopupMenu() const { return mPopupMenu; }
    void SetPopupMenu(QMenu *menu) { mPopupMenu = menu; }

    // ---- date state and navigation --------------------------------------------------------------
    TDateTime Date() const { return mCore.Date(); }
    void SetDate(TDateTime dt) { mCore.SetDate(dt); }
    void SetSelectDate(TDateTime dt) { mCore.SetSelectDate(dt); }
    TDateTime GetSelectDate() const { return mCore.GetSelectDate(); }
    TDateTime DateTop() const { return mCore.DateTop(); }
    TDateTime DateLast() const { return mCore.DateLast(); }
    bool IsChangeCalendar(TDateTime dtCurrent, TDateTime dtTop, TDateTime dtLast)
    {
        return mCore.IsChangeCalendar(dtCurrent, dtTop, dtLast);
    }
    void PrevYear() { mCore.PrevYear(); }
    void NextYear() { mCore.NextYear(); }
    void PrevMonth() { mCore.PrevMonth(); }
    void NextMonth() { mCore.NextMonth(); }
    void PrevWeek() { mCore.PrevWeek(); }
    void NextWeek() { mCore.NextWeek(); }
    void PrevDay() { mCore.PrevDay(); }
    void NextDay() { mCore.NextDay(); }
    void MoveDay() { mCore.MoveDay(); }
    void ShowToday() { mCore.ShowToday(); }
    int GetDaySpan(QString &sYYYYMMDD, QString &sSpan) const { return mCore.GetDaySpan(sYYYYMMDD, sSpan); }
    QString GetDaySpan2(TDateTime dt) const { return mCore.GetDaySpan2(dt); }
    qint32 GetDateColor(TDateTime dt) const { return mCore.GetDateColor(dt); }
    static QString YYYYMMDDtoKey(int nYYYY, int nMM, int nDD) { return zt::YYYYMMDDtoKey(nYYYY, nMM, nDD); }
    static QString YYYYMMDDHHNNtoKey(int nYYYY, int nMM, int nDD, int nHH, int nNN)
    {
        return zt::YYYYMMDDHHNNtoKey(nYYYY, nMM, nDD, nHH, nNN);
    }
    static QString YYYYMMDDHHNNAlarmtoKey(int nYYYY, int nMM, int nDD, int nHH, int nNN, int nAlarm)
    {
        return zt::YYYYMMDDHHNNAlarmtoKey(nYYYY, nMM, nDD, nHH, nNN, nAlarm);
    }

    // ---- holidays, vocabulary -------------------------------------------------------------------
    bool LoadHolidayFile(const QString &sFileName) { return mCore.LoadHolidayFile(sFileName); }
    WriteResult SaveHolidayFile() { return mCore.SaveHolidayFile(); }
    bool IsHoliday(const QString &sKey) const { return mCore.IsHoliday(sKey); }
    QString GetHolidayName(const QString &sKey) const { return mCore.GetHolidayName(sKey); }
    bool IsCurrentHoliday() const { return mCore.IsCurrentHoliday(); }
    QString GetCurrentHolidayName() const { return mCore.GetCurrentHolidayName(); }
    QString GetRokuyou(TDateTime dt) const { return mCore.GetRokuyou(dt); }
    QString GetMonthName(int nMonth, bool bKanji) const { return mCore.GetMonthName(nMonth, bKanji); }

    // ---- schedules (the core's schedule tables) ------------------------------------------------
    ScheduleStore &Schedules() { return mCore.Schedules(); }
    const ScheduleStore &Schedules() const { return mCore.Schedules(); }
    void SetScheduleFileName(const QString &sFileName) { mCore.SetScheduleFileName(sFileName); }
    // Rebuilds the schedule tables from the file and repaints.
    bool LoadScheduleFile(const QString &sFileName) { return mCore.LoadScheduleFile(sFileName); }
    WriteResult SaveScheduleFile() { return mCore.SaveScheduleFile(); }
    // Adds or replaces a record, saves, reloads and repaints.
    WriteResult CreateScheduleRecord(int nLine, const QString &sYYYYMMDD, int nHH, int nNN, int nAlarm, int nOpen,
                                     int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2, const QString &sName,
                                     const QString &sURL, bool bAllDay)
    {
        return mCore.CreateScheduleRecord(nLine, sYYYYMMDD, nHH, nNN, nAlarm, nOpen, nLoop, nKind, nYYYY2, nMM2,
                                          nDD2, sName, sURL, bAllDay);
    }
    int GetScheduleCount(int nYYYY, int nMM, int nDD) const { return mCore.GetScheduleCount(nYYYY, nMM, nDD); }
    QString GetScheduleList(int nYYYY, int nMM, int nDD) const { return mCore.GetScheduleList(nYYYY, nMM, nDD); }
    QString GetScheduleName(const QString &sKey, int &nOpen, QString &sURL) const
    {
        return mCore.GetScheduleName(sKey, nOpen, sURL);
    }
    QString GetScheduleNameAlarm(const QString &sKey, int &nAlarm, QString &sHHNN) const
    {
        return mCore.GetScheduleNameAlarm(sKey, nAlarm, sHHNN);
    }
    bool IsPrevMonthSchedule(int nYYYY, int nMM, int nDD, int nLeft, int nY1, int nY2) const
    {
        return mCore.IsPrevMonthSchedule(nYYYY, nMM, nDD, nLeft, nY1, nY2);
    }

    // ---- diary and run time (the core's) --------------------------------------------------------
    DiaryStore &Diary() { return mCore.Diary(); }
    const DiaryStore &Diary() const { return mCore.Diary(); }
    PcRunTimeTable &PcRunTimes() { return mCore.PcRunTimes(); }
    QString DiaryFolder() const { return mCore.DiaryFolder(); }
    void SetDiaryFolder(const QString &s) { mCore.SetDiaryFolder(s); }
    IDiaryMemo *DiaryMemo() const { return mCore.DiaryMemo(); }
    void SetDiaryMemo(IDiaryMemo *memo) { mCore.SetDiaryMemo(memo); }
    IDiaryTitle *DiaryTitle() const { return mCore.DiaryTitle(); }
    void SetDiaryTitle(IDiaryTitle *title) { mCore.SetDiaryTitle(title); }
    bool IsDiary(const QString &sKey) const { return mCore.IsDiary(sKey); }
    DiaryResult ReadDiary(TDateTime dt) { return mCore.ReadDiary(dt); }
    // Writing may add or remove a diary mark: the layout is drawn again.
    DiaryResult WriteDiary(TDateTime dt);
    DiaryResult UpdateDiary();
    // The outcome of the diary save (or read) of the last change of day (click, ShowToday, day
    // steps): not ok() when the user has to be told.
    DiaryResult LastDiaryWrite() const { return mLastDiaryWrite; }
    bool IsPcRunTime(const QString &sKey) const { return mCore.IsPcRunTime(sKey); }
    int GetPcRunTimeNN(int nYYYY, int nMM, int nDD) const { return mCore.GetPcRunTimeNN(nYYYY, nMM, nDD); }
    QString GetPcRunInfoString(const QString &sKey) const { return mCore.GetPcRunInfoString(sKey); }

    // ---- fonts, pen, pictures -------------------------------------------------------------------
    QFont Font() const { return FFont; }
    qint32 FontColor() const { return FFontColor; }
    // Font's height sets the cell size.
    void SetFont(const QFont &font, qint32 nColor);
    void SetFont(const QFont &font) { SetFont(font, FFontColor); }
    QFont FontMonth() const { return FFontMonth; }
    // Also sets ColorMonth to the font's colour.
    void SetFontMonth(const QFont &font, qint32 nColor);
    void SetFontMonth(const QFont &font) { SetFontMonth(font, mCore.ColorMonth()); }
    FontSpec FontSpecOf() const { return CalendarFontToSpec(FFont, FFontColor); }
    void SetFontSpec(const FontSpec &fontSpec) { SetFont(CalendarFontFromSpec(fontSpec), fontSpec.color); }
    FontSpec FontMonthSpec() const { return CalendarFontToSpec(FFontMonth, mCore.ColorMonth()); }
    void SetFontMonthSpec(const FontSpec &fontSpec) { SetFontMonth(CalendarFontFromSpec(fontSpec), fontSpec.color); }
    // The faces the text is drawn with.
    QFont DrawFont() const { return mDrawFont; }
    QFont DrawFontMonth() const { return mDrawFontMonth; }

    qint32 PenColor() const { return FPenColor; }
    void SetPenColor(qint32 c);

    // The small past-day picture (16 × 16) and its base copy; without one the cross is drawn with
    // lines. The image is scaled to 16 × 16 when it has another size.
    void SetPictureDelLineS(const QImage &image);
    void SetPictureDelLineS(const CalendarPicture &picture);
    void ClearPictureDelLineS();
    const CalendarPicture &PictureDelLineS() const { return mPictures.delLineS; }
    // The list layout's schedule mark; no host sets one.
    void SetPictureSchedule(const QImage &image);
    // Stored only: nothing in these layouts draws them.
    void SetPictureDelLine(const QImage &image) { mPictureDelLine = image; }
    void SetPicturePin(const QImage &image) { mPicturePin = image; }
    void SetPictureHoliday(const QImage &image) { mPictureHoliday = image; }

    // ---- published properties (setters repaint when the value changes, unless noted) -----------
    bool List() const { return mCore.List(); }
    void SetList(bool b) { mCore.SetList(b); }
    TKWCalendarType Shape() const { return mCore.Shape(); }
    void SetShape(TKWCalendarType v) { mCore.SetShape(v); }
    TKWGradationType GradationDirection() const { return mCore.GradationDirection(); }
    void SetGradationDirection(TKWGradationType v) { mCore.SetGradationDirection(v); }
    qint32 BrushColor() const { return mCore.BrushColor(); }
    void SetBrushColor(qint32 c) { mCore.SetBrushColor(c); }
    qint32 BrushCurrentColor() const { return mCore.BrushCurrentColor(); }
    void SetBrushCurrentColor(qint32 c) { mCore.SetBrushCurrentColor(c); }
    QString MonthFormat() const { return mCore.MonthFormat(); }
    void SetMonthFormat(const QString &s) { mCore.SetMonthFormat(s); }
    QString SpanFormat() const { return mCore.SpanFormat(); }
    void SetSpanFormat(const QString &s) { mCore.SetSpanFormat(s); }
    QString DiaryFormat() const { return mCore.DiaryFormat(); }
    void SetDiaryFormat(const QString &s) { mCore.SetDiaryFormat(s); }
    bool MarkPastDay() const { return mCore.MarkPastDay(); }
    void SetMarkPastDay(bool b) { mCore.SetMarkPastDay(b); }
    bool FrameMonth() const { return mCore.FrameMonth(); }
    void SetFrameMonth(bool b) { mCore.SetFrameMonth(b); }
    bool FrameDay() const { return mCore.FrameDay(); }
    void SetFrameDay(bool b) { mCore.SetFrameDay(b); }
    bool Frame3D() const { return mCore.Frame3D(); }
    void SetFrame3D(bool b) { mCore.SetFrame3D(b); }
    bool Rokuyou() const { return mCore.Rokuyou(); }
    void SetRokuyou(bool b) { mCore.SetRokuyou(b); }
    bool ShowRoku() const { return mCore.ShowRoku(); }
    void SetShowRoku(bool b) { mCore.SetShowRoku(b); }
    bool ShowRokuList() const { return mCore.ShowRokuList(); }
    void SetShowRokuList(bool b) { mCore.SetShowRokuList(b); }
    bool MonthNameShow() const { return mCore.MonthNameShow(); }
    void SetMonthNameShow(bool b) { mCore.SetMonthNameShow(b); }
    bool MonthName() const { return mCore.MonthName(); }
    void SetMonthName(bool b) { mCore.SetMonthName(b); }
    bool WeekName() const { return mCore.WeekName(); }
    void SetWeekName(bool b) { mCore.SetWeekName(b); }
    bool Shadow() const { return mCore.Shadow(); }
    void SetShadow(bool b) { mCore.SetShadow(b); }
    bool ShowWeekNo() const { return mCore.ShowWeekNo(); }
    void SetShowWeekNo(bool b) { mCore.SetShowWeekNo(b); }
    int WeekNoMin() const { return mCore.WeekNoMin(); }
    void SetWeekNoMin(int n) { mCore.SetWeekNoMin(n); }
    bool WeekNoEx() const { return mCore.WeekNoEx(); }
    void SetWeekNoEx(bool b) { mCore.SetWeekNoEx(b); }
    int WeekNoMonth() const { return mCore.WeekNoMonth(); }
    void SetWeekNoMonth(int n) { mCore.SetWeekNoMonth(n); }
    int WeekNoDay() const { return mCore.WeekNoDay(); }
    void SetWeekNoDay(int n) { mCore.SetWeekNoDay(n); }
    bool HintShowPop() const { return mCore.HintShowPop(); }
    void SetHintShowPop(bool b) { mCore.SetHintShowPop(b); }
    bool PcRunTime() const { return mCore.PcRunTime(); }
    void SetPcRunTime(bool b) { mCore.SetPcRunTime(b); }
    bool ScheduleTime() const { return mCore.ScheduleTime(); }
    void SetScheduleTime(bool b) { mCore.SetScheduleTime(b); }
    int OffsetX() const { return mCore.OffsetX(); }
    void SetOffsetX(int n) { mCore.SetOffsetX(n); }
    int OffsetY() const { return mCore.OffsetY(); }
    void SetOffsetY(int n) { mCore.SetOffsetY(n); }
    int OffsetWX() const { return mCore.OffsetWX(); }
    void SetOffsetWX(int n) { mCore.SetOffsetWX(n); }
    int OffsetWY() const { return mCore.OffsetWY(); }
    void SetOffsetWY(int n) { mCore.SetOffsetWY(n); }
    int OffsetMonthX() const { return mCore.OffsetMonthX(); }
    void SetOffsetMonthX(int n) { mCore.SetOffsetMonthX(n); }
    int OffsetMonthY() const { return mCore.OffsetMonthY(); }
    void SetOffsetMonthY(int n) { mCore.SetOffsetMonthY(n); }
    qint32 ColorMonth() const { return mCore.ColorMonth(); }
    void SetColorMonth(qint32 c) { mCore.SetColorMonth(c); }
    qint32 ColorSunday() const { return mCore.ColorSunday(); }
    void SetColorSunday(qint32 c) { mCore.SetColorSunday(c); }
    qint32 ColorSaturday() const { return mCore.ColorSaturday(); }
    void SetColorSaturday(qint32 c) { mCore.SetColorSaturday(c); }
    qint32 ColorWeekday() const { return mCore.ColorWeekday(); }
    void SetColorWeekday(qint32 c) { mCore.SetColorWeekday(c); }
    qint32 ColorHoliday() const { return mCore.ColorHoliday(); }
    void SetColorHoliday(qint32 c) { mCore.SetColorHoliday(c); }
    qint32 ColorSchedule() const { return mCore.ColorSchedule(); }
    void SetColorSchedule(qint32 c) { mCore.SetColorSchedule(c); }
    qint32 ColorPcRunTime() const { return mCore.ColorPcRunTime(); }
    void SetColorPcRunTime(qint32 c) { mCore.SetColorPcRunTime(c); }
    qint32 ColorDiary() const { return mCore.ColorDiary(); }
    void SetColorDiary(qint32 c) { mCore.SetColorDiary(c); }
    qint32 ColorWeekNo() const { return mCore.ColorWeekNo(); }
    void SetColorWeekNo(qint32 c) { mCore.SetColorWeekNo(c); }
    qint32 ColorCurrent() const { return mCore.ColorCurrent(); }
    void SetColorCurrent(qint32 c) { mCore.SetColorCurrent(c); }
    qint32 ColorCurrentE() const { return mCore.ColorCurrentE(); }
    void SetColorCurrentE(qint32 c) { mCore.SetColorCurrentE(c); }
    qint32 ColorToday() const { return mCore.ColorToday(); }
    void SetColorToday(qint32 c) { mCore.SetColorToday(c); }
    qint32 ColorTodayE() const { return mCore.ColorTodayE(); }
    void SetColorTodayE(qint32 c) { mCore.SetColorTodayE(c); }
    qint32 ColorTrailingText() const { return mCore.ColorTrailingText(); }
    void SetColorTrailingText(qint32 c) { mCore.SetColorTrailingText(c); }
    qint32 ColorMarkPastDay() const { return mCore.ColorMarkPastDay(); }
    void SetColorMarkPastDay(qint32 c) { mCore.SetColorMarkPastDay(c); }
    qint32 ColorFrameDay() const { return mCore.ColorFrameDay(); }
    void SetColorFrameDay(qint32 c) { mCore.SetColorFrameDay(c); }
    qint32 ColorFrameWeek() const { return mCore.ColorFrameWeek(); }
    void SetColorFrameWeek(qint32 c) { mCore.SetColorFrameWeek(c); }
    qint32 ColorFillWeek() const { return mCore.ColorFillWeek(); }
    void SetColorFillWeek(qint32 c) { mCore.SetColorFillWeek(c); }
    qint32 ColorFillWeekE() const { return mCore.ColorFillWeekE(); }
    void SetColorFillWeekE(qint32 c) { mCore.SetColorFillWeekE(c); }
    qint32 ColorFillMonth() const { return mCore.ColorFillMonth(); }
    void SetColorFillMonth(qint32 c) { mCore.SetColorFillMonth(c); }
    qint32 ColorFillMonthE() const { return mCore.ColorFillMonthE(); }
    void SetColorFillMonthE(qint32 c) { mCore.SetColorFillMonthE(c); }
    // Values nothing in this program reads.
    KWCalendarStoredProps &Stored() { return mCore.Stored(); }

    QSize sizeHint() const override;
    // One month block wide: a narrower control would cut the Saturday column off.
    QSize minimumSizeHint() const override;

signals:
    // The platform events the hosts hook (a double-click also reports its button press, after
    // OnDblClick).
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Pending { None, Layout, Full };
    void requestRepaint();
    void requestRefresh();
    void render(bool bFull);
    void flushPending();
    void updateMetrics();
    void syncViewSize();
    int minColumnWidth() const;
    CalendarPaintData paintData();

    KWCalendarCore mCore;
    DiaryResult mLastDiaryWrite;

    QFont FFont;
    qint32 FFontColor = clWindowText;
    QFont FFontMonth;
    QFont mDrawFont;
    QFont mDrawFontMonth;
    int mnDigitsInk = 0;  // glyph width of the widest two-digit day number in mDrawFont
    qint32 FPenColor = clBlack;
    CalendarPictures mPictures;
    QImage mPictureDelLine, mPicturePin, mPictureHoliday;

    QImage mImage;  // the off-screen picture of the whole control
    CalendarTextCache mTextCache;
    Pending mPending = Pending::Full;
    QString msHint;
    QPointer<QMenu> mPopupMenu;
};

}  // namespace zt
