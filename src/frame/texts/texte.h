#pragma once
// Interface texts, tool tips and messages in the display language, from the text tables of the data
// folder: pv_ct (numbered interface texts), pv_tt (tool tips by key) and pv_me (messages by key).

#include <QDate>
#include <QString>
#include <variant>

namespace kalvera {

struct globale;

// The text for the display language g.aplsprache, right-trimmed: t1 "deu", t2 "eng", t3 "fra", t4 "ita",
// t5 "spa", t2 for any other value.
QString trans_defis(const globale& g, const QString& t1, const QString& t2, const QString& t3,
                    const QString& t4, const QString& t5);

// Interface text number `nummer` ("165"); "CT" + nummer when the table has no such row.
QString ct(globale& g, const QString& nummer);
// As ct, with the second language in parentheses when the user's flags ask for it.
QString ct2(globale& g, const QString& nummer);

// Tool tip of a key ("TT0401"); the key itself when missing.
QString T(globale& g, const QString& schluessel);
// As T, with the second language in parentheses when the user's flags ask for it.
QString t2(globale& g, const QString& schluessel);

// A parameter of fehlertext. Only a text fills a placeholder; anything else (left out, a logical value, a
// number, a date) is a caller's mistake that is reported.
using textparameter = std::variant<std::monostate, QString, double, QDate, bool>;

// The message of `schluessel` ("303window") as "<code>: <text>", its "%s" placeholders filled by p1 to p3.
QString fehlertext(globale& g, const QString& schluessel, const textparameter& p1 = {},
                   const textparameter& p2 = {}, const textparameter& p3 = {});

// Right-trimmed copy (trailing blanks only).
QString rtrim(const QString& s);

}  // namespace kalvera
