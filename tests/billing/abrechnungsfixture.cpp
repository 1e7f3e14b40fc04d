/*
 * Sets up a throwaway program folder for the billing tests and turns their results into plain
 * text. The constructor creates the tables and writes the settings record through a short-lived
 * workspace, then opens the tables and the working positions in `ws`, which the tests use.
 * kontakt() can therefore add records at any time after construction, while arbeitszeilen() reads
 * what stands in the working positions at that moment. The free functions need no folder:
 * kontaktvorlage() supplies a filled contact, markiert() flattens formatted text, and golden()
 * supplies the expected text for comparison.
 */
#include "abrechnungsfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include "contacts/arbeitspositionen.h"
#include "daten/kontakttabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera::testing {

namespace {

// ASSERT_TRUE returns from the function it stands in, which here is just this helper: a failed
// status marks the test as failed, but the caller carries on with its next step.
void pruefe(const Status& s) { ASSERT_TRUE(s.isOk()) << s.number << " " << s.message; }

}  // namespace

// A constructor cannot hold ASSERT_ macros, since they expand to a return with an expression;
// hence EXPECT_ here and the helper for the statuses.
abrechnungsumgebung::abrechnungsumgebung() {
    const std::filesystem::path ordner = tmp.path().toStdString();
    std::filesystem::create_directories(ordner / "daten");
    auto d = tables::Database::openProgramFolder(ordner);
    EXPECT_TRUE(d.isOk());
    // Without a database the constructor stops here: `db` stays null and `ws` has nothing open,
    // with the failure already recorded.
    if (!d) return;
    db = *d;
    for (const auto& def : {daten::kontakte(), daten::lfdposit(), daten::parameter()})
        pruefe(db->createTable(def));
    // This workspace is for filling the settings record and ends with the constructor; `ws` opens
    // the same table separately below.
    tables::Workspace w(tables::Settings::unbuffered());
    auto p = w.use(db, "parameter");
    EXPECT_TRUE(p.isOk());
    pruefe((*p)->appendBlank());
    // the public GOÄ travel-fee figures (demo data) and a demo integrated-care address
    pruefe((*p)->replace({{"wg2tag", tables::Value(3.58)},
                          {"wg2nacht", tables::Value(7.16)},
                          {"wg25tag", tables::Value(6.65)},
                          {"wg25nacht", tables::Value(10.23)},
                          {"wg510tag", tables::Value(10.23)},
                          {"wg510nacht", tables::Value(15.34)},
                          {"wg1025tag", tables::Value(15.34)},
                          {"wg1025nach", tables::Value(25.56)},
                          {"wg26", tables::Value(0.26)},
                          {"abw_bis8", tables::Value(51.13)},
                          {"ivad1", tables::Value("Morvena Kliniken")},
                          {"ivad2", tables::Value("Klinikum am Seepark")},
                          {"ivad3", tables::Value("Frau Dr. Anna Lindner")},
                          {"ivad4", tables::Value(std::string("Seestraße 4"))},
                          {"ivad5", tables::Value("D")},
                          {"ivad6", tables::Value("79100")},
                          {"ivad7", tables::Value("Freiburg")}}));
    tables::UseOptions o;
    o.order = "lfdnr";
    EXPECT_TRUE(ws.use(db, "kontakte", o).isOk());
    EXPECT_TRUE(ws.use(db, "lfdposit").isOk());
    EXPECT_TRUE(ws.use(db, "parameter").isOk());
    EXPECT_TRUE(arbeitspositionenoeffnen(ws, ordner / "temp").isOk());
}

// The body runs before the members are destroyed, so the tables are closed before `tmp`, declared
// first and thus destroyed last, removes the folder.
abrechnungsumgebung::~abrechnungsumgebung() { ws.closeAll(); }

