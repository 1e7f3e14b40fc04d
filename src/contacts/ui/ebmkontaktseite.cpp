/*
 * Adds to the common entry page what an EBM contact needs: the insurer button, editing in the
 * positions grid, and the picker with its quick keys. A key press or "anfügen" goes to auswahl_,
 * the popup is shown, and ebmuebernahme() turns the chosen row into a position. Positions are
 * stored through logik_ and then read back by positionenzeigen(), so the grid is not the place
 * where they are kept. The last key also belongs to logik_ and is copied into the picker before
 * each search.
 */
#include "contacts/ui/ebmkontaktseite.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "contacts/datenfehler.h"
#include "contacts/ebmdienste.h"
#include "contacts/ebmkatalogladen.h"
#include "contacts/ebmschnelltasten.h"
#include "contacts/ebmseitenregeln.h"
#include "contacts/positionsmodell.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/ebmauswahlfenster.h"
#include "contacts/ui/knoepfe.h"
#include "contacts/ui/positionenbearbeitung.h"
#include "contacts/ui/positionscontainer.h"
#include "frame/context/globale.h"
#include "frame/forms/datumcont.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// The positions grid of the EBM page lets the text and the count be typed; the rows go back into the
// working table, and a new count recalculates them.
class ebmpositionenbearbeitung : public positionenbearbeitung {
  public:
    static constexpr int textspalte = 2;
    static constexpr int anzahlspalte = 3;
    using positionenbearbeitung::positionenbearbeitung;

  protected:
    bool editierbar(int spalte) const override { return spalte == textspalte || spalte == anzahlspalte; }
    // Changes only the row passed in; storing it is left to the geaendert callback. False refuses
    // the input and leaves the row as it was.
    bool eintragen(positionszeile& z, int spalte, const QVariant& wert) const override {
        if (spalte == textspalte) {
            z.postext = wert.toString();
            return true;
        }
        // typed as text: the count's two digits are checked when the row is written
        bool ok = false;
        // " 12 " gives 12, while an empty text, "x", "-1" and "100" are refused.
        const int n = wert.toString().trimmed().toInt(&ok);
        if (!ok || n < 0 || n > 99) return false;  // two digits
        z.anz = n;
        return true;
    }
};

ebmkontaktseite::ebmkontaktseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste,
                                 QWidget* parent)
    : erfassungsseite(g, logik, ws, dienste, 2, parent) {
    setObjectName(QStringLiteral("Page2"));
    // the number of patients of a visit only divides the GOÄ travel fee
    patienten()->hide();
    patzlabel_->hide();
    // The hour handler connected in knoepfeanlegen() uses command4022_, which containerergaenzen()
    // creates. Both calls must be done before the hour or minute can change.
    knoepfeanlegen();
    containerergaenzen();
}

ebmkontaktseite::~ebmkontaktseite() = default;

void ebmkontaktseite::knoepfeanlegen() {
    // insurer
    auto* kassenknopf = fragezeichen(this, "Command4", QStringLiteral("Krankenkasse"));
    neben(feld(QStringLiteral("kasse")), kassenknopf);
    // The choice goes into the field "kkasse", although the button stands beside "kasse". The
    // point passed on lies 25 pixels below the button's lower right corner, in window coordinates.
    connect(kassenknopf, &QPushButton::clicked, this, [this, kassenknopf] {
        emit kassenliste(
            feld(QStringLiteral("kkasse")),
            kassenknopf->mapTo(window(), QPoint(kassenknopf->width(), kassenknopf->height() + 25)));
    });

    // date and time: the date text of the contact, the travel-fee key by the hour
    datum_->cdatum()->installEventFilter(this);
    // There is no check of fuellt_ here, so a date text set by code counts as much as a typed one.
    connect(datum_, &datumcont::textChanged, this, [this] { gebuehrleeren(); });
    // The minute is watched too because it can change the hour. The base page's handler was
    // connected first and so runs first: at 9:55 plus 5 it sets the hour with fuellt_ on, which
    // silences this handler for the nested signals. When the minute's own signal then arrives
    // here, fuellt_ is off again and the caption gets the new hour.
    for (QSpinBox* s : {hh_, mm_}) {
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!fuellt_ && logik_.aktiveseite() == 2)
                command4022_->setText(wegegeldbeschriftung(hh_->value()));
        });
    }
}

