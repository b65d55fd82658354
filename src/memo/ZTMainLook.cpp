// Colours, fonts and toolbar icons of the main window.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include "memo/ZTMain.h"
#include "platform/SystemColors.h"
#include "memo/MemoCommands.h"
#include "memo/ZTMainIcons.h"
#include "platform/FontFallback.h"
#include "platform/IconThemeCache.h"

#include <memory>

namespace zt {

// ---- Colours ----

QColor ColorFromValue(qint32 nColor)
{
    // One mapping of system colour indexes to palette roles for the whole program.
    return ColorValueToQColor(nColor, QApplication::palette());
}

// Packs the channels with red in the lowest byte, so (0x20, 0x60, 0xc0) becomes 0xC06020. The top
// byte stays zero and alpha is dropped, so a colour that came from a system colour index goes back
// as plain RGB, not as the index.
qint32 ColorToValue(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

// ---- Fonts ----

QFont FontFromSpec(const FontSpec &fontSpec)
{
    // The style bits are 1 bold, 2 italic, 4 underline and 8 strike-out, so style 5 is bold and
    // underlined. SpecFromFont packs the same bits, so the two must change together.
    QFont f;
    f.setFamily(SubstituteFontFamily(fontSpec.name));
    // Qt refuses a point size of zero or less, so such a spec takes the default memo size.
    f.setPointSize(fontSpec.size > 0 ? fontSpec.size : kDefaultMemoFontSize);
    f.setBold(fontSpec.style & 1);
    f.setItalic(fontSpec.style & 2);
    f.setUnderline(fontSpec.style & 4);
    f.setStrikeOut(fontSpec.style & 8);
    // The pitch is judged by the name asked for, not by its substitute. The hint steers Qt to a
    // typewriter face when the family itself is not found.
    if (IsFixedPitchFaceName(fontSpec.name))
        f.setStyleHint(QFont::TypeWriter);
    return f;
}

int StatusPanelWidth(const QLabel &panel, int nDesignedWidth)
{
    // The text, the frame and margins, and the indent a framed label keeps on its aligned side
    // (half an "x" when none is set). The label's own size hint would not do: it never reports
    // less than the label's present width, so a panel could grow but never shrink back.
    const QFontMetrics fm(panel.font());
    // The label's own margin() is not part of contentsRect(), which is why it is added separately,
    // once for each side, in the sum below.
    const int frame = panel.width() - panel.contentsRect().width();
    int indent = panel.indent();
    // A negative indent means none was set. With an "x" 7 pixels wide and a margin of 1, a framed
    // label gets 7 / 2 - 1 = 2; an unframed one gets 0.
    if (indent < 0)
        indent = panel.frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 - panel.margin() : 0;
    // A margin larger than half an "x" makes the indent negative, so it is cut off at 0 rather
    // than narrowing the panel. With text 100 wide, frame 2, margin 1 and indent 2 this is 100 + 2
    // + 2 + 2 + 1 = 107: a panel designed 90 wide grows to 107, one designed 150 wide stays at
    // 150.
    const int needed = fm.horizontalAdvance(panel.text()) + frame + 2 * panel.margin() + std::max(0, indent) + 1;
    return std::max(nDesignedWidth, needed);
}

// The way back from FontFromSpec. The preset supplies what a QFont can't tell: the family name
// before substitution, and a point size when the font has none.
FontSpec SpecFromFont(const QFont &font, qint32 nColor, const FontSpec &preset)
{
    FontSpec s;
    s.color = nColor;
    s.name = font.family();
    // When the family is merely the substitute for the preset's face, the preset's name is kept.
    // Otherwise a round trip through FontFromSpec would replace the wanted face by whatever stands
    // in for it on this system.
    if (s.name.compare(SubstituteFontFamily(preset.name), Qt::CaseInsensitive) == 0)
        s.name = preset.name;
    // pointSize() is -1 for a font whose size was set in pixels.
    s.size = font.pointSize() > 0 ? font.pointSize() : preset.size;
    s.style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0)
              | (font.strikeOut() ? 8 : 0);
    return s;
}

// ---- Icons ----

namespace {

using Painter = void (*)(QPainter &);

const QColor kInk(0x30, 0x30, 0x30);

// Like the other draw functions below, this works on a grid of 16 by 16 units with the origin at
// the top left; DrawnIconEngine scales the painter to the real size.
void drawGear(QPainter &p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(0x9a, 0xa4, 0xb0));
    QPainterPath path;
    // Eight teeth, 45 degrees apart. Each is drawn above the centre of a rotated grid, and save
    // and restore keep the rotations from adding up. The disc comes after them, because the teeth
    // reach in to 4.5 units from the centre and its radius of 5 covers their inner ends.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 45);
        p.drawRect(QRectF(-1.3, -7.5, 2.6, 3));
        p.restore();
    }
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

void drawPin(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    p.drawEllipse(QPointF(8, 5), 3.5, 3.5);
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(8, 8.5), QPointF(8, 15));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(2, 1.5), QPointF(14, 1.5));
}