void abrechnungsumgebung::kontakt(const anlagenkontakt& k,
                                  const std::vector<gespeicherteposition>& positionen) {
    tables::Workspace w(tables::Settings::unbuffered());
    auto c = w.use(db, "kontakte");
    ASSERT_TRUE(c.isOk());
    pruefe((*c)->appendBlank());
    // The blank record just appended is filled here. The running number is the link to the
    // positions below, which carry the same `lfdnr`; the diagnosis goes in as a memo in UTF-8.
    pruefe((*c)->replace({{"lfdnr", tables::Value(k.lfdnr)},
                          {"zeitpunkt", wert(k.zeitpunkt)},
                          {"abart", wert(k.abart)},
                          {"kasse", wert(k.kasse)},
                          {"kkasse", wert(k.kkasse)},
                          {"versnr", wert(k.versnr)},
                          {"telefon", wert(k.telefon)},
                          {"namen", wert(k.namen)},
                          {"vornamen", wert(k.vornamen)},
                          {"gebdat", wert(k.gebdat)},
                          {"plz", tables::Value(k.plz)},
                          {"ort", wert(k.ort)},
                          {"strasse", wert(k.strasse)},
                          {"hausnr", wert(k.hausnr)},
                          {"km_haus", tables::Value(k.km_haus)},
                          {"patienten", tables::Value(k.patienten)},
                          {"weit_arzt", wert(k.weit_arzt)},
                          {"vert_arzt", wert(k.vert_arzt)},
                          {"nf_gebuehr", tables::Value(k.nf_gebuehr)},
                          {"nf_grund", wert(k.nf_grund)},
                          {"jahr", tables::Value(k.jahr)},
                          {"diagnose", tables::Value::memo(k.diagnose.toStdString())},
                          {"rdatei", wert(k.rdatei)}}));
    auto l = w.use(db, "lfdposit");
    ASSERT_TRUE(l.isOk());
    for (const auto& p : positionen) {
        pruefe((*l)->appendBlank());
        // Both results start at zero because a stored position has no field for them. An empty
        // list leaves the contact without positions.
        pruefe((*l)->replace({{"lfdnr", tables::Value(k.lfdnr)},
                              {"pos", tables::Value(p.pos)},
                              {"ckey", tables::Value(p.ckey)},
                              {"postext", wert(p.postext)},
                              {"anz", tables::Value(p.anz)},
                              {"pkt", tables::Value(p.pkt)},
                              {"betrag", tables::Value(p.betrag)},
                              {"faktor", tables::Value(p.faktor)},
                              {"auslagen", tables::Value(p.auslagen)},
                              {"ergebnis1", tables::Value(0.0)},
                              {"ergebnis2", tables::Value(0.0)}}));
    }
}

std::vector<positionszeile> abrechnungsumgebung::arbeitszeilen() {
    // The cursor is dereferenced unchecked, so the constructor must have got as far as opening the
    // working positions. A failed read gives an empty list plus a recorded failure.
    arbeitspositionen a(*ws.cursor("positionen"));
    auto z = a.zeilen();
    EXPECT_TRUE(z.isOk());
    return z ? *z : std::vector<positionszeile>{};
}

anlagenkontakt kontaktvorlage(long long lfdnr, const char* abart, QDateTime zeitpunkt) {
    anlagenkontakt k;
    k.lfdnr = lfdnr;
    k.abart = QString::fromUtf8(abart);
    k.zeitpunkt = zeitpunkt;
    // Two digits, as the year rule of the fee field expects: 2025 becomes 25.
    k.jahr = zeitpunkt.date().year() % 100;
    k.kasse = QStringLiteral("AOK Baden-Württemberg");
    k.kkasse = QStringLiteral("AOK BW");
    k.versnr = QStringLiteral("A123456789");
    k.namen = QStringLiteral("Mustermann");
    k.vornamen = QStringLiteral("Erika");
    k.gebdat = QDate(1960, 5, 1);
    // The postcode is a number, so the leading zero of 07743 is not held here; the address line
    // has to restore it.
    k.plz = 7743;
    k.ort = QStringLiteral("Jena");
    k.strasse = QStringLiteral("Lindenweg");
    k.hausnr = QStringLiteral(" 3a ");
    k.patienten = 1;
    k.weit_arzt = QStringLiteral("Dr. Weber");
    return k;
}

QString markiert(const text::RichTextBox& box) {
    QStringList zeilen;
    for (QTextBlock b = box.document().begin(); b.isValid(); b = b.next()) {
        QString z;
        // A fragment is a run of one character format, so a change of format within a line closes
        // the tags and opens new ones.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // formatting of trailing blanks is invisible on the page; only the visible run is marked
            QString t = f.text();
            // Bold "ab  " becomes <b>ab</b> followed by the two blanks. A run of blanks alone
            // shrinks to nothing and gets no tags.
            qsizetype n = t.size();
            while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
            const QString nachlauf = t.mid(n);
            t.truncate(n);
            const QTextCharFormat c = f.charFormat();
            // Underline is wrapped first, so text with both formats reads <b><u>x</u></b>; golden
            // texts depend on this nesting.
            if (!t.isEmpty() && c.fontUnderline()) t = QStringLiteral("<u>") + t + QStringLiteral("</u>");
            if (!t.isEmpty() && c.fontWeight() >= QFont::DemiBold)
                t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            z += t + nachlauf;
        }
        zeilen << z;
    }
    return zeilen.join(QLatin1Char('\n'));
}

QString golden(const char* name, const QString& ist) {
    const QString datei = QStringLiteral(KALVERA_GOLDEN_DIR "/") + QString::fromUtf8(name);
    QFile f(datei);
    // In write mode the actual text is returned as the expected one, so the comparison passes
    // whatever it holds. Any value other than 1 compares as usual.
    if (qEnvironmentVariableIntValue("KALVERA_GOLDEN_WRITE") == 1) {
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ist.toUtf8());
        return ist;
    }
    // A file that cannot be opened yields an empty text besides the failure naming its path.
    // Without the text flag, line ends are compared as stored.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
    return QString::fromUtf8(f.readAll());
}

}  // namespace kalvera::testing
