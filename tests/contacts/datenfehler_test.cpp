/*
 * Feeds contact inputs to datenfehler and compares the returned code, the fee fields and the list
 * of steps with what is expected. A test takes the valid input from gueltig, spoils one or more
 * fields, and calls datenfehler with the fixed day heute and the lookup plzbekannt. The steps are
 * then flattened by texte into strings, so one list comparison covers their kind, wording and
 * order. The tests share no changing state, since gueltig hands out a new input on each call.
 */
#include "contacts/datenfehler.h"

#include <gtest/gtest.h>

#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// A fixed reference day keeps the cases stable: 11.04.2025 is one day ahead, 01.05.2025 one month,
// 01.01.2026 one year. With the real date these would turn into past dates.
const QDate heute(2025, 4, 10);

// The starting input has to pass all checks, which the case "valid" confirms with code 0. A code
// in another case then comes from the fields that case changed. The contact date lies one day
// before heute.
kontakteingabe gueltig() {
    kontakteingabe e;
    e.namen = QStringLiteral("Mustermann");
    e.gebdat = QDate(1960, 5, 1);
    e.kontaktdatum = QStringLiteral("09.04.2025");
    e.jahr = 25;
    e.plz = 79100;
    e.m = true;
    return e;
}

// Knows a single postcode, the one gueltig sets, so 12345 is enough to reach code 6.
bool plzbekannt(long long plz) { return plz == 79100; }

// Keeps the order of the steps. A step of a kind not handled here would leave no entry, so it
// would go unnoticed. An invalid date formats as an empty string, which is why an empty birth date
// appears as "Kalender " with a trailing blank.
QStringList texte(const pruefergebnis& r) {
    QStringList t;
    for (const auto& s : r.schritte) {
        if (s.was == pruefschritt::art::meldung) t << s.meldung.title + QStringLiteral("|") + s.meldung.text;
        if (s.was == pruefschritt::art::kalender)
            t << QStringLiteral("Kalender ") + s.datum.toString("dd.MM.yyyy");
        if (s.was == pruefschritt::art::fokusgebuehrengrund) t << QStringLiteral("Fokus nf_grund");
    }
    return t;
}

TEST(Datenfehler, EachCheckAlone) {
    struct Fall {
        const char* name;
        std::function<void(kontakteingabe&)> aendern;
        int code;
        QStringList schritte;
    };
    // A birth date after heute also lies after the contact date of 09.04.2025, so those cases
    // expect two messages and two calendar steps under the same code 2.
    const Fall faelle[] = {
        {"valid", [](kontakteingabe&) {}, 0, {}},
        {"name blank",
         [](kontakteingabe& e) { e.namen = "   "; },
         1,
         {"+ Prüfung-Namen|fehlender Patientenname"}},
        {"birth date empty",
         [](kontakteingabe& e) { e.gebdat = QDate(); },
         2,
         {"+ Prüfung-Geburtsdatum|fehlendes Geburtsdatum", "Kalender "}},
        {"birth year in the future",
         [](kontakteingabe& e) { e.gebdat = QDate(2026, 1, 1); },
         2,
         {"+ Prüfung-Geburtsdatum|falsches Geburtsdatum", "Kalender 01.01.2026",
          "+ Prüfung-|Behandlung vor der Geburt!", "Kalender 01.01.2026"}},
        {"birth month in the future",
         [](kontakteingabe& e) { e.gebdat = QDate(2025, 5, 1); },
         2,
         {"+ Prüfung-Geburtsdatum|falscher Monat", "Kalender 01.05.2025",
          "+ Prüfung-|Behandlung vor der Geburt!", "Kalender 01.05.2025"}},
        {"birth day in the future",
         [](kontakteingabe& e) { e.gebdat = QDate(2025, 4, 11); },
         2,
         {"+ Prüfung-|falscher Tag ", "Kalender 11.04.2025", "+ Prüfung-|Behandlung vor der Geburt!",
          "Kalender 11.04.2025"}},
        {"contact date no date",
         [](kontakteingabe& e) { e.kontaktdatum = "31.02.2025"; },
         3,
         {"+ Prüfung-Kontaktdatum|fehlendes Kontaktdatum"}},
        {"contact date in the future",
         [](kontakteingabe& e) { e.kontaktdatum = "11.04.2025"; },
         3,
         {"+ Prüfung-Kontaktdatum|Datum liegt in der Zukunft!(ggf. Rechnerdatum neu setzen)"}},
        {"treated before birth",
         [](kontakteingabe& e) {
             // Born on heute itself, so the checks for a future date stay quiet, and the contact
             // nine days earlier leaves just the message about treatment before birth.
             e.gebdat = QDate(2025, 4, 10);
             e.kontaktdatum = "01.04.2025";
         },
         2,
         {"+ Prüfung-|Behandlung vor der Geburt!", "Kalender 10.04.2025"}},
        {"fee reason missing before 2013",
         [](kontakteingabe& e) {
             // The year field decides about the fee reason: the next case sets jahr to 13, leaves
             // the contact date in 2025, and gets code 0.
             e.jahr = 12;
             e.kontaktdatum = "01.04.2012";
         },
         4,
         {"+ Prüfung-Notfallgebühr|fehlende Gebührenbegründung", "Fokus nf_grund"}},
        {"fee reason not needed from 2013", [](kontakteingabe& e) { e.jahr = 13; }, 0, {}},
        {"postcode unknown",
         [](kontakteingabe& e) { e.plz = 12345; },
         6,
         {"+ Prüfung-PLZ|     12345 ist ungültig!"}},
        {"sex missing", [](kontakteingabe& e) { e.m = false; }, 7, {"| m  / w  ist nicht zugeordnet!"}},
    };
    for (const auto& f : faelle) {
        kontakteingabe e = gueltig();
        f.aendern(e);
        const pruefergebnis r = datenfehler(e, heute, plzbekannt);
        EXPECT_EQ(r.code, f.code) << f.name;
        EXPECT_EQ(texte(r), f.schritte) << f.name;
    }
}

