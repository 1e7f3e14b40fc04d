/*
 * Builds the window of the data service and passes its work on to service_logik. The constructor
 * creates just the button row; Init opens the tables through the logic and then adds one tab frame
 * per catalogue, both in the same grid cell. The buttons either bring one of these frames forward
 * or call the logic directly, and a failed status from the logic is shown as a message. The views
 * work on the logic's own cursors, so edits, new keys, saving and cancelling all meet in the same
 * cursor. Init must have succeeded before the catalogue buttons are used, because their handlers
 * use the models and the logic unchecked.
 */
#include "contacts/ui/service.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/datenservice.h"
#include "frame/context/globale.h"
#include "frame/forms/datenblattbearbeitung.h"
#include "frame/forms/formen.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// Needs no table yet: what depends on open cursors is left to Init, so a form whose tables are
// refused can be thrown away without having shown anything.
service::service(globale& g, QWidget* parent) : formparameter(g, QStringLiteral("service"), parent) {
    // The same name as the contacts window: the two never stand open together.
    setDosname(QStringLiteral("pv_run"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ct(g, QStringLiteral("283")));
    auto* l = new QGridLayout(this);
    // Makes one button of the top row: `name` becomes the object name, `spalte` the grid column,
    // and `was` the member function run on a click. The close button is built separately because
    // it carries an icon instead of a text.
    auto knopf = [&](const char* name, const char* text, int spalte, void (service::*was)()) {
        auto* b = ui::named(new QPushButton(QString::fromUtf8(text), this), QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, was);
        l->addWidget(b, 0, spalte);
        return b;
    };
    auto* ende = new QPushButton(this);
    ende->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui::namePictureButton(ende, QStringLiteral("beenden"), QStringLiteral("Datenservice beenden"));
    connect(ende, &QPushButton::clicked, this, &service::beenden);
    l->addWidget(ende, 0, 0);
    knopf("Command1", "GOÄ- Ziffer bearbeiten", 1, &service::goaebearbeiten);
    knopf("Command5", "EBM-Ziffer bearbeiten", 2, &service::ebmbearbeiten);
    knopf("Command2", "Strassen korrigieren & verdichten", 3, &service::strassen);
    knopf("Command3", "Kontakte eines zurückliegenden Jahres löschen!", 4, &service::jahrloeschen);
    knopf("Command4", "Parameter korrigieren", 5, &service::parameterkorrigieren);
    // Row 1 takes all spare height. It stays empty until Init fills it, and looks empty while both
    // frames are hidden, yet the buttons remain at the top edge.
    l->setRowStretch(1, 1);
    resize(980, 600);
}

// Defined here and not in the header, because the unique_ptr to service_logik needs the complete
// type for its deletion and the header only declares the class.
service::~service() = default;

void service::melden(const QString& text) {
    ui::Message m;
    m.text = text;
    m.explains = true;
    kontext().dialoge->messageBox(m);
}

// The order matters: the base class first, then the logic with its open tables, then the frames,
// and last the models, which are built on the logic's cursors and put into the frames' views.
// Returning false leaves the form unusable, and the caller has to delete it.
bool service::Init() {
    if (!formparameter::Init()) return false;
    globale& g = kontext();
    logik_ = std::make_unique<service_logik>(g, *arbeitsbereich());
    if (Status s = logik_->oeffnen(g.datenbank); !s) {
        melden(QStringLiteral("Der Datenservice braucht seine Tabellen für sich allein:\n%1")
                   .arg(QString::fromStdString(s.message)));
        return false;
    }
    // Lets the logic show a table without knowing any window class. The dialog is modal, so the
    // logic continues only after the user has closed it. Capturing `this` is sound because the
    // form owns the logic that holds the callback.
    logik_->datenblatt = [this](tables::Cursor& c) {
        datenblattdialog d(c, QString::fromStdString(c.alias()), this);
        d.exec();
    };
    // The cast relies on the constructor having installed a QGridLayout; another layout type there
    // would break this line.
    auto* l = static_cast<QGridLayout*>(layout());
    // The call also fills the two view pointers and the edit field, which it takes by reference.
    // The setModel calls below therefore have to come after both frames are built.
    pageframe1_ = katalograhmen(QStringLiteral("Pageframe1"), QStringLiteral("GOÄ"), goaeuebersicht_,
                                goaeneuliste_, goaetext1_, QStringLiteral("Neuer Ckey "));
    pageframe2_ = katalograhmen(QStringLiteral("Pageframe2"), QStringLiteral("EBM"), ebmuebersicht_,
                                ebmneuliste_, ebmtext1_, QStringLiteral("Neuer EBM-Schlüssel "));
    // Both frames lie in the same cell and span the six button columns 0 to 5. Whoever shows one
    // must hide the other first, as goaebearbeiten and ebmbearbeiten do.
    l->addWidget(pageframe1_, 1, 0, 1, 6);
    l->addWidget(pageframe2_, 1, 0, 1, 6);
    // Each catalogue gets two models over one cursor: a wide one for the overview and a narrow one
    // with key and text for the list on the second tab. The form is their parent and deletes them.
    goaemodell_ = new datenblattbearbeitung(logik_->goae(),
                                            {"ckey", "punkte", "euro1", "faktor", "euro2_3", "gtext"}, this);
    goaeneumodell_ = new datenblattbearbeitung(logik_->goae(), {"ckey", "gtext"}, this);
    ebmmodell_ = new datenblattbearbeitung(logik_->ebm(),
                                           {"cebmkey", "e_p", "punkte", "euro", "leistung", "kbvlink"}, this);
    ebmneumodell_ = new datenblattbearbeitung(logik_->ebm(), {"cebmkey", "leistung"}, this);
    goaeuebersicht_->setModel(goaemodell_);
    goaeneuliste_->setModel(goaeneumodell_);
    ebmuebersicht_->setModel(ebmmodell_);
    ebmneuliste_->setModel(ebmneumodell_);
    // The widths can be set only now, since a header without a model has no columns to resize.
    // Column 1 is the key and column 2 the text; the fields start at 1 because column 0 is not a
    // field but the place where a click marks a record for deletion.
    for (QTableView* v : {goaeneuliste_, ebmneuliste_}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setColumnWidth(1, 50);
        v->setColumnWidth(2, 260);
    }
    pageframe1_->hide();
    pageframe2_->hide();
    return true;
}

// Builds the frame for either catalogue; `katalog` is compared with "GOÄ", and any other value
// gives the EBM variant. The tab order is fixed: 0 overview, 1 new key, 2 hints. The
// currentChanged handler and the setCurrentIndex(0) calls depend on these numbers.
QTabWidget* service::katalograhmen(const QString& name, const QString& katalog, QTableView*& uebersicht,
                                   QTableView*& neuliste, QLineEdit*& text1, const QString& neubeschriftung) {
    auto* rahmen = ui::named(new QTabWidget(this), name);
    const bool goae = katalog == QStringLiteral("GOÄ");
    auto* seite1 = new QWidget(rahmen);
    auto* l1 = new QVBoxLayout(seite1);
    uebersicht = ui::named(new QTableView(seite1),
                           goae ? QStringLiteral("goaeuebersicht") : QStringLiteral("ebmuebersicht"));
    uebersicht->horizontalHeader()->setStretchLastSection(true);
    l1->addWidget(uebersicht);
    auto* speichern =
        ui::named(new QPushButton(QStringLiteral("speichern "), seite1), QStringLiteral("speichern"));
    auto* abbrechen =
        ui::named(new QPushButton(QStringLiteral("abbrechen"), seite1), QStringLiteral("abbrechen"));
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(speichern);
    reihe->addWidget(abbrechen);
    reihe->addStretch();
    l1->addLayout(reihe);
    rahmen->addTab(seite1, katalog + QStringLiteral("-Übersicht"));

    auto* seite2 = new QWidget(rahmen);
    auto* l2 = new QGridLayout(seite2);
    neuliste = ui::named(new QTableView(seite2),
                         goae ? QStringLiteral("goaeneuliste") : QStringLiteral("ebmneuliste"));
    l2->addWidget(neuliste, 0, 0, 4, 1);
    l2->addWidget(new QLabel(neubeschriftung, seite2), 0, 1);
    text1 = ui::named(new QLineEdit(seite2), QStringLiteral("Text1"), neubeschriftung);
    l2->addWidget(text1, 1, 1);
    // Only the GOÄ variant has this label, because a new GOÄ key is placed after a key chosen in
    // the list, while ebmneu passes nothing but the typed key.
    if (goae) l2->addWidget(new QLabel(QStringLiteral("nach"), seite2), 2, 1);
    auto* ok = ui::named(new QPushButton(QStringLiteral("ok  --> Erfassung"), seite2), QStringLiteral("ok"));
    l2->addWidget(ok, 3, 1);
    rahmen->addTab(seite2, goae ? QStringLiteral("Neue GOÄ ") : QStringLiteral("Neue EBM"));

    auto* seite3 = new QLabel(seite2);
    seite3->setWordWrap(true);
    seite3->setText(
        goae
            ? QStringLiteral(
                  "Neue GOÄ-Ziffer :\nDer Reiter \"Neue GOÄ \" zeigt eine Liste, in der die Ziffer gewählt "
                  "wird, nach der die neue GOÄ-Ziffer angelegt werden soll.\n\nKorrektur GOÄ-Ziffer :\nIn "
                  "der  "
                  "GOÄ-Übersicht wird die zu korrigierende Information überschrieben.  \n\nLöschung "
                  "GOÄ-Ziffer "
                  ":\nDie Löschung eines Satzes  wird durch Mausclick in der ersten Spalte der Übersicht "
                  "erreicht.\n\nKorrekturen und Löschungen werden erst mit \"speichern\" wirksam.")
            : QStringLiteral(
                  "Neue EBM-Ziffer :\nDer Reiter \"Neue EBM\" zeigt ein Fenster zur Eingabe eines noch nicht "
                  "vorhandenen EBM-Schlüssels.\n\nKorrektur EBM-Ziffer :\nIn der EBM-Übersicht wird die zu "
                  "korrigierende Information überschrieben.  \n\nLöschung EBM-Ziffer :\nDie Löschung eines "
                  "Satzes  wird durch Mausclick in der ersten Spalte der Übersicht erreicht.\n\nKorrekturen "
                  "und Löschungen werden erst mit \"speichern\" wirksam."));
    rahmen->addTab(seite3, goae ? QStringLiteral("Hinweise zur GOÄ-Erfassung, Korrektur und Löschung")
                                : QStringLiteral("Hinweise zur EBM-Erfassung, Korrektur und Löschung"));

    // The frame closes only when saving succeeded. After an error it stays open with the changes
    // still in view, so the user can correct them or cancel.
    connect(speichern, &QPushButton::clicked, this, [this, rahmen, goae] {
        tables::Cursor& c = goae ? logik_->goae() : logik_->ebm();
        if (Status s = logik_->katalogspeichern(c); !s) {
            melden(QString::fromStdString(s.message));
            return;
        }
        rahmen->hide();
    });
    // Drops the cursor's unsaved changes. The models are not reloaded here; that happens when the
    // frame is opened again.
    connect(abbrechen, &QPushButton::clicked, this, [this, rahmen, goae] {
        tables::Cursor& c = goae ? logik_->goae() : logik_->ebm();
        c.revert();
        rahmen->hide();
    });
    connect(ok, &QPushButton::clicked, this, goae ? &service::goaeneu : &service::ebmneu);
    // Connected after the tabs were added, so the signal of the first addTab does not arrive here.
    // Tab 0 reloads the overview model and tab 1 the short list, whose records may have changed on
    // the other tab. Tab 2 also picks the short model, but `i < 2` keeps it from being reloaded.
    // The null check covers the time before Init has created the models.
    connect(rahmen, &QTabWidget::currentChanged, this, [this, goae](int i) {
        datenblattbearbeitung* m =
            i == 0 ? (goae ? goaemodell_ : ebmmodell_) : (goae ? goaeneumodell_ : ebmneumodell_);
        if (m && i < 2) m->neuladen();
        if (i == 1) (goae ? goaetext1_ : ebmtext1_)->setFocus();
    });
    return rahmen;
}

// Reloads explicitly, because setCurrentIndex(0) sends no signal when the overview is already the
// current tab, and the view would then keep its old rows.
void service::goaebearbeiten() {
    pageframe2_->hide();
    goaemodell_->neuladen();
    pageframe1_->setCurrentIndex(0);
    pageframe1_->show();
}

void service::ebmbearbeiten() {
    pageframe1_->hide();
    ebmmodell_->neuladen();
    pageframe2_->setCurrentIndex(0);
    pageframe2_->show();
}

// Finds the key after which the new one is to be placed: the key in column 1 of the current row,
// or that of the last row when none is current. With an empty list `nach` stays empty, and the
// logic has to deal with that.
void service::goaeneu() {
    const QModelIndex i = goaeneuliste_->currentIndex();
    QString nach;
    if (i.isValid())
        nach = goaeneumodell_->data(goaeneumodell_->index(i.row(), 1), Qt::DisplayRole).toString();
    if (!i.isValid() && goaeneumodell_->rowCount() > 0)
        nach = goaeneumodell_->data(goaeneumodell_->index(goaeneumodell_->rowCount() - 1, 1), Qt::DisplayRole)
                   .toString();
    if (logik_->goaeneu(goaetext1_->text(), nach) == service_logik::neuergebnis::angelegt) {
        pageframe1_->setCurrentIndex(0);
        goaemodell_->neuladen();
        // The new record is found by the cursor's record number, not by its position in the list.
        // A negative row means the model does not show it; then no row is made current, but the
        // overview still gets the focus.
        const int z = goaemodell_->zeilevon(logik_->goae().recno());
        if (z >= 0) goaeuebersicht_->setCurrentIndex(goaemodell_->index(z, 1));
        goaeuebersicht_->setFocus();
    } else {
        goaetext1_->setFocus();
    }
}

// Like goaeneu but without a predecessor. Any result other than `angelegt` leaves the tab as it is
// and returns the cursor to the key field for another try.
void service::ebmneu() {
    if (logik_->ebmneu(ebmtext1_->text()) == service_logik::neuergebnis::angelegt) {
        pageframe2_->setCurrentIndex(0);
        ebmmodell_->neuladen();
        const int z = ebmmodell_->zeilevon(logik_->ebm().recno());
        if (z >= 0) ebmuebersicht_->setCurrentIndex(ebmmodell_->index(z, 1));
        ebmuebersicht_->setFocus();
    } else {
        ebmtext1_->setFocus();
    }
}

void service::strassen() {
    if (auto r = logik_->strassenverdichten(); !r) melden(QString::fromStdString(r.status().message));
}

void service::jahrloeschen() {
    if (auto r = logik_->jahrloeschen(); !r) melden(QString::fromStdString(r.status().message));
}

void service::parameterkorrigieren() {
    // The shared settings are the data keeper's; the e-mail password never shows here.
    if (!logik_->berechtigt()) return;
    tables::Cursor& p = logik_->parameter();
    (void)arbeitsbereich()->select("parameter");
    // The editor works on the current record, so a cursor standing behind the last one is first
    // taken back to the top.
    if (p.eof()) (void)p.top();
    satzeditor e(p, {"emailpassw"}, this);
    if (e.exec() != QDialog::Accepted) return;
    // An empty `f` means success. The commit runs only if the fields were taken over without
    // complaint and something really changed; a failure of either step ends below in one revert
    // and one message.
    QString f = e.uebernehmen();
    if (f.isEmpty() && p.hasChanges())
        if (Status s = p.commit(); !s) f = QString::fromStdString(s.message);
    if (!f.isEmpty()) {
        p.revert();
        melden(f);
    }
}

// Closes the logic before the form is released. An error is reported but does not keep the form
// open, and a form whose Init never created the logic can be ended too.
void service::beenden() {
    if (logik_)
        if (Status s = logik_->beenden(); !s) melden(QString::fromStdString(s.message));
    freigeben();
}

// The factory ignores the call's arguments. The form is created without a parent, so it must be
// deleted here when Init refuses; the null result tells the caller that there is no form.
void service_eintragen(formverzeichnis& v) {
    v.eintragen(QStringLiteral("service"), [](globale& g, const QVariantList&) -> ui::Form* {
        auto* f = new service(g);
        if (!f->Init()) {
            delete f;
            return nullptr;
        }
        return f;
    });
}

}  // namespace kalvera
