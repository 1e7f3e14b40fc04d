#pragma once
// The table-backed variant of the evaluation stacks: the action tables `akt`, `aakt`, `iaakt` (fields a1
// and a2) and the element tables `el`, `ael`, `iael` with the fields of an element slot (only `el` has
// i_d); record n stands for slot n. They are cursors of a workspace of the engine context: temporary
// tables of the running program that no other program and no other workspace sees.
//
// Every record number is checked. A push past the last record or past the action arrays ends with the
// overflow status and writes nothing; a record that does not exist, or a table that is not there or that
// the table engine refuses, ends with a status of its own. A failure's message is the status text (the
// code in its first three characters), ready for the evaluation's status.

#include <memory>
#include <string>

#include "evaluation/rechnen/stapel.h"
#include "platform/result.h"

namespace kalvera {

struct rechenstand;
struct element;

namespace tables {
class Workspace;
}

namespace meldung {
inline const std::string stapelsatz_fehlt = "322stapel";  // the stack table has no record of that number
inline const std::string stapeltabelle = "323stapel";     // the stack table is missing or refused
}  // namespace meldung

// The workspace holding the stack tables of one engine context.
class stapeltabellen {
  public:
    stapeltabellen();
    ~stapeltabellen();
    stapeltabellen(const stapeltabellen&) = delete;
    stapeltabellen& operator=(const stapeltabellen&) = delete;

    tables::Workspace& arbeitsbereich() { return *ws_; }

  private:
    std::unique_ptr<tables::Workspace> ws_;
};

// Create the action table with one record ("A", 0) and schachteltiefe × stackelementezahl records
// (blank, 0); an open table of that name is replaced.
Status a_init_cursor(rechenstand& k);
Status aa_init_cursor(rechenstand& k);
Status iaa_init_cursor(rechenstand& k);
// Create the element table with schachteltiefe × stackelementezahl records of the slots' initial values.
Status el_init_cursor(rechenstand& k);
Status ael_init_cursor(rechenstand& k);
Status iael_init_cursor(rechenstand& k);

// Like push_elobj: the action goes to the main action arrays, the element fields that a push carries
// (eltyp, value, exponents, offset, dimensions, i_d) into record istack of `el`; istack advances and the
// action slot there is cleared. An action "L" makes the element itself logical.
Status push_elobj_cursor(rechenstand& k, int& istack, const std::string& aktion, int aktp, element& elobj);
// The outer and inner pushes write the action and, field by field, the value, exponents, offset and
// dimensions into slot aistack of their pair's arrays; the slot's eltyp becomes "L" only for the action
// "L", the element's own type is left alone and i_d is not written.
Status push_aelobj_cursor(rechenstand& k, int& aistack, const std::string& aktion, int aktp,
                          const element& elobj);
Status push_iaelobj_cursor(rechenstand& k, int& iaistack, const std::string& aktion, int aktp,
                           const element& elobj);

// Field 1 (a1, text) or 2 (a2, number) of main action slot satznr, read from the array and checked
// against record satznr of `akt`: when they differ a notice names the slot. The result is the array's
// value; another field number gives false.
Result<stapelfeld> rstacka_cursor(rechenstand& k, int satznr, int feldnr);

// The last record of the element table `namen`, searched backwards past deleted records, whose eltyp is
// one of the codes of "E);A(+-|&<>=*/XF": opc gets the code and snr the record number; without one opc
// is empty and snr 0.
Status lastop_snr(rechenstand& k, const std::string& namen, std::string& opc, int& snr);
Result<std::string> lastop(rechenstand& k, const std::string& namen);
// Whether the operator opc may follow the eltyp c of the last record of `namen` that is not deleted: yes
// after "Z" or "E"; no when c followed by opc is one of "**", "//", "*/", "/*", "+*", "+/", "-*", "-/",
// "++", "--", "-+", "+-"; yes otherwise.
Result<bool> op_erlaubt(rechenstand& k, const std::string& namen, const std::string& opc);

}  // namespace kalvera