// Two faults at once, codes 1 and 7: both messages stay in the list in checking order, while the
// code is that of the later check.
TEST(Datenfehler, ResultIsTheLastFailingCheck) {
    kontakteingabe e = gueltig();
    e.namen.clear();
    e.m = false;
    const pruefergebnis r = datenfehler(e, heute, plzbekannt);
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(texte(r),
              QStringList({"+ Prüfung-Namen|fehlender Patientenname", "| m  / w  ist nicht zugeordnet!"}));
}

// A missing birth date alone ends in a calendar step. Here the empty contact date fails afterwards
// with code 3, and the calendar step must be gone. The list search compares whole entries, so
// "Kalender " matches the form for an empty date.
TEST(Datenfehler, CalendarOnlyWhileTheBirthDateIsTheLastFault) {
    kontakteingabe e = gueltig();
    e.gebdat = QDate();
    e.kontaktdatum = "";
    const pruefergebnis r = datenfehler(e, heute, plzbekannt);
    EXPECT_EQ(r.code, 3);
    EXPECT_FALSE(texte(r).contains("Kalender "));
}

// The age counts at the contact date. Born 10.04.2007 and seen 01.04.2012, the child is still 4;
// born 31.03.2007 it is already 5. The fee of 10 becomes 0 and the generated reason fills
// nf_grund, so jahr 12 does not lead to code 4.
TEST(Datenfehler, ChildPaysNoFee) {
    kontakteingabe e = gueltig();
    e.gebdat = QDate(2007, 4, 10);
    e.kontaktdatum = "01.04.2012";
    e.jahr = 12;
    e.nf_gebuehr = 10;
    const pruefergebnis r = datenfehler(e, heute, plzbekannt);
    EXPECT_EQ(r.code, 0);
    EXPECT_DOUBLE_EQ(r.nf_gebuehr, 0);
    EXPECT_EQ(r.nf_grund, QStringLiteral("keine NFG da Kind (4J.)"));

    e.gebdat = QDate(2007, 3, 31);
    EXPECT_EQ(datenfehler(e, heute, plzbekannt).nf_grund, QStringLiteral("keine NFG da Kind (5J.)"));

    // The counterpart: for someone born in 1960 the fee and the reason come back as entered.
    kontakteingabe erwachsen = gueltig();
    erwachsen.nf_gebuehr = 10;
    erwachsen.nf_grund = "bezahlt";
    const pruefergebnis a = datenfehler(erwachsen, heute, plzbekannt);
    EXPECT_DOUBLE_EQ(a.nf_gebuehr, 10);
    EXPECT_EQ(a.nf_grund, QStringLiteral("bezahlt"));
}

TEST(Datenfehler, ExplainingMessagesStayReadable) {
    kontakteingabe e = gueltig();
    e.jahr = 12;
    const pruefergebnis r = datenfehler(e, heute, plzbekannt);
    ASSERT_FALSE(r.schritte.empty());
    // Refers into r.schritte, so r has to outlive m, and the list must not be empty, which the
    // ASSERT before it guarantees.
    const ui::Message& m = r.schritte.front().meldung;
    EXPECT_EQ(m.icon, ui::Icon::Stop);
    EXPECT_TRUE(m.explains);
    ui::FakeDialogs d;
    EXPECT_GE(d.effectiveTimeoutMs(m), 1000);
}

}  // namespace
}  // namespace kalvera
