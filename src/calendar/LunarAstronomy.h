#pragma once
// The astronomy behind the lunisolar calendar: new moons and the Sun's apparent longitude.
//
// Times are Julian Ephemeris Days (JDE, Terrestrial Time) unless a name says UT or JST.
// Methods (J. Meeus, Astronomical Algorithms, 2nd ed.):
//  - new moon: mean phase plus the periodic and planetary corrections (ch. 49), a few seconds;
//  - Sun: VSOP87 Earth series as abridged by Meeus (appendix III), FK5 correction, nutation in
//    longitude (IAU 1980, largest terms) and aberration (ch. 25, 22), better than one arc second,
//    i.e. well under half a minute of time;
//  - ΔT = TT − UT: Espenak & Meeus polynomials (observed values, extrapolated after 2005).
// Only the program's generator and tests run these; the calendar reads the table they produce.
#include <QDate>

namespace zt::lunar {

// ΔT in seconds for a decimal year.
double DeltaTSeconds(double decimalYear);

// JDE of the new moon of lunation k (k = 0: the new moon of 2000-01-06).
double NewMoonJDE(int k);
// The lunation number of the first new moon at or after the JDE.
int LunationAtOrAfter(double jde);

// Apparent geocentric ecliptic longitude of the Sun in degrees [0, 360), of date.
double SunApparentLongitude(double jde);
// JDE at which the Sun's apparent longitude equals targetDeg, searched near jdeGuess (within
// about a month either side).
double SolarLongitudeJDE(double targetDeg, double jdeGuess);

// UT Julian date of a JDE.
double JdeToJdUT(double jde);
// The civil date in Japan Standard Time (UTC+9) of a JDE.
QDate JdeToJstDate(double jde);
// Seconds from JST midnight (0 ... 86400) of a JDE: for reporting how close an event is to a
// day boundary.
double JdeToJstSecondsOfDay(double jde);

}  // namespace zt::lunar