void ebmkontaktseite::containerergaenzen() {
    positionscontainer* c = container();
    // The cast is unchecked: the container's layout must be a QGridLayout, and the two rows of
    // buttons added below go into its rows 3 and 4.
    auto* l = static_cast<QGridLayout*>(c->layout());
    // text and count typed in the grid
    QTableView* grid = c->grid();
    bearbeitung_ = new ebmpositionenbearbeitung(this);
    bearbeitung_->anschliessen(grid);
    // The row is stored first because both branches reload the grid from logik_; without that the
    // typed value would vanish. A new text changes no amount, so it needs only the reload.
    bearbeitung_->geaendert = [this](const positionszeile& z, int spalte) {
        logik_.gemeldet(logik_.positionen().schreiben({z}), QStringLiteral("positionen schreiben"));
        if (spalte == ebmpositionenbearbeitung::anzahlspalte) {
            berechnen();
        } else {
            positionenzeigen();
        }
    };

    popup_ = new ebmauswahlfenster(auswahl_, this);
    connect(popup_, &ebmauswahlfenster::uebernahme, this, [this] { ebmuebernahme(1); });
    connect(popup_, &ebmauswahlfenster::abbrechen, this, [this] { ebmuebernahme(0); });
    connect(popup_, &ebmauswahlfenster::neu, this, [this] { g_.dialoge->messageBox(ebmneuhinweis()); });

    anfuegen_ = knopf(c, "Command1", QStringLiteral("anfügen"));
    auto* text = knopf(c, "Textanfuegen", QStringLiteral("anf.Text"));
    auto* neu =
        knopf(c, "berechnen", QStringLiteral("neu berechnen "), QStringLiteral("Datenblatt neu berechnen "));
    neu->hide();
    check1_ = ui::named(new QCheckBox(c), QStringLiteral("Check1"));
    check1_->setToolTip(QStringLiteral("KBV-Hilfe beibehalten/ zukünftig unterdrücken"));
    ctpkt_ = ui::named(new QLineEdit(c), QStringLiteral("ct_pkt"));
    ctpkt_->setReadOnly(true);
    ctpkt_->setAlignment(Qt::AlignRight);
    ctpkt_->setToolTip(QStringLiteral("Punktwert in  Ct"));
    ctpkt_->setMaximumWidth(80);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(anfuegen_);
    reihe->addWidget(text);
    reihe->addWidget(check1_);
    reihe->addStretch();
    reihe->addWidget(new QLabel(QStringLiteral("Punktwert (Ct):"), c));
    reihe->addWidget(ctpkt_);
    l->addLayout(reihe, 3, 0, 1, 8);

    auto* tasten = new QHBoxLayout;
    tasten->setSpacing(2);
    const auto& liste = ebmschnelltasten();
    // Each button keeps its index in the list by value, and schnelltaste() looks the key up again
    // by it. The order of the list is therefore the order of the buttons.
    for (int i = 0; i < static_cast<int>(liste.size()); ++i) {
        const ebmschnelltaste& t = liste[static_cast<size_t>(i)];
        auto* b = knopf(c, t.name, t.beschriftung, t.tooltip);
        b->setMinimumWidth(38);
        b->setMaximumWidth(48);
        connect(b, &QPushButton::clicked, this, [this, i] { schnelltaste(i); });
        tasten->addWidget(b);
    }
    command4022_ = knopf(c, "Command4022", QStringLiteral("4022..."), QStringLiteral("Wegegelder "));
    command4022_->setMinimumWidth(64);
    tasten->addWidget(command4022_);
    tasten->addStretch();
    l->addLayout(tasten, 4, 0, 1, 8);

    connect(anfuegen_, &QPushButton::clicked, this, [this] { ebmeingabe(QString(), false); });
    connect(text, &QPushButton::clicked, this, [this] { ebmuebernahme(99999); });
    connect(neu, &QPushButton::clicked, this, [this] { berechnen(); });
    connect(command4022_, &QPushButton::clicked, this, [this] {
        // Caption and search both use the hour shown now. Unlike a quick key, this button takes
        // nothing over by itself; the user chooses in the picker.
        command4022_->setText(ebmwegegeldsuche(hh_->value()).beschriftung);
        auswahl_.setLastcebmkey(logik_.lastcebmkey);
        wegegeldtastedruecken(hh_->value(), auswahl_, *g_.dialoge);
        pickerzeigen();
    });
    page2einstellen();
    // save and renumber hide the picker first
    connect(c, &positionscontainer::okspeichern, this, [this] { ebmverbergen(); });
    connect(c, &positionscontainer::umnummerieren, this, [this] { ebmverbergen(); });
}