void drawSearch(QPainter &p)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(0xd8, 0xec, 0xff));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

void drawCalendar(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The last column starts at 3 + 3 * 3 = 12 and the last row at 7 + 2 * 2.5 = 12, so the day
    // marks end at 13.6 and 13.4, inside the frame's edge at 14.5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(3 + c * 3, 7 + r * 2.5, 1.6, 1.4));
}

void drawCalculator(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(0xc8, 0xe6, 0xc0));
    p.drawRect(QRectF(4, 2, 8, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(4 + c * 3, 7.2 + r * 2.7, 2, 1.8));
}

void drawBalloon(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xff, 0xf4, 0xb0));
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 3, 3);
    QPolygonF tail;
    tail << QPointF(4, 11) << QPointF(3, 15) << QPointF(8, 11);
    path.addPolygon(tail);
    // The tail starts at y = 11, half a unit inside the body that ends at 11.5. simplified()
    // merges the two overlapping shapes into one outline, so no border line runs across the joint.
    p.drawPath(path.simplified());
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(3.5, 5), QPointF(12.5, 5));
    p.drawLine(QPointF(3.5, 8), QPointF(10, 8));
}

// The sheet under the memo and reference pane icons. It leaves its own pen and brush on the
// painter, so each caller sets what it needs before drawing on top.
void drawPage(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(2.5, 0.5) << QPointF(10, 0.5) << QPointF(13.5, 4) << QPointF(13.5, 15.5)
         << QPointF(2.5, 15.5);
    p.drawPolygon(page);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(4.5, 6 + i * 2.5), QPointF(11.5, 6 + i * 2.5));
}

void drawMemoDelete(QPainter &p)
{
    drawPage(p);
    p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 8), QPointF(14, 15));
    p.drawLine(QPointF(14, 8), QPointF(7, 15));
}

void drawMemoRestore(QPainter &p)
{
    drawPage(p);
    p.setPen(QPen(QColor(0x10, 0x80, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc runs
    // from the top over the left and the bottom to the right, and the arrow head below sits at its
    // starting point.
    p.drawArc(QRectF(6, 7, 8, 8), 90 * 16, 270 * 16);
    p.setBrush(QColor(0x10, 0x80, 0x20));
    QPolygonF head;
    head << QPointF(7.5, 5.5) << QPointF(11, 7) << QPointF(7.5, 9);
    p.drawPolygon(head);
}

void drawRefShown(QPainter &p)
{
    drawPage(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x60, 0xc0));
    p.drawRect(QRectF(2.5, 12, 11, 3.5));
}

void drawRefHidden(QPainter &p)
{
    drawPage(p);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5, Qt::DashLine));
    p.drawLine(QPointF(1, 14), QPointF(15, 14));
}

void drawChart(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    p.setBrush(QColor(0x30, 0x80, 0xd0));
    // Each bar's top and height add up to 14, so all three stand on one line just above the axis
    // at 14.5; a new height needs a new top.
    p.drawRect(QRectF(3.5, 8, 2.5, 6));
    p.setBrush(QColor(0x40, 0xa0, 0x40));
    p.drawRect(QRectF(7.5, 4, 2.5, 10));
    p.setBrush(QColor(0xe0, 0x90, 0x20));
    p.drawRect(QRectF(11.5, 6, 2.5, 8));
}

