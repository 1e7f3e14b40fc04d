/*
 * Runs the GOÄ entry page: positions are edited in the grid or taken from a picker, and either way
 * they are stored through logik_ and the grid is read again. The picker and the individual-item
 * window are two popups that take each other's place, and goaeverbergen closes both. The picker
 * and the page work on the same auswahl_, whose catalogue has to be loaded before the picker is
 * first shown. logik_.lastcgoaekey carries the last key taken from one opening of the picker to
 * the next.
 */
#include "contacts/ui/seite_goae.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "contacts/datenfehler.h"
#include "contacts/ebmauswahl.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/goaeauswahlfenster.h"
#include "contacts/ui/goaeneufenster.h"
#include "contacts/ui/positionenbearbeitung.h"
#include "contacts/ui/positionscontainer.h"
#include "frame/context/globale.h"
#include "frame/forms/datumcont.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"

namespace kalvera {

// The GOÄ grid's typed cells: text, count, multiplier, expenses, percentage and `ergebnis2`. Leaving a
// changed cell stores the row and recalculates.
class goaepositionenbearbeitung : public positionenbearbeitung {
  public:
    // Column numbers of the grid's model, so they have to follow its column order; the numbers
    // left out are columns that cannot be typed into.
    enum spalte { postext = 2, anz = 3, faktor = 6, auslagen = 8, abzugproz = 9, ergebnis2 = 10 };
    using positionenbearbeitung::positionenbearbeitung;

  protected:
    // Has to name the same columns as eintragen; one listed only here would open for typing and
    // then have its input refused.
    bool editierbar(int spalte) const override {
        return spalte == postext || spalte == anz || spalte == faktor || spalte == auslagen ||
               spalte == abzugproz || spalte == ergebnis2;
    }
    // Puts the typed value into the row in memory and returns false, with the row unchanged, when
    // it cannot be used. Storing is left to the geaendert callback.
    bool eintragen(positionszeile& z, int spalte, const QVariant& wert) const override {
        if (spalte == postext) {
            z.postext = wert.toString();
            return true;
        }
        // a decimal comma or point, the same in every locale
        QString t = wert.toString().trimmed();
        // "2,3" is read as 2.3. A thousands separator is not understood: "1.234,5" turns into
        // "1.234.5" and is refused.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double x = t.toDouble(&ok);
        // An emptied cell is no number either, so the old value stays.
        if (!ok) return false;
        switch (spalte) {
            case anz:
                // The range is tested before the cast, which keeps the cast within what an int
                // holds. 12 passes, 2.5 and 100 are refused.
                if (x < 0 || x > 99 || x != static_cast<int>(x)) return false;  // two digits
                z.anz = static_cast<int>(x);
                return true;
            case faktor:
                z.faktor = x;
                return true;
            case auslagen:
                z.auslagen = x;
                return true;
            case abzugproz:
                z.abzugproz = x;
                return true;
            case ergebnis2:
                z.ergebnis2 = x;
                return true;
            default:
                return false;
        }
    }
};

// Lets the base page build the common fields and the container, then adapts them: fields and
// labels are found by name or buddy and changed in place, and the GOÄ parts are added.
seite_goae::seite_goae(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste,
                       QWidget* parent)
    : erfassungsseite(g, logik, ws, dienste, 3, parent) {
    setObjectName(QStringLiteral("Page3"));
    patienten()->setToolTip(QStringLiteral("Wegegeldteiler bei Mitpatientenbesuch (1 bis max. 5)"));
    QLineEdit* kasse = feld(QStringLiteral("kasse"));
    kasse->setToolTip(QStringLiteral("integr. Versorgung / Krankenkasse des Patienten"));
    // The caption is reached through its buddy, the kasse field, since no pointer to it is kept
    // here.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != kasse) continue;
        label->setText(QStringLiteral("IV/Kasse"));
        label->setToolTip(QStringLiteral("\"integr. Versorgung \" oder die Krankenkasse"));
    }
    rdatei_ = ui::named(new QLineEdit(this), QStringLiteral("txtRdatei"));
    rdatei_->setReadOnly(true);
    rdatei_->setMaxLength(16);
    rdatei_->setToolTip(QStringLiteral("Rechnungsdatei"));
    // beside the insurance number and the telephone, where page 2 has nothing
    auto* raster = static_cast<QGridLayout*>(layout());
    // The cast above requires the base page to use a grid layout, and these cells have to remain
    // free in it.
    raster->addWidget(new QLabel(QStringLiteral("Rechnung:"), this), 5, 4);
    raster->addWidget(rdatei_, 5, 5);