void ebmkontaktseite::page2einstellen() {
    QTableView* grid = container()->grid();
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    auto* kopf = grid->horizontalHeader();
    // With the last section stretched, the width of 80 for "Ergebnis1" would have no effect; the
    // spare width is meant for column 2.
    kopf->setStretchLastSection(false);
    // "Pos", "Ckey" (hidden on this page), "Postext", "Anz.", "Punkte", "Betrag", "Ergebnis1"
    const int breiten[] = {36, 0, 0, 40, 60, 70, 80};
    // A 0 means that no width is set: column 1 is hidden and column 2 stretches.
    for (int i = 0; i < 7; ++i)
        if (breiten[i] > 0) grid->setColumnWidth(i, breiten[i]);
    grid->setColumnHidden(1, true);
    kopf->setSectionResizeMode(2, QHeaderView::Stretch);
}

// If there is no "ebm" cursor or the reading fails, the picker keeps the catalogue it had. The
// list is reset in either case.
void ebmkontaktseite::katalogladen() {
    if (tables::Cursor* ebm = ws_.cursor("ebm")) {
        if (auto k = ebmkatalogladen(*ebm)) auswahl_.setKatalog(std::move(k).value());
    }
    popup_->katalogneu();
}

// --- filling and fields

void ebmkontaktseite::fuellen() {
    erfassungsseite::fuellen();
    katalogladen();
    const tables::Cursor& p = logik_.parametertabelle();
    // QString::number() writes a point whatever the locale, so it is replaced by the comma: 10.5
    // shows as "10,5000".
    ctpkt_->setText(
        QString::number(zahlvon(p, "ct_punkt"), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(',')));
}

bool ebmkontaktseite::eventFilter(QObject* o, QEvent* e) {
    // The filter runs before the field itself handles the loss of focus, so the text is kept as it
    // stands at that moment. The event is passed on and the field behaves as usual.
    if (e->type() == QEvent::FocusOut && o == datum_->cdatum())
        logik_.kdatumstring = datum_->cdatum()->text();
    return erfassungsseite::eventFilter(o, e);
}

// --- positions

void ebmkontaktseite::berechnen() {
    QTableView* grid = container()->grid();
    // The row is noted before positionenzeigen() fills the grid anew, which may lose the current
    // index.
    const int zeile = grid->currentIndex().row();
    logik_.gemeldet(logik_.positionenneuberechnen(), QStringLiteral("positionenneuberechnen"));
    positionenzeigen();
    if (zeile >= 0 && zeile < grid->model()->rowCount()) {
        grid->setCurrentIndex(grid->model()->index(zeile, ebmpositionenbearbeitung::anzahlspalte));
    } else {
        // Reached without a current row, where zeile is -1 and the message shows 0, or when the
        // row is gone: index 4 with three rows left shows 5.
        ui::Message m;
        m.text = QString::number(zeile + 1);
        m.title = QStringLiteral("berechnen satz <0");
        m.timeoutMs = 3;
        g_.dialoge->messageBox(m);
    }
    grid->setFocus();
}

// --- the picker

QString ebmkontaktseite::zeitkm() const {
    return zeitkmhinweis(kontaktdatumaus(datum_->cdatum()->text()), hh_->value(), mm_->value(), km_->value());
}

void ebmkontaktseite::pickerzeigen() {
    // over the upper part of the page, at the positions container's left edge
    popup_->move(container()->x(), 0);
    // The popup is at least 540 by 360 and grows in either direction when its layout asks for
    // more.
    popup_->resize(popup_->sizeHint().expandedTo(QSize(540, 360)));
    popup_->anzeigen(zeitkm());
}

