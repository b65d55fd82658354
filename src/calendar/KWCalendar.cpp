#include "calendar/KWCalendar.h"

#include "platform/SystemColors.h"

#include "platform/FontFallback.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <climits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>

namespace zt {

// ---- colours and fonts ----------------------------------------------------------------------------

static qint32 toColorValue(const QColor &c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int CalendarFontPixelHeight(const QFont &font)
{
    int h = 0;
    if (font.pixelSize() > 0)
        h = font.pixelSize();
    else if (font.pointSizeF() > 0)
        h = int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    // A font that reports no height would make empty cells and divide by nothing downstream.
    return std::max(1, h);
}

QFont CalendarFontFromSpec(const FontSpec &fontSpec)
{
    QFont f;
    f.setFamily(fontSpec.name);
    // A stored size of 0 is a font of no height: the smallest one the metrics accept.
    if (fontSpec.size > 0)
        f.setPointSize(fontSpec.size);
    else
        f.setPixelSize(1);
    f.setBold(fontSpec.style & 1);
    f.setItalic(fontSpec.style & 2);
    f.setUnderline(fontSpec.style & 4);
    f.setStrikeOut(fontSpec.style & 8);
    return f;
}

FontSpec CalendarFontToSpec(const QFont &font, qint32 nColor)
{
    FontSpec s;
    s.color = nColor;
    s.name = font.family();
    if (font.pointSize() > 0)
        s.size = font.pointSize();
    else
        s.size = std::max(1, int(std::lround(CalendarFontPixelHeight(font) * 72.0 / 96.0)));
    s.style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
    return s;
}

static QFont drawingFont(const QFont &stored)
{
    QFont f = stored;
    f.setFamily(SubstituteFontFamily(stored.family()));
    f.setPixelSize(CalendarFontPixelHeight(stored));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferQuality);
    return f;
}

// ---- the QPainter canvas --------------------------------------------------------------------------

CalendarImageCanvas::CalendarImageCanvas(QImage &image, const QPalette &palette, const QFont &dayFont,
                                         const QFont &monthFont, CalendarTextCache *cache)
    : mBits(reinterpret_cast<QRgb *>(image.bits())), mStride(image.bytesPerLine() / 4), mWidth(image.width()),
      mHeight(image.height()), mPainter(&image), mPalette(palette), mDayFont(dayFont), mMonthFont(monthFont),
      mDayMetrics(dayFont), mMonthMetrics(monthFont), mCache(cache)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.setRenderHint(QPainter::TextAntialiasing, true);
    mPainter.setBackgroundMode(Qt::TransparentMode);
    setFont(CalendarFont::Day);
}

QColor CalendarImageCanvas::color(qint32 c) const
{
    return ColorValueToQColor(c, mPalette);
}

