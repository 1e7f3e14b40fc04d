/*
 * Keeps the stack of operators and operands and answers questions about it. A slot, numbered from
 * 1, pairs an action code and number (a1, a2) with an element. push_elobj fills the free slot and
 * clears the action above it, while stapelfelder gives access to single fields by column name.
 * hoch_a_ and hoch_ limit how many slots a_init and el_init reset. oprang, ocalt, listenfi and
 * listenelz work on the action codes.
 */
#include "evaluation/rechnen/stapel.h"

#include <string_view>

#include "quantities/variablen.h"

namespace kalvera {
namespace {

// The element fields that a push and the copies carry: value, exponent, offset and the dimensions.
void wert_kopieren(element& ziel, const element& quelle) {
    // The offset is not copied here: push_elobj and wert_lesen do that themselves, and
    // wstackel_from_element leaves the slot's offset as it was.
    ziel.glzahl = quelle.glzahl;
    ziel.iglzahl = quelle.iglzahl;
    ziel.expz = quelle.expz;
    ziel.expn = quelle.expn;
    // Named one by one rather than through the dimension table: the copy of every operand and push.
#define KV_DIM_KOPIE(d) (ziel.pz_##d = quelle.pz_##d, ziel.pn_##d = quelle.pn_##d)
    KV_DIM_KOPIE(m);
    KV_DIM_KOPIE(g);
    KV_DIM_KOPIE(s);
    KV_DIM_KOPIE(a);
    KV_DIM_KOPIE(k);
    KV_DIM_KOPIE(mol);
    KV_DIM_KOPIE(cd);
    KV_DIM_KOPIE(rad);
    KV_DIM_KOPIE(sr);
    KV_DIM_KOPIE(w);
    KV_DIM_KOPIE(x);
    KV_DIM_KOPIE(y);
    KV_DIM_KOPIE(z);
#undef KV_DIM_KOPIE
    // A new dimension stops the build here; it needs a line above and an entry in stapelfelder.
    static_assert(dimensionen.size() == 13, "every dimension is copied above");
}

std::string alsText(const stapelfeld& w) {
    if (const auto* s = std::get_if<std::string>(&w)) return *s;
    return {};
}
double alsZahl(const stapelfeld& w) {
    if (const auto* d = std::get_if<double>(&w)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&w)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&w)) return *b ? 1 : 0;
    return 0;
}
std::int64_t alsGanz(const stapelfeld& w) {
    // A stored integer is returned directly, since a detour through double would lose digits above
    // 2^53. A double is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (const auto* i = std::get_if<std::int64_t>(&w)) return *i;
    return static_cast<std::int64_t>(alsZahl(w));
}

using tables::FieldDef;