    // the insurer list, beside the private insurer's field
    kassenknopf_ = ui::named(new QPushButton(QStringLiteral("?"), this), QStringLiteral("Command4"),
                             QStringLiteral("Krankenkasse"));
    kassenknopf_->setToolTip(QStringLiteral("Krankenkasse"));
    kassenknopf_->setFixedWidth(24);
    raster->addWidget(kassenknopf_, 4, 6);
    connect(kassenknopf_, &QPushButton::clicked, this, [this] {
        // Hands over the field to be filled and the button's lower right corner in window
        // coordinates, where the list can put its top left corner.
        emit kassenliste(
            feld(QStringLiteral("kkasse")),
            kassenknopf_->mapTo(window(), QPoint(kassenknopf_->width(), kassenknopf_->height())));
    });

    // The fee is updated in the data first; the grid is then read again so that it shows the
    // result.
    connect(this, &erfassungsseite::wegegeldgeaendert, this, [this] {
        logik_.gemeldet(logik_.wegegeldaktualisieren(), QStringLiteral("wegegeldaktualisieren"));
        positionenzeigen();
    });
    containerergaenzen();
    page3einstellen();
}

seite_goae::~seite_goae() = default;

// Adds cell editing, the button row and the two popups to the container and connects them. Called
// once, from the constructor, because a second call would create and connect everything again.
void seite_goae::containerergaenzen() {
    positionscontainer* c = container();
    auto* l = static_cast<QGridLayout*>(c->layout());
    QTableView* grid = c->grid();
    bearbeitung_ = new goaepositionenbearbeitung(this);
    bearbeitung_->anschliessen(grid);
    // The edited row is written before the recalculation, which works on the stored positions and
    // would otherwise miss the change.
    bearbeitung_->geaendert = [this](const positionszeile& z, int) {
        logik_.gemeldet(logik_.positionen().schreiben({z}), QStringLiteral("positionen schreiben"));
        berechnen();
    };

    anfuegen_ = ui::named(new QPushButton(QStringLiteral("Pos. anfügen"), c), QStringLiteral("Command1"),
                          QStringLiteral("Pos. anfügen"));
    auto* neu = ui::named(new QPushButton(QStringLiteral("neu berechnen "), c), QStringLiteral("berechnen"),
                          QStringLiteral("neu berechnen "));
    neu->setToolTip(QStringLiteral("Datenblatt neu berechnen "));
    // Hidden from the user but still connected, so a click triggered by code recalculates.
    neu->hide();
    check1_ = ui::named(new QCheckBox(c), QStringLiteral("Check1"));
    check1_->setToolTip(QStringLiteral("KBV-Hilfe beibehalten/ zukünftig unterdrücken"));
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(anfuegen_);
    reihe->addWidget(check1_);
    reihe->addStretch();
    l->addLayout(reihe, 3, 0, 1, 8);
    connect(anfuegen_, &QPushButton::clicked, this, &seite_goae::goaeeingabe);
    connect(neu, &QPushButton::clicked, this, &seite_goae::berechnen);

    popup_ = new goaeauswahlfenster(auswahl_, this);
    // Both outcomes go through goaeuebernahme: 1 takes the current row, 0 closes.
    connect(popup_, &goaeauswahlfenster::uebernahme, this, [this] { goaeuebernahme(1); });
    connect(popup_, &goaeauswahlfenster::abbrechen, this, [this] { goaeuebernahme(0); });
    connect(popup_, &goaeauswahlfenster::individuell, this, &seite_goae::individuell);
    goaeneu_ = new goaeneufenster(this);
    // Cancelling leads back to the picker, from which the individual item was opened.
    connect(goaeneu_, &goaeneufenster::abbrechen, this, [this] {
        goaeneu_->hide();
        pickerzeigen();
    });
    connect(goaeneu_, &goaeneufenster::speichern, this, [this] {
        goaeneu_->hide();
        if (!goaeneu_->posten()) return;
        // The existing rows go along so that the new item can be judged against them; if they
        // cannot be read, an empty list is used.
        auto zeilen = logik_.positionen().zeilen();
        const goaeuebernahmeergebnis e = auswahl_.einzeluebernahme(
            goaeneu_->posten()->zeile(), zeilen ? *zeilen : std::vector<positionszeile>{}, *g_.dialoge);
        // No row comes back when the item was not accepted. The key and the table then stay as
        // they are, and the picker returns all the same.
        if (e.neuezeile) {
            logik_.lastcgoaekey = e.neuezeile->ckey;
            logik_.gemeldet(logik_.positionanfuegen(*e.neuezeile), QStringLiteral("position anfügen"));
        }
        positionenzeigen();
        pickerzeigen();
    });
    // save and renumber hide the picker first
    connect(c, &positionscontainer::okspeichern, this, &seite_goae::goaeverbergen);
    connect(c, &positionscontainer::umnummerieren, this, &seite_goae::goaeverbergen);
}