// The picker is shown before the takeover, since ebmuebernahme() may park it again; the other way
// round it would stay open after a finished takeover. If automatiknehmen() says no, the picker
// stays open for the user to choose.
void ebmkontaktseite::ebmeingabe(const QString& s, bool automatik) {
    auswahl_.setLastcebmkey(logik_.lastcebmkey);
    auswahl_.eingabe(s, automatik);
    pickerzeigen();
    if (auswahl_.automatiknehmen()) ebmuebernahme(1);
}

void ebmkontaktseite::schnelltaste(int index) {
    const ebmschnelltaste& t = ebmschnelltasten()[static_cast<size_t>(index)];
    auswahl_.setLastcebmkey(logik_.lastcebmkey);
    // 01210 takes the points of the date of the contact being entered, as the date field shows it now
    std::optional<double> punkte;
    // Without the billing members, or for any other code, punkte stays empty and the key is
    // pressed without points of its own.
    if (dienste_ && t.code == QStringLiteral("01210"))
        punkte = dienste_->modify1210(datum_->cdatum()->text());
    const bool sofort = schnelltastedruecken(t, auswahl_, punkte, *g_.dialoge);
    pickerzeigen();
    // automatiknehmen() is asked only when the key calls for an immediate takeover.
    if (sofort && auswahl_.automatiknehmen()) ebmuebernahme(1);
}

void ebmkontaktseite::ebmuebernahme(int satznr) {
    if (satznr == 0) {
        ebmverbergen();
        return;
    }
    if (satznr == 99999) {
        // The new text row is made from the rows already there and the contact's running number;
        // if the rows cannot be read, an empty list stands in for them.
        auto z = logik_.positionen().zeilen();
        logik_.gemeldet(logik_.positionanfuegen(ebmtextzeile(z ? *z : std::vector<positionszeile>{},
                                                             ganzzahlvon(logik_.kontakte(), "lfdnr"))),
                        QStringLiteral("positionanfuegen"));
        positionenzeigen();
        QTableView* grid = container()->grid();
        grid->setFocus();
        const int letzte = grid->model()->rowCount() - 1;
        // The new row is the last one. Making its text cell current lets the user type there
        // straight away; the picker is left as it is.
        if (letzte >= 0)
            grid->setCurrentIndex(grid->model()->index(letzte, ebmpositionenbearbeitung::textspalte));
        return;
    }
    // Done before the takeover below, while the picker's current row is still the chosen one.
    // Without a current row or a seitenleiste hook the step is skipped, and the takeover goes on
    // all the same.
    if (const ebmzeile* z = auswahl_.aktuellezeile(); z && seitenleiste) {
        if (auto seite = ebmregelbuchseite(auswahl_.katalog(), z->cebmkey, check1_->isChecked()))
            seitenleiste(*seite);
    }
    auto zeilen = logik_.positionen().zeilen();
    const ebmkontakt kontakt{ganzzahlvon(logik_.kontakte(), "lfdnr"),
                             zahlvon(logik_.parametertabelle(), "ct_punkt")};
    const ebmuebernahmeergebnis e =
        auswahl_.uebernahme(zeilen ? *zeilen : std::vector<positionszeile>{}, kontakt, *g_.dialoge);
    // A takeover can end without a new row, so nothing may be appended unchecked.
    if (e.neuezeile)
        logik_.gemeldet(logik_.positionanfuegen(*e.neuezeile), QStringLiteral("positionanfuegen"));
    positionenzeigen();
    // When the takeover remains open, the picker is shown again with its list on the current row.
    // Otherwise only the popup is parked; auswahl_.verbergen() is called just on the way through
    // ebmverbergen().
    if (e.offen) {
        pickerzeigen();
    } else {
        popup_->parken();
    }
}

void ebmkontaktseite::hideEvent(QHideEvent* e) {
    ebmverbergen();
    erfassungsseite::hideEvent(e);
}

// Selection state and popup are separate objects, so both have to be told.
void ebmkontaktseite::ebmverbergen() {
    auswahl_.verbergen();
    popup_->parken();
}

void ebmkontaktseite::lastwertezuruecksetzen() { auswahl_.setLastcebmkey(QString()); }

}  // namespace kalvera
