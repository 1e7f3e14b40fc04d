#pragma once
// The evaluation stacks: an action stack (code and parameter) beside an element stack, slot for slot,
// in three pairs (main, outer, inner) of 122 slots cut into levels of 40. Every slot access is checked:
// a slot outside 1 to 122 reads as a cleared slot and writes nothing, and the push reports the overflow.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/tables/tabledef.h"
#include "quantities/element.h"

namespace kalvera {

struct rechenkontext;

inline constexpr int stackelementezahl = 40;  // slots of one level
inline constexpr int schachteltiefe = 2;      // levels initialised
inline constexpr int stapelslots = 122;       // slots of every stack

struct stapelslot {
    std::string a1 = " ";  // action code
    int a2 = 0;            // parameter: argument count or root degree
    std::string marke = " ";
    int paramzahl = 0;
    element el;  // eltyp, value, exponents, offset, dimensions, i_d (ident and ft hold the slot's own)
};

// An element slot as an initialisation leaves it: type "G", identifier "G", value 0, exponents 0 over 1.
const stapelslot& anfangsslot();

// A field value read by name: false for a name that is no field name.
using stapelfeld = std::variant<bool, double, std::int64_t, std::string>;

// One field of an element slot: its name and column in the stack tables, and how a slot reads and writes
// it. The array stacks and the stack tables both work from this one list.
struct stapelfeldinfo {
    tables::FieldDef spalte;
    bool geschoben;  // carried by a push (marke, ident, ft and paramzahl are the slot's own)
    stapelfeld (*lesen)(const stapelslot&);
    void (*schreiben)(stapelslot&, const stapelfeld&);
};
// The 37 fields of an element slot in their order, i_d last.
const std::vector<stapelfeldinfo>& stapelfelder();
// The field of exactly that name; nullptr when there is none.
const stapelfeldinfo* stapelfeld_finden(std::string_view name);

class stapelpaar {
  public:
    explicit stapelpaar(bool mit_i_d = true) : mit_i_d_(mit_i_d) {}

    static bool gueltig(int satznr) { return satznr >= 1 && satznr <= stapelslots; }
    const stapelslot& slot(int satznr) const { return gueltig(satznr) ? slots_[satznr - 1] : leer_; }
    stapelslot* schreibslot(int satznr) {
        if (!gueltig(satznr)) return nullptr;
        hoch_ = std::max(hoch_, satznr);
        hoch_a_ = std::max(hoch_a_, satznr);
        return &slots_[satznr - 1];
    }

    void a_init();
    void el_init();
    // Writes the action and the element into slot istack, advances istack and clears the new free action
    // slot; false (nothing written) when istack lies outside the stack.
    bool push_elobj(int& istack, const std::string& aktion, int aktp, element& elobj);
    const std::string& rstacka1(int satznr) const { return slot(satznr).a1; }
    int rstacka2(int satznr) const { return slot(satznr).a2; }
    void wstacka(int satznr, const std::string& aktion);
    void wstacka(int satznr, int aktp);
    stapelfeld rstackel(int satznr, const std::string& feld) const;
    void wstackel(int satznr, const std::string& feld, const stapelfeld& wert);
    void rstackel_to_element(const rechenkontext& k, int satznr, element& elobj) const;
    // The same copy without the dimension text, for the evaluator's operands.
    void wert_lesen(int satznr, element& elobj) const;
    void wstackel_from_element(int satznr, const element& elobj);

  private:
    bool mit_i_d_;
    int hoch_ = stapelslots;    // no element slot above it was written since the last el_init
    int hoch_a_ = stapelslots;  // no action slot above it was written since the last a_init
    std::array<stapelslot, stapelslots> slots_{};
    stapelslot leer_{};
};

// The rank of an action code: its place in "E);A(+-|&<>=*/XF", 0 when it is not there.
int oprang(const std::string& opc);
// The operator below the top value: "(" when slot ist-1 holds "(", else the code of slot ist-2.
const std::string& ocalt(const stapelpaar& s, int ist);
// The nearest "F" slot at or below i_klzu; 0 when none.
int listenfi(const stapelpaar& s, int i_klzu);
// The number of "W" slots from i_klzu down to the nearest "(" (not counted) or to slot 1.
int listenelz(const stapelpaar& s, int i_klzu);
// A zero takes the unit of the other operand; true when one of them was zero.
bool nulldimensionierung(element& fuobj, element& obj2);

}  // namespace kalvera