void seite_goae::page3einstellen() {
    QTableView* grid = container()->grid();
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    auto* kopf = grid->horizontalHeader();
    kopf->setStretchLastSection(false);
    kopf->setSectionResizeMode(QHeaderView::Interactive);
    // Widths for columns 0 to 8; the loop bound has to match the array's length. Later columns
    // keep their default width.
    const int breiten[] = {34, 40, 295, 37, 39, 48, 43, 56, 60};
    for (int i = 0; i < 9; ++i) grid->setColumnWidth(i, breiten[i]);
}

// The base page loads the common fields; the invoice file is then read from the same contact.
void seite_goae::fuellen() {
    erfassungsseite::fuellen();
    rdatei_->setText(textvon(logik_.kontakte(), "rdatei"));
}

// Reads the catalogue when the table goae is open. If it is not, or reading fails, the previous
// catalogue stays. The picker is told only after the new one is in place.
void seite_goae::katalogladen() {
    if (tables::Cursor* goae = ws_.cursor("goae")) {
        if (auto k = goaekatalogladen(*goae)) {
            auswahl_.setKatalog(std::move(k).value());
            popup_->katalogneu();
        }
    }
}

void seite_goae::pickerzeigen() {
    // over the upper part of the page, at the positions container's left edge
    popup_->move(container()->x(), 0);
    // Each dimension is raised separately: a size hint of 700 by 300 gives 700 by 380.
    popup_->resize(popup_->sizeHint().expandedTo(QSize(600, 380)));
    // The hint is worked out at each opening from the date, time and kilometres now on the page.
    popup_->anzeigen(zeitkmhinweis(kontaktdatumaus(datum()->cdatum()->text()), stunde()->value(),
                                   minute()->value(), km()->value()));
}

// The catalogue comes first, because auswahl_ looks for the last key in it; the picker is shown
// once the position is set.
void seite_goae::goaeeingabe() {
    katalogladen();
    auswahl_.eingabe(logik_.lastcgoaekey);
    pickerzeigen();
}

void seite_goae::goaeuebernahme(int satznr) {
    if (satznr == 0) {
        goaeverbergen();
        return;
    }
    auto zeilen = logik_.positionen().zeilen();
    const goaeuebernahmeergebnis e =
        auswahl_.uebernahme(zeilen ? *zeilen : std::vector<positionszeile>{}, *g_.dialoge);
    // Without a new row the last key is kept, so the picker reopens where it was.
    if (e.neuezeile) {
        logik_.lastcgoaekey = e.neuezeile->ckey;
        logik_.gemeldet(logik_.positionanfuegen(*e.neuezeile), QStringLiteral("position anfügen"));
    }
    positionenzeigen();
    // the picker opens again on the row after the key just taken
    auswahl_.eingabe(logik_.lastcgoaekey);
    pickerzeigen();
}

// Replaces the picker with the window for an item of the user's own; stops without any change when
// auswahl_ returns no placeholder.
void seite_goae::individuell() {
    const auto platzhalter = auswahl_.individuell(*g_.dialoge);
    if (!platzhalter) return;
    const double pktsatz = logik_.goepktsatz();
    // The message only explains the missing point value; the window opens afterwards all the same.
    if (pktsatz <= 0) {
        ui::Message m;
        m.text = goaepunktwertfehlt;
        m.title = QStringLiteral("GOÄ-Punktwert");
        m.explains = true;
        m.timeoutMs = 1;
        g_.dialoge->messageBox(m);
    }
    goaeneu_->move(popup_->pos());
    popup_->hide();
    goaeneu_->adjustSize();
    goaeneu_->anzeigen(goaeeinzelposten(*platzhalter, pktsatz));
}

// Recalculates all positions and puts the cursor back, so that typing can go on in the same cell.
void seite_goae::berechnen() {
    QTableView* grid = container()->grid();
    // Read before the grid is refilled, which can lose the current cell. With no current cell the
    // row is -1 and nothing is restored.
    const int zeile = grid->currentIndex().row();
    const int spalte = std::max(0, grid->currentIndex().column());
    logik_.gemeldet(logik_.positionenneuberechnen(), QStringLiteral("positionen neu berechnen"));
    positionenzeigen();
    // The row may be gone: with row 4 remembered and only 4 rows left, 4 < 4 fails and no cell is
    // selected.
    if (zeile >= 0 && zeile < grid->model()->rowCount())
        grid->setCurrentIndex(grid->model()->index(zeile, spalte));
    grid->setFocus();
}

// Ends the selection as well as hiding the windows. It may be called when neither is open.
void seite_goae::goaeverbergen() {
    auswahl_.abbrechen();
    popup_->hide();
    goaeneu_->hide();
}

// Hiding the popups explicitly keeps them from coming back by themselves when the page is shown
// again.
void seite_goae::hideEvent(QHideEvent* e) {
    goaeverbergen();
    erfassungsseite::hideEvent(e);
}

}  // namespace kalvera