// Each field: its column, whether a push carries it, and its reader and writer on a slot.
#define KV_TEXT(name, ausdruck, breite, geschoben)                                                           \
    stapelfeldinfo {                                                                                         \
        FieldDef::C(#name, breite), geschoben, [](const stapelslot& s) -> stapelfeld { return s.ausdruck; }, \
            [](stapelslot& s, const stapelfeld& w) { s.ausdruck = alsText(w).substr(0, breite); }            \
    }
// The doubles of the stack tables carry 14 decimals.
#define KV_ZAHL(name, ausdruck)                                                                     \
    stapelfeldinfo {                                                                                \
        FieldDef::B(#name, 14), true, [](const stapelslot& s) -> stapelfeld { return s.ausdruck; }, \
            [](stapelslot& s, const stapelfeld& w) { s.ausdruck = alsZahl(w); }                     \
    }
#define KV_GANZ(spalte, ausdruck, geschoben)                                                         \
    stapelfeldinfo {                                                                                 \
        spalte, geschoben,                                                                           \
            [](const stapelslot& s) -> stapelfeld { return static_cast<std::int64_t>(s.ausdruck); }, \
            [](stapelslot& s, const stapelfeld& w) { s.ausdruck = alsGanz(w); }                      \
    }
#define KV_DIM(d) \
    KV_GANZ(FieldDef::I("pz_" #d), el.pz_##d, true), KV_GANZ(FieldDef::I("pn_" #d), el.pn_##d, true)

}  // namespace

// Built once and never changed, so the pointers from stapelfeld_finden stay valid. The entries
// marked false (marke, ident, ft, paramzahl) are the ones push_elobj leaves as they are in the
// slot.
const std::vector<stapelfeldinfo>& stapelfelder() {
    static const std::vector<stapelfeldinfo> f{KV_TEXT(marke, marke, 1, false),
                                               KV_TEXT(eltyp, el.eltyp, 1, true),
                                               KV_TEXT(ident, el.ident, 11, false),
                                               KV_TEXT(ft, el.ft, 30, false),
                                               KV_GANZ(FieldDef::N("paramzahl", 3), paramzahl, false),
                                               KV_ZAHL(glzahl, el.glzahl),
                                               KV_ZAHL(iglzahl, el.iglzahl),
                                               KV_GANZ(FieldDef::I("expz"), el.expz, true),
                                               KV_GANZ(FieldDef::I("expn"), el.expn, true),
                                               KV_ZAHL(offset, el.offset),
                                               KV_DIM(m),
                                               KV_DIM(g),
                                               KV_DIM(s),
                                               KV_DIM(a),
                                               KV_DIM(k),
                                               KV_DIM(mol),
                                               KV_DIM(cd),
                                               KV_DIM(rad),
                                               KV_DIM(sr),
                                               KV_DIM(w),
                                               KV_DIM(x),
                                               KV_DIM(y),
                                               KV_DIM(z),
                                               KV_TEXT(i_d, el.i_d, 128, true)};
    return f;
}

const stapelfeldinfo* stapelfeld_finden(std::string_view name) {
    for (const auto& f : stapelfelder())
        if (f.spalte.name == name) return &f;
    return nullptr;
}

namespace {

// The element of a slot as an initialisation leaves it.
void anfangselement(element& e) {
    e.Init();
    e.ident.assign(1, 'G');
    e.ft.assign(1, ' ');
}

}  // namespace

const stapelslot& anfangsslot() {
    static const stapelslot anfang = [] {
        stapelslot s;
        anfangselement(s.el);
        return s;
    }();
    return anfang;
}

// The lower bound of 1 makes sure that slot 1 gets its start mark A even when nothing was pushed
// before.
void stapelpaar::a_init() {
    // Slots above the highest one written since the last initialisation still hold the initial codes.
    const int bis = std::max(1, std::min(hoch_a_, schachteltiefe * stackelementezahl + 2));
    hoch_a_ = 1;
    for (int n = 1; n <= bis; ++n) {
        slots_[n - 1].a1 = n == 1 ? "A" : " ";
        slots_[n - 1].a2 = 0;
    }
}

void stapelpaar::el_init() {
    const stapelslot& anfang = anfangsslot();
    // Slots above the highest one written since the last initialisation still hold the initial values.
    const int bis = std::min(hoch_, schachteltiefe * stackelementezahl);
    // With the mark at 0, a second call without writes in between has nothing to reset.
    hoch_ = 0;
    for (int n = 1; n <= bis; ++n) {
        auto& s = slots_[n - 1];
        s.marke = anfang.marke;
        s.paramzahl = 0;
        anfangselement(s.el);
    }
}

// On failure nothing is written and istack stays. With istack 3, slot 3 takes the action and the
// element, slot 4 becomes the blank free slot and istack ends at 4. The action L also changes the
// type of the caller's elobj.
bool stapelpaar::push_elobj(int& istack, const std::string& aktion, int aktp, element& elobj) {
    // The slot and the free slot above it must both lie in the stack.
    if (!gueltig(istack) || !gueltig(istack + 1)) return false;
    auto& s = *schreibslot(istack);
    s.a1 = aktion;
    s.a2 = aktp;
    if (aktion == "L") elobj.eltyp = "L";
    s.el.eltyp = elobj.eltyp;
    wert_kopieren(s.el, elobj);
    s.el.offset = elobj.offset;
    s.el.i_d = elobj.i_d;
    ++istack;
    hoch_a_ = std::max(hoch_a_, istack);
    // An action left from an earlier, deeper use of this slot must not be taken for a current one.
    // Its element is not cleared.
    slots_[istack - 1].a1 = " ";
    slots_[istack - 1].a2 = 0;
    return true;
}

// A position for which schreibslot gives no slot is ignored without a message.
void stapelpaar::wstacka(int satznr, const std::string& aktion) {
    if (auto* s = schreibslot(satznr)) s->a1 = aktion;
}
void stapelpaar::wstacka(int satznr, int aktp) {
    if (auto* s = schreibslot(satznr)) s->a2 = aktp;
}

stapelfeld stapelpaar::rstackel(int satznr, const std::string& feld) const {
    const auto* f = stapelfeld_finden(feld);
    // The field readers deliver texts and numbers, so a truth value as result marks an unknown
    // field or an invalid slot.
    if (f == nullptr || !gueltig(satznr)) return false;
    return f->lesen(slot(satznr));
}

void stapelpaar::wstackel(int satznr, const std::string& feld, const stapelfeld& wert) {
    const auto* f = stapelfeld_finden(feld);
    auto* s = schreibslot(satznr);
    if (f != nullptr && s != nullptr) f->schreiben(*s, wert);
}

void stapelpaar::wert_lesen(int satznr, element& elobj) const {
    const auto& s = slot(satznr).el;
    wert_kopieren(elobj, s);
    elobj.offset = s.offset;
    // A push stores i_d in any case, but only a pair with mit_i_d_ gives it back; otherwise elobj
    // keeps its own.
    if (mit_i_d_) elobj.i_d = s.i_d;
    elobj.eltyp = s.eltyp;
}

void stapelpaar::rstackel_to_element(const rechenkontext& k, int satznr, element& elobj) const {
    wert_lesen(satznr, elobj);
    // pvgdp is not among the fields read from the slot, so it is worked out from them and has to
    // come second.
    elobj.pvgdp = element_to_gdpex(k, elobj, true);
}

void stapelpaar::wstackel_from_element(int satznr, const element& elobj) {
    auto* s = schreibslot(satznr);
    if (s == nullptr) return;
    wert_kopieren(s->el, elobj);
    // Only the type L is taken over; otherwise the slot keeps the type it had.
    if (elobj.eltyp == "L") s->el.eltyp = "L";
}

// The rank is the place of the code's first character in the list, counted from 1: + has 6 and *
// has 13, so * ranks higher. An empty or unknown code gives 0.
int oprang(const std::string& opc) {
    static const std::string rang = "E);A(+-|&<>=*/XF";
    if (opc.empty()) return 0;
    const auto p = rang.find(opc[0]);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Finds the action before the top value, with ist as the free slot. For the codes A W + W in slots
// 1 to 4 and ist 5, slot 4 is no bracket, so slot 3 gives +. A bracket directly below ist is
// itself the answer.
const std::string& ocalt(const stapelpaar& s, int ist) {
    static const std::string auf = "(";
    if (s.rstacka1(ist - 1) == auf) return auf;
    return s.rstacka1(ist - 2);
}

// Searches downwards from i_klzu, so the nearest F is taken; brackets are not matched on the way.
// The result 0 means none, as slots start at 1.
int listenfi(const stapelpaar& s, int i_klzu) {
    for (int n = std::min(i_klzu, stapelslots); n >= 1; --n)
        if (s.rstacka1(n) == "F") return n;
    return 0;
}

// Counts the values down to the nearest opening bracket and passes over other codes: ( W ; W gives
// 2. Without a bracket the count runs down to slot 1.
int listenelz(const stapelpaar& s, int i_klzu) {
    int zahl = 0;
    for (int n = std::min(i_klzu, stapelslots); n >= 1; --n) {
        const std::string& a = s.rstacka1(n);
        if (a == "(") break;
        if (a == "W") ++zahl;
    }
    return zahl;
}

// Gives a zero operand the dimensions of the other, so 0 and 5 m become 0 m and 5 m. The copy
// brings the other's number along, which is why the zero is set after it. If both are zero, fuobj
// takes over those of obj2. False means that neither was zero and nothing changed.
bool nulldimensionierung(element& fuobj, element& obj2) {
    if (fuobj.glzahl == 0 && fuobj.iglzahl == 0) {
        element_to_element(obj2, fuobj);
        fuobj.wert(kdez{});
        return true;
    }
    if (obj2.glzahl == 0 && obj2.iglzahl == 0) {
        element_to_element(fuobj, obj2);
        obj2.wert(kdez{});
        return true;
    }
    return false;
}

}  // namespace kalvera
