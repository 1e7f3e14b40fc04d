#include "contacts/goaetextverarbeiten.h"

#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/text/germanformat.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

double goaetextzahl(const QString& text) {
    const std::string t = text.trimmed().toStdString();
    if (auto deutsch = text::parseNumber(t)) return *deutsch;
    text::Formats punkt;
    punkt.decimalPoint = '.';
    punkt.thousandsSeparator = ',';
    if (auto r = text::parseNumber(t, punkt)) return *r;
    return 0;
}

Result<goaetextzahlen> goaetextverarbeiten(globale& g, const std::filesystem::path& datei,
                                           const std::function<void(tables::Cursor&)>& datenblatt) {
    // Its own workspace, writing at once; the marks stay visible so that the walk sees which rows are gone.
    tables::Settings einstellungen = tables::Settings::unbuffered();
    einstellungen.deletedHidden = false;
    tables::Workspace ws(einstellungen, "goaetextverarbeiten");
    tables::UseOptions o;
    o.alias = "goaetext";
    o.exclusive = true;
    auto offen = ws.useFile(datei, o);
    if (!offen) return offen.status();
    tables::Cursor& c = **offen;
    goaetextzahlen zahlen;

    auto loeschen = [&]() -> Status {
        if (Status s = c.deleteRecord(); !s) return s;
        ++zahlen.geloescht;
        return Status::ok();
    };
    auto t = [&](const char* feld) { return textvon(c, feld).trimmed(); };

    if (Status s = c.top(); !s) return s;
    while (!c.eof()) {
        if (!c.deleted() && t("t1").isEmpty())
            if (Status s = loeschen(); !s) return s;
        if (Status s = c.skip(); !s) return s;
    }

    QString schluessel, kurztext, langtext;
    int textzeilen = 0;
    std::int64_t preiszeile = 0;  // the row of the current key's price line; 0: none yet
    // The long text belongs to the price line of its own key; a key without one has nowhere to keep it.
    // An empty one leaves the line as it is, so that a second run over the table (its further text lines
    // already marked) keeps what the first one stored.
    auto langtextablegen = [&]() -> Status {
        if (preiszeile == 0 || langtext.isEmpty()) return Status::ok();
        const std::int64_t hier = c.eof() ? 0 : c.recno();
        if (Status s = c.goTo(preiszeile); !s) return s;
        if (Status s = c.replace("gmem", wert(langtext)); !s) return s;
        return hier ? c.goTo(hier) : Status::ok();
    };

    if (Status s = c.top(); !s) return s;
    while (!c.eof()) {
        if (c.deleted()) {
            if (Status s = c.skip(); !s) return s;
            continue;
        }
        const QString t1 = t("t1"), t2 = t("t2"), t3 = t("t3");
        if (!t2.isEmpty()) {
            const double euro1 = goaetextzahl(t2), euro2_3 = goaetextzahl(t3);
            if (Status s = c.replace({{"ckey", wert(schluessel)},
                                      {"punkte", tables::Value(goaetextzahl(t1))},
                                      {"gtext", wert(kurztext)},
                                      {"euro1", tables::Value(euro1)},
                                      {"euro2_3", tables::Value(euro2_3)},
                                      {"faktor", tables::Value(euro1 != 0 ? euro2_3 / euro1 : 0.0)}});
                !s)
                return s;
            preiszeile = c.recno();
            ++zahlen.preiszeilen;
            if (g.dialoge)
                g.dialoge->waitWindow(schluessel + kurztext.left(20) + QStringLiteral(" | ") + t1 +
                                          QStringLiteral(" | ") + t2 + QStringLiteral(" | ") + t3 +
                                          QStringLiteral(" | "),
                                      100);
        } else if (t1.size() < 5) {
            if (Status s = langtextablegen(); !s) return s;
            schluessel = t1.left(5);
            textzeilen = 0;
            kurztext.clear();
            langtext.clear();
            preiszeile = 0;
        } else {
            ++textzeilen;
            if (textzeilen == 1) {
                kurztext = t1;
            } else {
                if (!langtext.isEmpty()) langtext += QLatin1Char('\n');
                langtext += textvon(c, "t1");  // without its trailing blanks
                if (Status s = loeschen(); !s) return s;
            }
        }
        if (Status s = c.skip(); !s) return s;
    }
    if (Status s = langtextablegen(); !s) return s;

    if (g.dialoge) {
        ui::Message m;
        m.text = QStringLiteral("gelöschte Sätze müssen noch gepackt werden ");
        g.dialoge->messageBox(m);
    }
    if (datenblatt) {
        if (Status s = c.top(); !s) return s;
        datenblatt(c);
    }
    return zahlen;
}

}  // namespace kalvera
