/*
 * Joins the table definitions of six groups into one list. The order of the loops is the order of
 * the result, and within a group the group's own order is kept.
 */
#include "daten/tabellen.h"

#include "daten/anmeldetabellen.h"
#include "daten/einheitentabellen.h"
#include "daten/kontakttabellen.h"
#include "daten/nachschlagetabellen.h"
#include "daten/stammtabellen.h"
#include "daten/texttabellen.h"

namespace kalvera {

std::vector<tables::TableDef> tabellendefinitionen() {
    std::vector<tables::TableDef> alle;
    // Each group adds its definitions here, e.g.:
    // for (auto& t : kontakttabellen()) alle.push_back(std::move(t));
    for (auto& t : daten::kontakttabellen()) alle.push_back(std::move(t));
    for (auto& t : daten::anmeldetabellen()) alle.push_back(std::move(t));
    for (auto& t : daten::stammtabellen()) alle.push_back(std::move(t));
    for (auto& t : daten::nachschlagetabellen()) alle.push_back(std::move(t));
    // texttabellen() answers by value; the range-for keeps that list alive until the loop ends, so
    // its elements can be moved out.
    for (auto& t : texttabellen()) alle.push_back(std::move(t));
    for (auto& t : daten::einheitentabellen()) alle.push_back(std::move(t));
    return alle;
}

}  // namespace kalvera
