#pragma once
// The funeral-director invoice letter without its window: the patient block from the contact, the chosen
// address of the address list `adressen`, the letter number, and the letter document made from its own
// template, edited in the editor and shown in the program's own preview.

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "billing/rechnungsdokument.h"
#include "platform/result.h"

namespace kalvera {

namespace docs {
class Editor;
}
namespace tables {
class Cursor;
class Value;
}  // namespace tables
namespace ui {
class Clock;
class Dialogs;
class Timer;
}  // namespace ui
class editoraufsicht;
class hauptfensterzustand;

inline const QString kBriefvorlage = QStringLiteral("pv_rvorlage_best.odt");
// The letter's fixed amount, as the practice's setting has it unless changed.
inline const QString kBriefbetrag = QStringLiteral("120,00 Euro");

// The letter's amount from the settings record's field `bestbetrag` ("120,00 Euro" when the record has none).
QString briefbetrag(const tables::Cursor* parameter);

// The five lines of a chosen address: with an empty third line the block moves down by one line, with the
// second one empty as well by two.
std::array<QString, 5> adresszeilen(const QString& ad1, const QString& ad2, const QString& ad3,
                                    const QString& strasse, const QString& plz_ort);

// The birth date as day.month.year with the year as stored (four digits); empty when none is stored.
QString geburtsdatumtext(const tables::Value& gebdat);

struct brieffelder {
    rechnungsempfaenger patient;  // salutation, title, names, street, country, postcode, place
    QString txtzeitpunkt;         // date of death: the contact date
    QString txtgeburtsdatum;
    std::array<QString, 5> adresse;
    QString rn1, rn2, txtrdatum, txtzahldatum;
};

// The placeholders of the letter template and their values, in the order they are replaced.
std::vector<std::pair<QString, QString>> briefplatzhalter(const brieffelder& f, const QString& betrag);

class brieferstellung_logik {
  public:
    struct dienste {
        QString programmordner;
        tables::Cursor& kontakte;
        docs::Editor& editor;
        editoraufsicht& aufsicht;
        hauptfensterzustand& fenster;
        ui::Dialogs& dialoge;
        ui::Clock& uhr;
        QString betrag = kBriefbetrag;
    };

    enum class ergebnis {
        abgelehnt,        // number refused
        vorhanden_offen,  // the letter exists and is the shown one: it was opened for editing
        vorhanden_liste,  // the letter exists: the list of letters is to be offered
        erstellt,         // made, handed to the editor, the wait runs
        erstellt_ohne_bearbeitung,
        fehlgeschlagen,
    };

    static constexpr int kWarteschritte = 600;

    explicit brieferstellung_logik(dienste d);
    ~brieferstellung_logik();

    // Opening for the current contact.
    void oeffnen();
    brieffelder& felder() { return f_; }
    const dienste& umgebung() const { return d_; }
    // Called when the wait for the user's saving has ended.
    void setWarteende(std::function<void()> f) { warteende_ = std::move(f); }
    // An address of the list was taken; false (with the message) for a row not yet stored (recno <= 0).
    bool adresse_uebernehmen(long long recno, const QString& ad1, const QString& ad2, const QString& ad3,
                             const QString& strasse, const QString& plz_ort);
    bool fuer_empfaenger_moeglich() const { return empfaenger_moeglich_; }
    void andere_adresse() { empfaenger_moeglich_ = false; }

    // "für den Empfänger": makes the letter and starts the wait for the user's saving.
    ergebnis fuer_empfaenger();
    // Makes, fills and shows the letter without editing.
    ergebnis ok_brieferstellung();
    // Deletes a letter the user picks; only files inside the invoice folder are deleted, and the message
    // names what was deleted.
    Status loeschen_bestrechnung();

    // The wait for the user's saving runs (a timer of the event loop, one step a second).
    bool wartet() const;
    int warteschritt() const { return schritt_; }
    bool originalgedruckt() const { return originalgedruckt_; }
    // The document shown in this program's preview (`darstelldn`).
    const QString& darstelldn() const { return darstelldn_; }
    const QString& ausgdnword() const { return ausgdnword_; }
    QString rechnungsordner() const;

  private:
    Status erstellen_und_fuellen();
    void warten_tick();
    void warten_ende();
    void meldung(const QString& text, const QString& titel, int timeoutMs = 0);

    dienste d_;
    brieffelder f_;
    QString ausgdnword_, darstelldn_;
    bool empfaenger_moeglich_ = false;
    bool originalgedruckt_ = false;
    std::unique_ptr<ui::Timer> warten_;
    int schritt_ = 0;
    QDateTime geaendert_;
    std::function<void()> warteende_;
};

}  // namespace kalvera