void drawHelp(QPainter &p)
{
    p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 1));
    p.setBrush(QColor(0x30, 0x70, 0xd0));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    QFont f = p.font();
    f.setBold(true);
    // A pixel size is in grid units here and is scaled along with the drawing; a point size would
    // also depend on the device's resolution.
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

// The letter is centred in the left 11 units, which leaves the right side for the arrow or digit.
// The font set here stays on the painter after the return.
void drawLetter(QPainter &p, int nPixel)
{
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(nPixel);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(0, 1, 11, 15), Qt::AlignCenter, QStringLiteral("A"));
}

void drawArrow(QPainter &p, bool bUp)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x60, 0xc0));
    QPolygonF a;
    if (bUp)
        a << QPointF(13, 2) << QPointF(16, 7) << QPointF(10, 7);
    else
        a << QPointF(13, 14) << QPointF(16, 9) << QPointF(10, 9);
    p.drawPolygon(a);
}

void drawFontBigger(QPainter &p)
{
    drawLetter(p, 14);
    drawArrow(p, true);
}

void drawFontSmaller(QPainter &p)
{
    drawLetter(p, 9);
    drawArrow(p, false);
}

void drawFontReset(QPainter &p)
{
    drawLetter(p, 11);
    // This starts from the bold font drawLetter left behind, so bold has to be switched off again
    // for the small digit.
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x60, 0xc0));
    p.drawText(QRectF(9, 8, 7, 8), Qt::AlignCenter, QStringLiteral("9"));
}

void drawClockCaret(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 7), 6, 6);
    p.drawLine(QPointF(9, 7), QPointF(9, 3));
    p.drawLine(QPointF(9, 7), QPointF(12, 8.5));
    p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 1.6));
    p.drawLine(QPointF(2, 9), QPointF(2, 15.5));
}

struct IconDef {
    MainIconId id;
    const char *themes;  // comma-separated theme names, tried in order
    Painter paint;
};

// An empty theme list means the icon is drawn in every case. MainIcon finds rows by id, so their
// order is free, but an id without a row gives a null icon.
const IconDef kIcons[] = {
    {MainIconId::Settings, "preferences-system,preferences-other,configure", drawGear},
    {MainIconId::StayOnTop, "window-pin,pin", drawPin},
    {MainIconId::Search, "edit-find,system-search", drawSearch},
    {MainIconId::Calendar, "x-office-calendar,office-calendar,view-calendar", drawCalendar},
    {MainIconId::Calculator, "accessories-calculator,utilities-calculator", drawCalculator},
    {MainIconId::BalloonList, "", drawBalloon},
    {MainIconId::MemoDelete, "", drawMemoDelete},
    {MainIconId::MemoRestore, "", drawMemoRestore},
    {MainIconId::RefPaneShown, "", drawRefShown},
    {MainIconId::RefPaneHidden, "", drawRefHidden},
    {MainIconId::RunTime, "utilities-system-monitor,office-chart-bar", drawChart},
    {MainIconId::Help, "help-contents,help-browser,help-about", drawHelp},
    {MainIconId::FontBigger, "format-font-size-more,zoom-in", drawFontBigger},
    {MainIconId::FontSmaller, "format-font-size-less,zoom-out", drawFontSmaller},
    {MainIconId::FontReset, "zoom-original", drawFontReset},
    {MainIconId::DateTimeCaret, "", drawClockCaret},
};

