#pragma once
// A program folder with the contact tables, the settings record (demo travel-fee figures and an
// integrated-care address), the program's own working positions, and helpers that add contacts and their
// stored positions. The billing texts are written into a rich-text control and read back with their
// formatting marked.

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "billing/anlagenzeilen.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/richtextbox.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera::testing {

struct gespeicherteposition {
    int pos;
    const char* ckey;
    QString postext;
    int anz = 1;
    double pkt = 0;
    double betrag = 0;
    double faktor = 0;
    double auslagen = 0;
};

class abrechnungsumgebung {
  public:
    abrechnungsumgebung();
    ~abrechnungsumgebung();

    // Appends a contact (the fields of `k`, its running number as given) with its stored positions.
    void kontakt(const anlagenkontakt& k, const std::vector<gespeicherteposition>& positionen);
    // The working positions as they stand.
    std::vector<positionszeile> arbeitszeilen();

    QTemporaryDir tmp;
    std::shared_ptr<tables::Database> db;
    tables::Workspace ws;
    ui::FakeDialogs dialoge;
    text::RichTextBox box;
};

inline QDateTime zeit(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// A contact with the usual fields filled.
anlagenkontakt kontaktvorlage(long long lfdnr, const char* abart, QDateTime zeitpunkt);

// The control's text line by line, runs of bold text in <b>...</b> and underlined text in <u>...</u>.
QString markiert(const text::RichTextBox& box);

// The checked-in expected text of a golden test; KALVERA_GOLDEN_WRITE=1 writes the actual one instead.
QString golden(const char* name, const QString& ist);

}  // namespace kalvera::testing
