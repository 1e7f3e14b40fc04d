/*
 * Tests a new key by seeking it with deleted rows made visible, and tells the user which kind of
 * row already holds it. The visibility setting belongs to the cursor's workspace, so it is changed
 * only for the duration of the test.
 */
#include "frame/services/indexeindeutig.h"

#include "frame/context/globale.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
void sagen(globale& g, const QString& text) {
    if (!g.dialoge) return;
    ui::Message m;
    m.text = text;
    m.title = QStringLiteral("-PV-");
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    g.dialoge->messageBox(m);
}
}  // namespace

bool IndexEindeutig(globale& g, tables::Cursor& tabelle, const tables::Value& schluessel) {
    tables::Settings& s = tabelle.workspace().settings();
    // This must come before the seek, or a deleted row with the same key would go unnoticed.
    s.deletedHidden = false;
    auto gefunden =
        mitfehlerbehandlung<bool>(g, QStringLiteral("indexeindeutig"), 0, QStringLiteral("SEEK"), [&] {
            return tabelle.seek(schluessel, tables::SeekOptions{tables::SeekMode::Exact, false});
        });
    // A key that could not be looked up is not known to be unique.
    bool eindeutig = gefunden.isOk();
    if (eindeutig && *gefunden) {
        eindeutig = false;
        if (tabelle.deleted()) {
            sagen(g, QStringLiteral("Es existiert noch ein gelöschter Datensatz mit dieser Schlüsselnummer"));
            // Hiding comes before the move to the top, so that the first row reached is one that
            // is not deleted.
            s.deletedHidden = true;
            proceedDespite(tabelle.top(), "navigation: the form shows the row it stands on");
        } else {
            sagen(g, QStringLiteral("Es existiert bereits Datensatz mit dieser Schlüsselnummer"));
        }
    }
    s.deletedHidden = true;
    return eindeutig;
}

}  // namespace kalvera
