// kalvera-goaetext TABELLENDATEI: the converter of an imported GOÄ text, run by hand. Converts the table
// of that file (opened exclusively), says that the rows marked deleted must still be packed, and shows the
// table in the data sheet for checking.
#include <QApplication>
#include <cstdio>

#include "contacts/goaetextverarbeiten.h"
#include "frame/context/globale.h"
#include "frame/forms/datenblattbearbeitung.h"
#include "platform/tables/cursor.h"
#include "platform/ui/qtdialogs.h"

using namespace kalvera;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: kalvera-goaetext TABELLENDATEI\n");
        return 2;
    }
    ui::QtDialogs dialoge;
    globale g;
    g.dialoge = &dialoge;
    auto r = goaetextverarbeiten(g, std::filesystem::path(argv[1]), [](tables::Cursor& c) {
        datenblattdialog d(c, QStringLiteral("goaetext"), nullptr);
        d.exec();
    });
    if (!r) {
        ui::Message m;
        m.text = QStringLiteral("Die GOÄ-Texttabelle kann nicht verarbeitet werden:\n%1")
                     .arg(QString::fromStdString(r.status().message));
        m.title = QStringLiteral("goaetextverarbeiten");
        m.icon = ui::Icon::Stop;
        dialoge.messageBox(m);
        return 1;
    }
    std::printf("%d Preiszeilen, %d Zeilen zum Löschen markiert\n", r->preiszeilen, r->geloescht);
    return 0;
}