QRgb CalendarImageCanvas::rgb(qint32 c) const
{
    return IsSystemColor(c) ? color(c).rgb() : qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

qint32 CalendarImageCanvas::rgbOf(qint32 c) const
{
    return IsSystemColor(c) ? toColorValue(color(c)) : (c & 0xFFFFFF);
}

// The painter sets the same few colours over and over: convert only on a change.
void CalendarImageCanvas::setPenColor(qint32 c)
{
    if (c != mPenValue) {
        mPenValue = c;
        mPenRgb = rgb(c);
    }
}

void CalendarImageCanvas::setBrushColor(qint32 c)
{
    if (c != mBrushValue) {
        mBrushValue = c;
        mBrushRgb = rgb(c);
    }
}

void CalendarImageCanvas::setFontColor(qint32 c)
{
    if (c != mFontColorValue) {
        mFontColorValue = c;
        mFontRgb = rgb(c);
    }
}

void CalendarImageCanvas::setFont(CalendarFont font)
{
    const bool month = font == CalendarFont::Month;
    int &ascent = month ? mMonthAscent : mDayAscent;
    // The texts of the cached canvas are drawn by their own painters: this one needs the font
    // only to measure it once.
    if (ascent < 0 || !mCache) {
        mPainter.setFont(month ? mMonthFont : mDayFont);
        if (ascent < 0)
            ascent = mPainter.fontMetrics().ascent();
    }
    mFont = font;
    mAscent = ascent;
}

void CalendarImageCanvas::touch(const QRect &rect)
{
    if (!mbGround)
        return;
    const QRect area = rect & QRect(0, 0, mWidth, mHeight);
    for (int y = area.top(); y <= area.bottom(); ++y)
        mTouchedRight[size_t(y)] = std::max(mTouchedRight[size_t(y)], area.right());
}

// An opaque rectangle [l, r) × [t, b), cut to the image.
void CalendarImageCanvas::fill(int l, int t, int r, int b, QRgb c)
{
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, mWidth);
    b = std::min(b, mHeight);
    if (r <= l || b <= t)
        return;
    const QRgb v = c | 0xFF000000u;
    const int w = r - l;
    if (l == 0 && t == 0 && r == mWidth && b == mHeight) {
        // The whole image in one colour: from here on a fill in that colour over pixels nothing
        // was drawn on since is left out (the day cells of a full paint).
        mGround = v;
        mbGround = mCache != nullptr;
        mTouchedRight.assign(size_t(mHeight), -1);
    } else if (mbGround) {
        if (v == mGround) {
            bool untouched = true;
            for (int y = t; y < b && untouched; ++y)
                untouched = mTouchedRight[size_t(y)] < l;
            if (untouched)
                return;
            // Pixels set to the background again: whatever lay right of the lines' marks still
            // is background.
        } else {
            for (int y = t; y < b; ++y)
                mTouchedRight[size_t(y)] = std::max(mTouchedRight[size_t(y)], r - 1);
        }
    }
    QRgb *first = mBits + t * mStride + l;
    if (w < 64) {
        // Frames, lines and day cells: a call to copy a few pixels costs more than storing them.
        for (QRgb *p = first; t < b; ++t, p += mStride) {
            for (int i = 0; i < w; ++i)
                p[i] = v;
        }
        return;
    }
    // One line pixel by pixel, the others copied from it (a copy runs far faster than the loop).
    std::fill_n(first, w, v);
    for (int y = t + 1; y < b; ++y)
        std::memcpy(mBits + y * mStride + l, first, size_t(w) * sizeof(QRgb));
}

void CalendarImageCanvas::rectangle(int l, int t, int r, int b)
{
    if (r <= l || b <= t)
        return;
    if (r - l <= 2 || b - t <= 2 || mPenRgb == mBrushRgb) {
        fill(l, t, r, b, r - l <= 2 || b - t <= 2 ? mPenRgb : mBrushRgb);
        return;
    }
    // The outline and the inside, each pixel written once (the whole control is one of these).
    fill(l, t, r, t + 1, mPenRgb);
    fill(l, b - 1, r, b, mPenRgb);
    fill(l, t + 1, l + 1, b - 1, mPenRgb);
    fill(r - 1, t + 1, r, b - 1, mPenRgb);
    fill(l + 1, t + 1, r - 1, b - 1, mBrushRgb);
}

void CalendarImageCanvas::roundRect(int l, int t, int r, int b, int ellipseW, int ellipseH)
{
    if (r <= l || b <= t)
        return;
    mPainter.setPen(QColor::fromRgb(mPenRgb));
    mPainter.setBrush(QColor::fromRgb(mBrushRgb));
    mPainter.drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), ellipseW / 2.0, ellipseH / 2.0);
    mPainter.setBrush(Qt::NoBrush);
    touch(QRect(l, t, r - l, b - t));
}

void CalendarImageCanvas::ellipse(int l, int t, int r, int b)
{
    if (r <= l || b <= t)
        return;
    mPainter.setPen(QColor::fromRgb(mPenRgb));
    mPainter.setBrush(QColor::fromRgb(mBrushRgb));
    mPainter.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    mPainter.setBrush(Qt::NoBrush);
    touch(QRect(l, t, r - l, b - t));
}

void CalendarImageCanvas::fillRect(int l, int t, int r, int b)
{
    fill(l, t, r, b, mBrushRgb);
}

