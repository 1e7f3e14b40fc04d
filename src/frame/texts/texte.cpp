/*
 * Turns a key into a text in the display language. The look-ups go through zeile to the installed
 * text source; a row found is then reduced to one language by trans_defis or to two by
 * zweisprachig, and without a row the caller gets a text that still shows the key. fehlertext adds
 * the message code, fills the placeholders from left to right and marks certain messages with the
 * system star, which pv_ww tests for at the end of a text.
 */
#include "frame/texts/texte.h"

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/texts/textquelle.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

std::optional<textzeile> zeile(globale& g, texttabelle tabelle, const QString& schluessel) {
    if (!g.textquelle) return std::nullopt;
    Result<std::optional<textzeile>> r = g.textquelle->suchen(g, tabelle, schluessel);
    // A failed look-up is treated like a missing row, so the callers need only one fallback.
    return r.isOk() ? *r : std::nullopt;
}

// The text of a row with the second language in parentheses, as the user's flags ask.
QString zweisprachig(const globale& g, const textzeile& z) {
    const bool eng2 = g.nutzer && g.nutzer->pv_eng2;
    const bool deu2 = g.nutzer && g.nutzer->pv_deu2;
    if (g.aplsprache == QLatin1String("deu")) {
        QString t = rtrim(z.deu);
        if (eng2) t += QStringLiteral(" (") + z.eng.trimmed() + QStringLiteral(")");
        return t;
    }
    if (g.aplsprache == QLatin1String("eng")) {
        QString t = rtrim(z.eng);
        if (deu2) t += QStringLiteral(" (") + z.deu.trimmed() + QStringLiteral(")");
        return t;
    }
    // Other display languages get the English text alone, whatever the flags say.
    return rtrim(z.eng);
}

QString typbuchstabe(const textparameter& p) {
    // index() follows the order of the types in textparameter: 2 is double, 3 is QDate; a
    // parameter left out and a bool both give L.
    switch (p.index()) {
        case 2:
            return QStringLiteral("N");
        case 3:
            return QStringLiteral("D");
        default:
            return QStringLiteral("L");
    }
}

}  // namespace

QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

QString trans_defis(const globale& g, const QString& t1, const QString& t2, const QString& t3,
                    const QString& t4, const QString& t5) {
    const QString& s = g.aplsprache;
    if (s == QLatin1String("deu")) return rtrim(t1);
    if (s == QLatin1String("fra")) return rtrim(t3);
    if (s == QLatin1String("ita")) return rtrim(t4);
    if (s == QLatin1String("spa")) return rtrim(t5);
    return rtrim(t2);
}

QString ct(globale& g, const QString& nummer) {
    const auto z = zeile(g, texttabelle::pv_ct, nummer);
    if (!z) return QStringLiteral("CT") + nummer;
    // A row holds only German and English, so English also serves for French, Italian and Spanish.
    return trans_defis(g, z->deu, z->eng, z->eng, z->eng, z->eng);
}

QString ct2(globale& g, const QString& nummer) {
    const auto z = zeile(g, texttabelle::pv_ct, nummer);
    if (!z) return QStringLiteral("CT") + nummer;
    return zweisprachig(g, *z);
}

QString T(globale& g, const QString& schluessel) {
    const auto z = zeile(g, texttabelle::pv_tt, schluessel);
    if (!z) return schluessel;
    return trans_defis(g, z->deu, z->eng, z->eng, z->eng, z->eng);
}

QString t2(globale& g, const QString& schluessel) {
    const auto z = zeile(g, texttabelle::pv_tt, schluessel);
    if (!z) return schluessel;
    return zweisprachig(g, *z);
}

QString fehlertext(globale& g, const QString& schluessel, const textparameter& p1, const textparameter& p2,
                   const textparameter& p3) {
    const auto z = zeile(g, texttabelle::pv_me, schluessel.toUpper());
    if (!z) return QStringLiteral("999      undefinierter Fehler>>>") + schluessel + QStringLiteral("<<<");

    const int msglen = g.nutzer ? g.nutzer->msglen : 3;
    // With msglen 3, a row keyed "303WINDOW" begins the message as "303: ".
    QString text = z->schluessel.left(msglen) + QStringLiteral(": ") +
                   trans_defis(g, z->deu, z->eng, z->eng, z->eng, z->eng);

    const textparameter* parameter[] = {&p1, &p2, &p3};
    for (int schritt = 0; schritt < 3; ++schritt) {
        const qsizetype stelle = text.indexOf(QLatin1String("%s"));
        // No placeholder left: the parameter is ignored, even one of a wrong kind.
        if (stelle < 0) continue;
        const textparameter& p = *parameter[schritt];
        if (const QString* wert = std::get_if<QString>(&p)) {
            // Behind the placeholder at most 80 characters of the text are kept.
            text = text.left(stelle) + *wert + text.mid(stelle + 2).left(80);
        } else if (g.dialoge) {
            QString w = QStringLiteral(">>>Parameterfehler im Fehlertextaufruf >>>") + schluessel +
                        QStringLiteral("<<<-->ZRK! ENTER");
            if (schritt == 0) w += QStringLiteral(" typeps1=") + typbuchstabe(p);
            g.dialoge->waitForKey(w);
        }
    }
    // Trimmed first, so that the star directly follows the last character of the message.
    if (z->zoz) text = rtrim(text) + zeichensatz::chr(systemstern);
    return text;
}

}  // namespace kalvera
