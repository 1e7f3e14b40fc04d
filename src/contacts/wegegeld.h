#pragma once
// The GOÄ travel fee of a home visit: the band amounts of the settings record by day and by night up to
// 25 km, the travel allowance (per-km rate there and back plus the absence allowance) above 25 km,
// shared among the patients seen on the same visit.

#include <QString>

namespace kalvera {

// The amounts of the settings record `parameter` that the fee reads, in euro.
struct wegegeldsaetze {
    double wg2tag = 0, wg2nacht = 0;
    double wg25tag = 0, wg25nacht = 0;
    double wg510tag = 0, wg510nacht = 0;
    double wg1025tag = 0, wg1025nach = 0;
    double wg26 = 0;      // per km driven above 25 km
    double abw_bis8 = 0;  // absence up to eight hours, added above 25 km
};

// Night: before 8 o'clock or from 20 o'clock on; only the hour counts.
bool nachtzeit(int hh);

// Above 25 km the travel allowance replaces the band table; the fee and the printed line both ask this.
bool reiseentschaedigung(double km);

// A stored contact may carry 0 patients; the fee is never divided by less than one.
int wegegeldteiler(int patienten);

// The fee in euro, unrounded: the band or allowance value divided by the (guarded) divisor.
double wegegeld(const wegegeldsaetze& saetze, int hh, double km, int teiler);

// The divisor label of the GOÄ page: "(.../<n>)" for more than one patient, else empty (label hidden).
QString teilerstring(int teiler);

}  // namespace kalvera
