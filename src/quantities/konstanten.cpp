/*
 * Looks a constant up by name in the context's catalogue and hands out either its signed record
 * number or a complete element; a context without a catalogue answers like an unknown name.
 */
#include "quantities/konstanten.h"

#include "quantities/dimensionscodes.h"
#include "quantities/einheiten.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/element.h"
#include "quantities/kdez.h"
#include "quantities/rechenkontext.h"

namespace kalvera {

void satznr_in_qc(const rechenkontext& k, const std::string& name, std::int64_t& satznr,
                  std::string& status) {
    const qc_zeile* c = k.einheiten ? k.einheiten->konstante(name) : nullptr;
    if (!c) {
        satznr = 0;
        status = k.meldung(meldung::satznr_fehlt, name);
        return;
    }
    satznr = c->bereichskonstante() ? -c->satznr : c->satznr;
    status = kStatusOk;
}

void element_aus_qc(rechenkontext& k, const std::string& name, element& e, std::string& status) {
    const qc_zeile* c = k.einheiten ? k.einheiten->konstante(name) : nullptr;
    if (!c) {
        status = k.meldung(meldung::elemen_fehlt, name);
        return;
    }
    // Built in a local, so e stays untouched when the dimension check fails; only ident is carried
    // over before the final move replaces e.
    element w;
    w.wert({c->glzahl, c->iglzahl, c->glexpz, c->glexpn == 0 ? 1 : c->glexpn});
    if (!dim_pruefen(k, c->dim)) {
        status = k.meldung(meldung::dezima_einheit, c->dim);
        return;
    }
    dim_to_element(k, c->dim, w);
    w.eltyp = c->pvtyp == "L" ? "L" : "G";
    w.ident = e.ident;
    w.bezrtf = c->bezrtf;
    w.wiki = k.aplsprache == "deu" ? c->wiki_deu : c->wiki_eng;
    // The quantity name is derived from the dimensions in w, so this must follow dim_to_element.
    w.kommentar = gdptype(k, gdp_from_element(w));
    e = std::move(w);
    status = kStatusOk;
}

}  // namespace kalvera
