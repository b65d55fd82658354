#pragma once
// Colour values as the settings and the calendar keep them: 0x00BBGGRR for an RGB colour,
// 0xFF0000nn for system colour nn (negative as a signed value).
#include <QtGlobal>

namespace zt {

constexpr qint32 clMaroon = 0x000080;
constexpr qint32 clRed = 0x0000FF;
constexpr qint32 clBlue = 0xFF0000;
constexpr qint32 clGreen = 0x008000;
constexpr qint32 clLime = 0x00FF00;
constexpr qint32 clBlack = 0x000000;
constexpr qint32 clWhite = 0xFFFFFF;
constexpr qint32 clSilver = 0xC0C0C0;
constexpr qint32 clGray = 0x808080;
constexpr qint32 clYellow = 0x00FFFF;
constexpr qint32 clPurple = 0x800080;
constexpr qint32 clNavy = 0x800000;
constexpr qint32 clAqua = 0xFFFF00;
constexpr qint32 clSkyBlue = 0xF0CAA6;

constexpr qint32 SystemColor(int nIndex) { return qint32(0xFF000000u | quint32(nIndex & 0xFF)); }
constexpr bool IsSystemColor(qint32 c) { return (quint32(c) & 0xFF000000u) == 0xFF000000u; }

constexpr qint32 clWindow = SystemColor(5);
constexpr qint32 clWindowText = SystemColor(8);
constexpr qint32 clHighlight = SystemColor(13);
constexpr qint32 clBtnFace = SystemColor(15);
constexpr qint32 clGradientActiveCaption = SystemColor(27);

}  // namespace zt