void CalendarImageCanvas::line(int x1, int y1, int x2, int y2)
{
    // The end point stays undrawn. Straight lines are spans; slanted ones step pixel by pixel.
    const QRgb c = mPenRgb;
    if (y1 == y2) {
        if (x2 > x1)
            fill(x1, y1, x2, y1 + 1, c);
        else if (x2 < x1)
            fill(x2 + 1, y1, x1 + 1, y1 + 1, c);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1)
            fill(x1, y1, x1 + 1, y2, c);
        else
            fill(x1, y2 + 1, x1 + 1, y1 + 1, c);
        return;
    }
    touch(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
            mBits[y * mStride + x] = c | 0xFF000000u;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

const CalendarTextCache::Sprite &CalendarImageCanvas::sprite(const QString &text, QRgb color)
{
    // Day numbers, names and titles repeat in a few colours: each is drawn once and then copied.
    auto &cache = mFont == CalendarFont::Month ? mCache->month : mCache->day;
    const CalendarTextCache::Key key(text, color);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    const QFont &font = mFont == CalendarFont::Month ? mMonthFont : mDayFont;
    const QFontMetrics fm(font);
    // The metrics' box leaves out what QPainter draws beyond the glyphs' outlines: underline and
    // strike-out run past them, a synthesised bold widens them. Drawn with room to spare, the
    // blank margins are dropped below.
    const int pad = 2 + fm.height() / 2;
    const QRect box = fm.boundingRect(text)
                          .united(QRect(0, -fm.ascent(), fm.horizontalAdvance(text), fm.height()))
                          .adjusted(-pad, -pad, pad, pad);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor::fromRgb(color));
    p.drawText(-box.left(), -box.top(), text);
    p.end();
    CalendarTextCache::Sprite sprite;
    sprite.offset = QPoint(box.left(), box.top() + fm.ascent());
    for (int row = 0; row < image.height(); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        int first = 0, end = image.width();
        while (first < end && line[first] == 0)
            ++first;
        while (end > first && line[end - 1] == 0)
            --end;
        if (first == end)
            continue;
        // One run from the line's first covered pixel to its last: a transparent pixel leaves
        // the one under it as it is, and the blend handles four pixels at a time, so the run is
        // padded to a multiple of four with transparent ones.
        CalendarTextCache::Sprite::Run run;
        run.x = sprite.offset.x() + first;
        run.y = sprite.offset.y() + row;
        run.first = qsizetype(sprite.pixels.size());
        run.n = (end - first + 3) & ~3;
        sprite.pixels.insert(sprite.pixels.end(), line + first, line + end);
        sprite.pixels.resize(size_t(run.first + run.n), 0);
        sprite.runs.push_back(run);
    }
    // Many different schedule lines must not pile up: start over past a few thousand.
    if (cache.size() >= 4096)
        cache.clear();
    return *cache.insert(key, sprite);
}

void CalendarImageCanvas::drawText(int x, int y, const QString &text)
{
    if (!mCache) {
        mbGround = false;
        mPainter.setPen(QColor::fromRgb(mFontRgb));
        mPainter.drawText(QPoint(x, y + mAscent), text);
        return;
    }
    if (mbGround && mClip.isEmpty())
        stamp(x, y, text, mFontRgb, false, 0, QPoint());
    else
        blend(x, y, sprite(text, mFontRgb));
}

void CalendarImageCanvas::shadowedTextOut(int x, int y, int sx, int sy, qint32 shadowColor, qint32 color,
                                          const QString &text)
{
    if (!mCache || !mbGround || text.isEmpty()) {
        ICalendarCanvas::shadowedTextOut(x, y, sx, sy, shadowColor, color, text);
        return;
    }
    setFontColor(shadowColor);
    const QRgb shadow = mFontRgb;
    setFontColor(color);
    stamp(x, y, text, mFontRgb, true, shadow, QPoint(sx - x, sy - y));
}

// x times a / 255 in each of the four bytes, rounded as Qt's raster engine rounds it, so that a
// sprite laid on here gives the very pixels QPainter::drawImage gives.
static inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// n premultiplied pixels laid over dst (source over).
static void blendRun(QRgb *dst, const QRgb *src, int n)
{
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, the same sums in 16-bit lanes (no lane overflows: 255 * 255 +
    // 254 + 128 < 65536), so the result is the scalar one's to the bit.
    const __m128i colorMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xff);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        __m128i *dp = reinterpret_cast<__m128i *>(dst + i);
        const __m128i d = _mm_loadu_si128(dp);
        __m128i alpha = _mm_srli_epi32(s, 24);
        alpha = _mm_sub_epi16(full, _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)));
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(d, 8), alpha);
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(d, colorMask), alpha);
        rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
        ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
        rb = _mm_srli_epi16(rb, 8);
        ag = _mm_andnot_si128(colorMask, ag);
        _mm_storeu_si128(dp, _mm_add_epi8(s, _mm_or_si128(ag, rb)));
    }