// A drawn icon is painted at the size it is shown at, when first shown, rather than at three
// sizes up front: most icons are only ever shown at one size, and each size drawn kept its
// pixmap and the glyphs of its text at that size.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(Painter paint) : m_paint(paint) {}

    // The copy gets the paint function but starts with no drawn pixmaps.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_paint); }
    // Any size can be drawn exactly, so the size asked for is the size given; the sizes listed
    // below are no limit.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {24, 24}, {32, 32}}; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = scaledPixmap(rect.size(), mode, state, dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const QSize px = (QSizeF(size) * scale).toSize();
        // A painter can't be opened on an empty pixmap, so an empty size returns a null one before
        // any drawing.
        if (px.isEmpty())
            return QPixmap();
        const quint64 key = quint64(px.width()) << 32 | quint64(px.height()) << 2 | quint64(mode);
        const auto it = m_drawn.constFind(key);
        if (it != m_drawn.cend())
            return *it;
        QPixmap pm(px);
        pm.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the style or copied
            // into the hash.
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            const int side = qMin(px.width(), px.height());
            // The drawing is kept square and centred. For 24 by 16 pixels the side is 16, so it
            // moves 4 to the right at scale 1; for 32 by 32 it stays put at scale 2.
            p.translate((px.width() - side) / 2.0, (px.height() - side) / 2.0);
            p.scale(side / 16.0, side / 16.0);
            m_paint(p);
        }
        // Disabled, active and selected looks are made from the normal drawing by the
        // application's style, so the draw functions need no variants.
        if (mode != QIcon::Normal) {
            QStyleOption opt;
            opt.palette = QGuiApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &opt);
        }
        // Set after the painting: a ratio already on the pixmap would make QPainter scale a second
        // time. The style may also have returned a new pixmap.
        pm.setDevicePixelRatio(scale);
        m_drawn.insert(key, pm);
        return pm;
    }

private:
    Painter m_paint;
    QHash<quint64, QPixmap> m_drawn;
};

QIcon drawnIcon(Painter paint)
{
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(paint));
}

}  // namespace

bool ThemeSurelyLacksIcon(const QString &sName)
{
    // A desktop whose platform theme brings an icon engine of its own may look in places of its
    // own: its lookups are left to it.
    static const bool bOwnEngine = [] {
        // The variable may name several desktops separated by colons, hence the search within it.
        // The answer is worked out once and kept for the life of the process.
        const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
        return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") || desktop.contains(QStringLiteral("KDE"))
            || desktop.contains(QStringLiteral("LXQT")) || desktop.contains(QStringLiteral("RAZOR"))
            || desktop.contains(QStringLiteral("TRINITY"));
    }();
    // False means "may have it", so the caller goes on to ask QIcon itself.
    if (bOwnEngine)
        return false;
    static std::unique_ptr<IconThemeCaches> caches;
    const QString theme = QIcon::themeName();
    // The caches are kept between calls and rebuilt when the first theme they cover is no longer
    // the current one, as after a change of theme while the program runs.
    if (!caches || caches->themes().value(0) != theme) {
        IconThemePlaces places;
        places.searchPaths = QIcon::themeSearchPaths();
        places.themeName = theme;
        places.fallbackThemeName = QIcon::fallbackThemeName();
        places.fallbackPaths = QIcon::fallbackSearchPaths();
        caches = std::make_unique<IconThemeCaches>(places);
    }
    return caches->surelyLacks(sName);
}

QIcon MainIcon(MainIconId id)
{
    for (const IconDef &d : kIcons) {
        if (d.id != id)
            continue;
        // Ours where the meaning is the program's own (memo delete/restore, the reference pane):
        // a theme has no icon that says it.
        const QStringList themes =
            QString::fromLatin1(d.themes).split(u',', Qt::SkipEmptyParts);
        for (const QString &t : themes) {
            // The cheap check comes first, so QIcon searches the themes just for names that may
            // exist. Search tries edit-find, then system-search, then falls back to drawSearch.
            if (!ThemeSurelyLacksIcon(t) && QIcon::hasThemeIcon(t))
                return QIcon::fromTheme(t);
        }
        return drawnIcon(d.paint);
    }
    return QIcon();
}

QToolButton *AddToolButton(QToolBar *bar, const QString &name, const QString &hint, const QIcon &icon,
                           bool bCheckable)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setCheckable(bCheckable);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // The toolbar takes the button over; the pointer is returned for the caller to connect, not to
    // delete.
    bar->addWidget(b);
    return b;
}

}  // namespace zt
