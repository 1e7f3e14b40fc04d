/*
 * Checks the parts of the contact list that need no table: its columns, the texts around a delete
 * and the page a contact opens on. The functions are called with plain values and their results
 * compared.
 */
#include "contacts/kontaktliste.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

TEST(Listenspalten, KeyColumnsAreReadOnly) {
    QStringList geschuetzt, frei;
    for (const auto& s : listenspalten())
        (s.schreibgeschuetzt ? geschuetzt : frei) << QString::fromUtf8(s.feld);
    // Compared as a list, so the order of the columns counts as well as their names.
    EXPECT_EQ(geschuetzt, (QStringList{"jahr", "lfdnr", "zeitpunkt", "abart"}));
    EXPECT_TRUE(frei.contains(QStringLiteral("marke")));
    EXPECT_TRUE(frei.contains(QStringLiteral("notiz")));
    EXPECT_EQ(listenspalten().front().kopf, QStringLiteral("Marke"));
    EXPECT_EQ(listenspalten().back().kopf, QStringLiteral("Notiz"));
}

TEST(Loeschen, QuestionAndNotice) {
    // The number is padded to ten places, and the blanks around both names are dropped: "Meier  "
    // and " Anna" give "Meier,Anna".
    const ui::Message f = loeschfrage(42, QDateTime(QDate(2025, 3, 5), QTime(8, 30)),
                                      QStringLiteral("Meier  "), QStringLiteral(" Anna"));
    EXPECT_EQ(f.text, QStringLiteral("Soll die lfdnr :        42 Zeit :05.03.25 08:30:00\r\nMeier,Anna\r\n"
                                     "gelöscht werden?"));
    EXPECT_EQ(f.title, QStringLiteral("Kalvera-APK löschen"));
    EXPECT_EQ(f.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(f.icon, ui::Icon::Question);
    const ui::Message m = loeschmeldung(42);
    EXPECT_EQ(m.text, QStringLiteral("lfdnr=        42 wurde gelöscht"));
    EXPECT_EQ(m.title, QStringLiteral("kalvera-APK löschen"));
}

TEST(Details, PageByBillingKind) {
    EXPECT_EQ(detailsseite(QStringLiteral("E")), 2);
    EXPECT_EQ(detailsseite(QStringLiteral("G")), 3);
    // An empty billing kind goes to page 3, the same as "G".
    EXPECT_EQ(detailsseite(QString()), 3);
    EXPECT_EQ(detailswartetext(7, 2),
              QStringLiteral("Kontaktsatz Nr          7 wurde gesichert. ACTP=         2"));
}

}  // namespace
}  // namespace kalvera