#endif
    for (; i < n; ++i) {
        const QRgb s = src[i];
        dst[i] = s >= 0xff000000u ? s : s + byteMul(dst[i], qAlpha(~s));
    }
}

void CalendarImageCanvas::blend(int x, int y, const CalendarTextCache::Sprite &sprite)
{
    QRect area(0, 0, mWidth, mHeight);
    if (!mClip.isEmpty())
        area &= mClip;
    const int left = area.left(), right = area.right() + 1, top = area.top(), bottom = area.bottom() + 1;
    for (const CalendarTextCache::Sprite::Run &run : sprite.runs) {
        const int py = y + run.y;
        if (py < top || py >= bottom)
            continue;
        const int x0 = std::max(x + run.x, left), x1 = std::min(x + run.x + run.n, right);
        if (x1 <= x0)
            continue;
        if (mbGround)
            mTouchedRight[size_t(py)] = std::max(mTouchedRight[size_t(py)], x1 - 1);
        blendRun(mBits + py * mStride + x0, sprite.pixels.data() + run.first + (x0 - (x + run.x)), x1 - x0);
    }
}

// Are the n pixels all the first one's colour?
static bool isOneColour(const QRgb *p, int n)
{
    const QRgb c = p[0];
    int i = 1;
#ifdef __SSE2__
    const __m128i v = _mm_set1_epi32(int(c));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, v)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] != c)
            return false;
    }
    return true;
}

