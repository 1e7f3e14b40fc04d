#pragma once
// The navigation toolbar as the application object and the shut-down handler see it. The application
// object creates the one instance at start (anwendung::symbolleiste) and drops it at the quit.

#include <QString>
#include <QStringList>

namespace kalvera {

struct globale;

class navigationsleiste {
  public:
    virtual ~navigationsleiste() = default;
    virtual QString name() const { return QStringLiteral("toolbarzrk"); }
    // Docks the toolbar at the top of the main window and shows it.
    virtual void zeigen() = 0;
    // All form-bound buttons disabled.
    virtual void deaktivieren() = 0;
    // The click of the close button `beenden`: closes the active form, and ends the program through
    // anwendung::beenden when no form is left open.
    virtual void beendenKlick() = 0;

    // The address history of the HTML side panel (the hidden box urlbox), newest first; it lives from the
    // program's start to its quit.
    virtual QStringList urlliste() const { return verlauf_; }
    virtual void urllistesetzen(const QStringList& liste) { verlauf_ = liste; }
    // The re-dock button htmldock: shown while the side panel is docked away.
    virtual void htmldockzeigen(bool) {}
    virtual bool htmldocksichtbar() const { return false; }

  private:
    QStringList verlauf_;
};

}  // namespace kalvera
