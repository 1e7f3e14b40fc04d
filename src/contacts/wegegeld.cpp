/*
 * Works out the travel fee from hour, distance and number of patients.
 */
#include "contacts/wegegeld.h"

namespace kalvera {

bool nachtzeit(int hh) { return hh < 8 || hh >= 20; }

bool reiseentschaedigung(double km) { return km > 25; }

int wegegeldteiler(int patienten) { return patienten < 1 ? 1 : patienten; }

// Upper limits belong to their band. For example, 5 km at 21 o'clock with two patients gives
// wg25nacht / 2.
double wegegeld(const wegegeldsaetze& s, int hh, double km, int teiler) {
    const bool nacht = nachtzeit(hh);
    double wert = 0;
    if (km <= 0) {
        wert = 0;
    } else if (km <= 2) {
        wert = nacht ? s.wg2nacht : s.wg2tag;
    } else if (km <= 5) {
        wert = nacht ? s.wg25nacht : s.wg25tag;
    } else if (km <= 10) {
        wert = nacht ? s.wg510nacht : s.wg510tag;
    } else if (!reiseentschaedigung(km)) {
        wert = nacht ? s.wg1025nach : s.wg1025tag;
    } else {
        // Day and night make no difference here: 30 km cost wg26 * 60 plus abw_bis8.
        wert = s.wg26 * km * 2 + s.abw_bis8;
    }
    return wert / wegegeldteiler(teiler);
}

QString teilerstring(int teiler) {
    if (teiler <= 1) return {};
    return QStringLiteral("(.../%1)").arg(teiler);
}

}  // namespace kalvera