void CalendarImageCanvas::stamp(int x, int y, const QString &text, QRgb color, bool bShadowed, QRgb shadowColor,
                                QPoint shadowAt)
{
    CalendarTextCache::StampKey key;
    key.text = text;
    key.color = color;
    key.ground = mGround;
    key.month = mFont == CalendarFont::Month;
    key.shadowed = bShadowed;
    if (bShadowed) {
        key.shadow = shadowColor;
        key.shadowAt = shadowAt;
    }
    auto it = mCache->stamps.find(key);
    if (it == mCache->stamps.end()) {
        CalendarTextCache::Stamp st;
        // Copied: the second look-up may move the first one's entry.
        if (bShadowed) {
            st.layers[st.nLayers] = sprite(text, shadowColor);
            st.at[st.nLayers++] = shadowAt;
        }
        st.layers[st.nLayers] = sprite(text, color);
        st.at[st.nLayers++] = QPoint();
        // The layers laid one after the other on the background, as blend lays them on the image.
        int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
        for (int k = 0; k < st.nLayers; ++k) {
            for (const CalendarTextCache::Sprite::Run &run : st.layers[k].runs) {
                top = std::min(top, st.at[k].y() + run.y);
                bottom = std::max(bottom, st.at[k].y() + run.y + 1);
                left = std::min(left, st.at[k].x() + run.x);
                right = std::max(right, st.at[k].x() + run.x + run.n);
            }
        }
        if (top < bottom) {
            const int w = right - left;
            std::vector<QRgb> canvas(size_t(w) * size_t(bottom - top), mGround);
            std::vector<int> lineFirst(size_t(bottom - top), INT_MAX), lineEnd(size_t(bottom - top), INT_MIN);
            std::vector<std::array<int, 2>> lineRuns(size_t(bottom - top), {-1, -1});
            for (int k = 0; k < st.nLayers; ++k) {
                const CalendarTextCache::Sprite &layer = st.layers[k];
                for (size_t i = 0; i < layer.runs.size(); ++i) {
                    const CalendarTextCache::Sprite::Run &run = layer.runs[i];
                    const int line = st.at[k].y() + run.y - top;
                    const int from = st.at[k].x() + run.x - left;
                    blendRun(canvas.data() + size_t(line) * size_t(w) + from, layer.pixels.data() + run.first, run.n);
                    lineFirst[size_t(line)] = std::min(lineFirst[size_t(line)], from);
                    lineEnd[size_t(line)] = std::max(lineEnd[size_t(line)], from + run.n);
                    lineRuns[size_t(line)][size_t(k)] = int(i);
                }
            }
            for (int line = 0; line < bottom - top; ++line) {
                if (lineFirst[size_t(line)] >= lineEnd[size_t(line)])
                    continue;
                CalendarTextCache::Stamp::Row row;
                row.y = top + line;
                row.x = left + lineFirst[size_t(line)];
                row.n = lineEnd[size_t(line)] - lineFirst[size_t(line)];
                row.first = qsizetype(st.pixels.size());
                row.run[0] = lineRuns[size_t(line)][0];
                row.run[1] = lineRuns[size_t(line)][1];
                const QRgb *from = canvas.data() + size_t(line) * size_t(w) + lineFirst[size_t(line)];
                st.pixels.insert(st.pixels.end(), from, from + row.n);
                st.rows.push_back(row);
            }
        }
        if (mCache->stamps.size() >= 4096)
            mCache->stamps.clear();
        it = mCache->stamps.insert(key, std::move(st));
    }
    CalendarTextCache::Stamp &st = *it;
    for (CalendarTextCache::Stamp::Row &row : st.rows) {
        const int py = y + row.y;
        if (py < 0 || py >= mHeight)
            continue;
        const int x0 = std::max(x + row.x, 0), x1 = std::min(x + row.x + row.n, mWidth);
        if (x1 <= x0)
            continue;
        int &touched = mTouchedRight[size_t(py)];
        QRgb *dst = mBits + py * mStride;
        if (touched < x0) {
            // Nothing was drawn on this line from x0 on: it shows the background the stamp was
            // made over, so the result is known.
            std::memcpy(dst + x0, st.pixels.data() + row.first + (x0 - (x + row.x)), size_t(x1 - x0) * sizeof(QRgb));
        } else if (x1 - x0 == row.n && isOneColour(dst + x0, row.n)) {
            // Over a line of one colour the result is known as well once it has been made.
            if (row.overFirst < 0 || row.over != dst[x0]) {
                if (row.overFirst < 0) {
                    row.overFirst = qsizetype(st.overPixels.size());
                    st.overPixels.resize(st.overPixels.size() + size_t(row.n));
                }
                row.over = dst[x0];
                QRgb *out = st.overPixels.data() + row.overFirst;
                std::fill_n(out, row.n, row.over);
                for (int k = 0; k < st.nLayers; ++k) {
                    if (row.run[k] < 0)
                        continue;
                    const CalendarTextCache::Sprite &layer = st.layers[k];
                    const CalendarTextCache::Sprite::Run &run = layer.runs[size_t(row.run[k])];
                    blendRun(out + (st.at[k].x() + run.x - row.x), layer.pixels.data() + run.first, run.n);
                }
            }
            std::memcpy(dst + x0, st.overPixels.data() + row.overFirst, size_t(row.n) * sizeof(QRgb));
        } else {
            for (int k = 0; k < st.nLayers; ++k) {
                if (row.run[k] < 0)
                    continue;
                const CalendarTextCache::Sprite &layer = st.layers[k];
                const CalendarTextCache::Sprite::Run &run = layer.runs[size_t(row.run[k])];
                const int rx = x + st.at[k].x() + run.x;
                const int l = std::max(rx, 0), r = std::min(rx + run.n, mWidth);
                if (l < r)
                    blendRun(dst + l, layer.pixels.data() + run.first + (l - rx), r - l);
            }
        }
        touched = std::max(touched, x1 - 1);
    }
}

QRect CalendarImageCanvas::textInk(const QString &text) const
{
    const bool month = mFont == CalendarFont::Month;
    const QFontMetrics &fm = month ? mMonthMetrics : mDayMetrics;
    // Text is drawn with its top at the point: the glyphs' box lies an ascent lower than the
    // baseline-relative box the metrics give.
    auto measure = [&] { return text.isEmpty() ? QRect() : fm.tightBoundingRect(text).translated(0, fm.ascent()); };
    if (!mCache)
        return measure();
    auto &cache = month ? mCache->monthInk : mCache->dayInk;
    auto it = cache.constFind(text);
    if (it == cache.constEnd())
        it = cache.insert(text, measure());
    return *it;
}

QString CalendarImageCanvas::elidedText(const QString &text, int nWidth) const
{
    const bool month = mFont == CalendarFont::Month;
    const QFontMetrics &fm = month ? mMonthMetrics : mDayMetrics;
    auto fit = [&] {
        return fm.horizontalAdvance(text) <= nWidth ? text : fm.elidedText(text, Qt::ElideRight, std::max(0, nWidth));
    };
    if (!mCache || !month)
        return fit();
    const std::pair<QString, int> key(text, nWidth);
    auto it = mCache->monthFit.constFind(key);
    if (it == mCache->monthFit.constEnd()) {
        if (mCache->monthFit.size() >= 4096)
            mCache->monthFit.clear();
        it = mCache->monthFit.insert(key, fit());
    }
    return *it;
}

