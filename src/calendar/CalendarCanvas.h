#pragma once
// The drawing surface the calendar paints on. The widget passes a QPainter on its off-screen image;
// tests pass a recorder. Colours are the stored colour values (0x00BBGGRR, or 0xFF0000nn for
// system colour nn); the surface decides what a system colour looks like.
//
// Coordinates follow the usual raster conventions: a rectangle (l, t, r, b) covers the pixels
// l ... r - 1 and t ... b - 1, and a line leaves out its end point. Text is drawn transparently,
// its top-left corner at the given point.
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <array>

namespace zt {

// A 16 × 16 picture drawn with the AND raster operation (the small past-day cross). Pixels are
// 0x00BBGGRR values.
struct CalendarPicture {
    static constexpr int kSize = 16;
    std::array<qint32, kSize * kSize> pixels{};
    bool bLoaded = false;

    qint32 pixel(int x, int y) const { return pixels[size_t(y * kSize + x)]; }
    void setPixel(int x, int y, qint32 c) { pixels[size_t(y * kSize + x)] = c; }
    bool operator==(const CalendarPicture &) const = default;
};

// The two fonts of the control.
enum class CalendarFont { Day, Month };

class ICalendarCanvas {
public:
    virtual ~ICalendarCanvas() = default;

    virtual void setPenColor(qint32 color) = 0;
    virtual void setBrushColor(qint32 color) = 0;
    virtual void setFont(CalendarFont font) = 0;
    virtual void setFontColor(qint32 color) = 0;

    // Filled with the brush and outlined with the pen.
    virtual void rectangle(int l, int t, int r, int b) = 0;
    virtual void roundRect(int l, int t, int r, int b, int ellipseW, int ellipseH) = 0;
    virtual void ellipse(int l, int t, int r, int b) = 0;
    // Filled with the brush, no outline.
    virtual void fillRect(int l, int t, int r, int b) = 0;
    // In the pen colour; the end point is not drawn.
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // In the font colour.
    virtual void textOut(int x, int y, const QString &text) = 0;
    // The text with a shadow: in shadowColor at (sx, sy), then in color at (x, y); the font
    // colour is color afterwards. A surface may lay both on at once.
    virtual void shadowedTextOut(int x, int y, int sx, int sy, qint32 shadowColor, qint32 color,
                                 const QString &text)
    {
        setFontColor(shadowColor);
        textOut(sx, sy, text);
        setFontColor(color);
        textOut(x, y, text);
    }
    // In the font colour, cut off outside (l, t, r, b).
    virtual void textRect(int l, int t, int r, int b, int x, int y, const QString &text) = 0;
    // Each pixel of the surface := surface AND picture.
    virtual void andBlit(int x, int y, const CalendarPicture &picture) = 0;

    // The RGB value (0x00BBGGRR) a colour value shows as here.
    virtual qint32 rgbOf(qint32 color) const = 0;

    // Text measured in the current font, for the surfaces that know their fonts. The pixels the
    // text's glyphs cover when it is drawn at (0, 0) (empty when unknown), and the text shortened
    // with an ellipsis to at most nWidth pixels (the text itself when unknown).
    virtual QRect textInk(const QString &text) const
    {
        Q_UNUSED(text);
        return {};
    }
    virtual QString elidedText(const QString &text, int nWidth) const
    {
        Q_UNUSED(nWidth);
        return text;
    }
};

}  // namespace zt
