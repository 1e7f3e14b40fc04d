/*
 * Turns a function name into the address of its help article: the function table gives the number,
 * the number selects a row of pv_sens, and that row's title in the display language goes to
 * httpwiki. Failing table access is passed on as an error status, while an unknown function or a
 * missing table, row or title gives an empty optional.
 */
#include "evaluation/rechnen/funktionslink.h"

#include "evaluation/rechnen/funktionen.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "quantities/rechenhilfen.h"
#include "quantities/rechenkontext.h"

namespace kalvera {

Result<std::optional<std::string>> geturl_fu(const rechenkontext& k,
                                             const std::shared_ptr<tables::Database>& db,
                                             const std::string& name) {
    // A bare name gets its bracket here, so SIN and SIN( are looked up alike.
    const std::string aufruf = name.find('(') == std::string::npos ? name + "(" : name;
    int nummer = -1, klammer = 0, anzahl = 0;
    funk_nupa8(aufruf, 1, nummer, klammer, anzahl);
    if (nummer < 1 || !db || !db->hasTable("pv_sens")) return std::optional<std::string>();
    // A workspace of its own: the caller's selection stays as it was.
    tables::Workspace ws(tables::Settings::unbuffered(), "pv_sens");
    auto c = ws.use(db, "pv_sens");
    if (!c) return c.status();
    tables::Cursor& t = **c;
    auto gefunden = t.locate("senschar == ?1 AND funr == ?2", {tables::Value("F"), tables::Value(nummer)});
    if (!gefunden) return gefunden.status();
    if (!*gefunden) return std::optional<std::string>();
    auto titel = t.value(k.aplsprache == "deu" ? "wiki_deu" : "wiki_eng");
    if (!titel) return titel.status();
    const std::string artikel = titel->trimmed();
    if (artikel.empty()) return std::optional<std::string>();
    return std::optional<std::string>(httpwiki(k, artikel));
}

}  // namespace kalvera