void CalendarImageCanvas::textOut(int x, int y, const QString &text)
{
    if (!text.isEmpty())
        drawText(x, y, text);
}

void CalendarImageCanvas::textRect(int l, int t, int r, int b, int x, int y, const QString &text)
{
    if (text.isEmpty() || r <= l || b <= t)
        return;
    if (mCache) {
        mClip = QRect(l, t, r - l, b - t);
        drawText(x, y, text);
        mClip = QRect();
        return;
    }
    mPainter.save();
    mPainter.setClipRect(QRect(l, t, r - l, b - t));
    drawText(x, y, text);
    mPainter.restore();
}

void CalendarImageCanvas::andBlit(int x, int y, const CalendarPicture &picture)
{
    if (mCache) {
        // What the AND raster operation does to an RGB32 image, without a picture built per call.
        // The picture's pixels as image pixels, converted once for the many past days.
        if (!mbAndPicture || !(mAndPicture == picture)) {
            mAndPicture = picture;
            mbAndPicture = true;
            for (size_t i = 0; i < picture.pixels.size(); ++i) {
                const qint32 c = picture.pixels[i];
                mAndRgb[i] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
        }
        const QRect area = QRect(x, y, CalendarPicture::kSize, CalendarPicture::kSize) & QRect(0, 0, mWidth, mHeight);
        for (int py = area.top(); py <= area.bottom(); ++py) {
            QRgb *dst = mBits + py * mStride;
            const QRgb *src = mAndRgb.data() + (py - y) * CalendarPicture::kSize + (area.left() - x);
            for (int px = area.left(); px <= area.right(); ++px)
                dst[px] = (*src++ & dst[px]) | 0xff000000u;
        }
        touch(area);
        return;
    }
    QImage img(CalendarPicture::kSize, CalendarPicture::kSize, QImage::Format_RGB32);
    for (int py = 0; py < CalendarPicture::kSize; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < CalendarPicture::kSize; ++px) {
            const qint32 c = picture.pixel(px, py);
            line[px] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    mPainter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    mPainter.drawImage(x, y, img);
    mPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The widest two-digit day number as drawn: the faces that stand in for the stored Windows
// faces have wider digits than the cells the font height gives.
static int digitsInkWidth(const QFont &font)
{
    const QFontMetrics fm(font);
    int w = 0;
    for (int d = 10; d <= 31; ++d)
        w = std::max(w, fm.tightBoundingRect(QString::number(d)).width());
    return w;
}

// ---- the control ----------------------------------------------------------------------------------

TKWCalendar::TKWCalendar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    // The platform's default face as a Japanese desktop has it; the hosts set their own.
    FFont = CalendarFontFromSpec(FontSpec{clWindowText, QStringLiteral("ＭＳ Ｐゴシック"), 9, 0});
    FFontMonth = CalendarFontFromSpec(FontSpec{clMaroon, QStringLiteral("ＭＳ Ｐゴシック"), 12, 1});
    mDrawFont = drawingFont(FFont);
    mDrawFontMonth = drawingFont(FFontMonth);
    mnDigitsInk = digitsInkWidth(mDrawFont);

    KWCalendarCore::Hooks &h = mCore.hooks();
    h.repaint = [this] { requestRepaint(); };
    h.refresh = [this] { requestRefresh(); };
    // The month font has no colour of its own here: the title is drawn in ColorMonth.
    h.monthFontColorChanged = [](qint32) {};
    // The core saves the shown day's diary and reads the new one on every change of day; a save
    // may add or remove a mark, and a failure is kept for the host to report.
    h.writeDiary = [this](TDateTime) {
        mLastDiaryWrite = DiaryResult();
        requestRefresh();
    };
    h.diaryError = [this](const DiaryResult &r) { mLastDiaryWrite = r; };

    updateMetrics();
}

TKWCalendar::~TKWCalendar()
{
    // The hooks point into this widget.
    mCore.hooks() = KWCalendarCore::Hooks();
}

CalendarPaintData TKWCalendar::paintData()
{
    return CalendarPaintData{&mCore.Schedules(), &mCore.Diary(), &mCore.PcRunTimes()};
}

int TKWCalendar::minColumnWidth() const
{
    return CalendarPainter::DayColumnWidth(mnDigitsInk, mCore.OffsetWX(), mCore.Frame3D(), mCore.Shadow());
}

void TKWCalendar::updateMetrics()
{
    const int before = mCore.MinXLen();
    mCore.SetViewMetrics(width(), height(), CalendarFontPixelHeight(FFont), minColumnWidth());
    // A wider column makes a wider block: the host's layout has to know.
    if (mCore.MinXLen() != before)
        updateGeometry();
}

// The core's pass (already run) used the size it was last told; before the widget is shown that
// can differ from the widget's, which would leave FDateLast counted for another block count. The
// column a day number needs changes with the shadow and the frames.
void TKWCalendar::syncViewSize()
{
    if (mCore.ViewWidth() != width() || mCore.ViewHeight() != height() || mCore.MinXLen() != minColumnWidth())
        updateMetrics();
}

void TKWCalendar::LayoutPass()
{
    // The widget's size, not the one of the last resize event: a hidden widget gets its resize
    // event only when it is shown.
    updateMetrics();
}

void TKWCalendar::requestRepaint()
{
    syncViewSize();
    mPending = Pending::Full;
    update();
}

void TKWCalendar::requestRefresh()
{
    syncViewSize();
    if (mPending == Pending::None)
        mPending = Pending::Layout;
    update();
}

void TKWCalendar::render(bool bFull)
{
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (mImage.size() != size) {
        mImage = QImage(size, QImage::Format_RGB32);
        bFull = true;
    }
    // A rounded or elliptic control leaves its corners undrawn: they show what lies behind it,
    // never what the new image's memory held or what the last paint left there.
    const TKWCalendarType shape = mCore.Shape();
    if (bFull && shape != sstRectangle && shape != sstSquare)
        mImage.fill(palette().color(QPalette::Window));
    LayoutPass();
    CalendarImageCanvas canvas(mImage, palette(), mDrawFont, mDrawFontMonth, &mTextCache);
    CalendarPainter painter(mCore, mCore.Layout(), canvas, paintData(), mPictures, DateTimeToQDate(NowDateTime()));
    painter.SetPenColor(FPenColor);
    if (bFull)
        painter.Paint(size.width(), size.height());
    else
        painter.DrawLayout();
}

void TKWCalendar::flushPending()
{
    if (mPending == Pending::None && mImage.size() == size())
        return;
    render(mPending != Pending::Layout);
    mPending = Pending::None;
}

void TKWCalendar::Paint()
{
    render(true);
    mPending = Pending::None;
    update();
}

QImage TKWCalendar::Picture()
{
    flushPending();
    return mImage;
}

void TKWCalendar::paintEvent(QPaintEvent *)
{
    flushPending();
    QPainter p(this);
    p.drawImage(0, 0, mImage);
}

void TKWCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMetrics();
    requestRepaint();
}

void TKWCalendar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        requestRepaint();
}

QSize TKWCalendar::sizeHint() const
{
    const CalendarMetrics m = ComputeCalendarMetrics(CalendarFontPixelHeight(FFont), mCore.OffsetX(),
                                                     mCore.OffsetY(), false, 0, minColumnWidth());
    return QSize(8 * m.mnXLen + 4, 8 * m.mnYLen + 12);
}

QSize TKWCalendar::minimumSizeHint() const
{
    return QSize(sizeHint().width(), 0);
}

// ---- mouse ----------------------------------------------------------------------------------------

void TKWCalendar::ClickDay(int nX, int nY)
{
    mCore.SetXYToDate(true);
    mCore.SetMousePosition(nX, nY);
    mCore.SetDateClickValue(mCore.Date());
    mCore.SetDateClickCode(0);
    LayoutPass();
    const CalendarHit hit = HitTestCalendar(mCore.Layout(), nX, nY);
    if (hit.nCode != 0) {
        mCore.SetDateClickValue(CalendarDate(hit.date));
        mCore.SetDateClickCode(hit.nCode);
    }
    // Saves the diary shown so far and shows the clicked day's (or the current day's) diary.
    mCore.SetClickDate(mCore.DateClick());
    mCore.SetXYToDate(false);
    if (mCore.DateClickCode() == 0 || mCore.DateClick() == mCore.Date())
        return;
    // A trailing day outside the shown months moves them.
    mCore.SetDate(mCore.DateClick());
}

void TKWCalendar::MoveMouseDay(int nX, int nY)
{
    mCore.SetMousePosition(nX, nY);
    // The hit test runs with hints off too: GetClickDate, the day a double-click opens, has to be
    // the day under the mouse, not one from before the hints were turned off.
    mCore.SetXYToDate(true);
    mCore.SetDateClickValue(0);
    mCore.SetDateClickCode(0);
    LayoutPass();
    const CalendarHit hit = HitTestCalendar(mCore.Layout(), nX, nY);
    if (hit.nCode != 0) {
        mCore.SetDateClickValue(CalendarDate(hit.date));
        mCore.SetDateClickCode(hit.nCode);
    }
    mCore.SetXYToDate(false);

    const TDateTime dt = mCore.DateClick();
    if (mCore.HintShowPop() && mCore.DateClickCode() != 0 && dt != 0 && dt != mCore.GetClickDate()
        && (nX != mCore.XClick2() || nY != mCore.YClick2())) {
        msHint = DayHintText(mCore, paintData(), hit.date);
        setToolTip(QString());
        QString shown = msHint;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QRect cell(hit.rect.left, hit.rect.top, hit.rect.right - hit.rect.left, hit.rect.bottom - hit.rect.top);
        QToolTip::showText(mapToGlobal(QPoint(nX, nY)), shown, this, cell);
    }
    mCore.SetClick2(nX, nY, dt);
}

void TKWCalendar::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TKWCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseMove(event->modifiers(), p.x(), p.y());
}

void TKWCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit OnDblClick();
    emit OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TKWCalendar::contextMenuEvent(QContextMenuEvent *event)
{
    if (mPopupMenu)
        mPopupMenu->popup(event->globalPos());
    else
        QWidget::contextMenuEvent(event);
}

// ---- diary --------------------------------------------------------------------------------------

DiaryResult TKWCalendar::WriteDiary(TDateTime dt)
{
    const DiaryResult r = mCore.WriteDiary(dt);
    requestRefresh();
    return r;
}

DiaryResult TKWCalendar::UpdateDiary()
{
    const DiaryResult r = mCore.UpdateDiary();
    requestRefresh();
    return r;
}

// ---- fonts, pen, pictures -------------------------------------------------------------------------

void TKWCalendar::SetFont(const QFont &font, qint32 nColor)
{
    FFont = font;
    FFontColor = nColor;
    mDrawFont = drawingFont(font);
    mnDigitsInk = digitsInkWidth(mDrawFont);
    mTextCache.clear();
    updateMetrics();
    mCore.Repaint();
}

void TKWCalendar::SetFontMonth(const QFont &font, qint32 nColor)
{
    FFontMonth = font;
    mDrawFontMonth = drawingFont(font);
    mTextCache.clear();
    mCore.SetColorMonth(nColor);
    mCore.Repaint();
}

void TKWCalendar::SetPenColor(qint32 c)
{
    if (FPenColor == c)
        return;
    FPenColor = c;
    mCore.Repaint();
}

static CalendarPicture pictureFromImage(const QImage &image)
{
    CalendarPicture p;
    if (image.isNull())
        return p;
    const QImage img = (image.width() == CalendarPicture::kSize && image.height() == CalendarPicture::kSize
                            ? image
                            : image.scaled(CalendarPicture::kSize, CalendarPicture::kSize))
                           .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < CalendarPicture::kSize; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < CalendarPicture::kSize; ++x)
            p.setPixel(x, y, qint32(qRed(line[x]) | (qGreen(line[x]) << 8) | (qBlue(line[x]) << 16)));
    }
    p.bLoaded = true;
    return p;
}

void TKWCalendar::SetPictureDelLineS(const QImage &image)
{
    SetPictureDelLineS(pictureFromImage(image));
}

void TKWCalendar::SetPictureDelLineS(const CalendarPicture &picture)
{
    mPictures.delLineS = picture;
    mPictures.delLineSBase = picture;
    mCore.Repaint();
}

void TKWCalendar::ClearPictureDelLineS()
{
    mPictures.delLineS = CalendarPicture();
    mPictures.delLineSBase = CalendarPicture();
    mCore.Repaint();
}

void TKWCalendar::SetPictureSchedule(const QImage &image)
{
    mPictures.schedule = pictureFromImage(image);
    mCore.Repaint();
}

}  // namespace zt
