/*
 * Tests log-on and log-off on real tables in a test folder, with fake dialogs, clock and
 * connection state from anmeldtest. A test creates the tables and user rows, opens the form with
 * Load and then Init, and logs on through Start1; the outcome is read from g.nutzer, from the rows
 * and from the recorded messages. Two facts about a user are kept apart: the logged-in flag in the
 * row and the sitzungssperre, which shows that the program is alive. Crash clean-up, packing and
 * the multiple-use question depend on how they combine. The last tests go through the real window.
 */
#include "frame/logon/anmeld.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "frame/anmeldtestkontext.h"
#include "frame/context/arbeitsordner.h"
#include "frame/logon/anmeldfenster.h"
#include "frame/logon/geheimnis.h"
#include "frame/logon/notabmeld.h"
#include "frame/logon/nutzeranmeldung.h"
#include "frame/logon/sitzung.h"
#include "platform/ui/accessible.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

using Kind = ui::FakeDialogs::Kind;

class Anmeldung : public anmeldtest {
  protected:
    tables::Workspace ws;
    // Declared after ws, so the form that works in ws is destroyed first.
    std::unique_ptr<anmeld> form;

    void oeffnen() {
        // The form is given the user object that g holds at this moment. A test that wants a fresh
        // user must replace g.nutzer before calling this. The previous form, if there was one, is
        // gone before Load runs.
        form = std::make_unique<anmeld>(g, *g.nutzer, ws, umgebung);
        form->Load();
        form->Init();
    }
    // Fills the form's values directly, without widgets. Start1 finishes before it returns, so
    // results can be checked at once.
    void anmelden(const QString& name, const QString& kennwort) {
        form->NUTZER1 = name;
        form->KENNWORT1 = kennwort;
        form->Start1();
    }
    // The lock table exists from opening the form until it ends, whether by log-on, refusal,
    // cancel or time-out.
    bool sperreDa() const { return QFile::exists(QDir(prog).filePath("pvsperre.dbf")); }
    QString datenordner() const { return QDir(prog).filePath("daten"); }
};

TEST_F(Anmeldung, RightPasswordLogsOnAndSetsUp) {
    tabellenAnlegen();
    // The values are name, password, rights, logged-in flag, time and drive letter; the "D" comes
    // back below as templw "D:".
    nutzerAnlegen({"MAX", "geheim", "A", false, std::nullopt, "D"});
    nutzerAnlegen({"EVA", "anders", "", false, std::nullopt, ""});
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "nutzer").value();
        EXPECT_TRUE(c->bottom().isOk());
        // Deleting only marks the row. It stays in the file until the table is packed, so the row
        // count shows whether packing took place. bottom() reaches EVA because she was added last.
        ASSERT_TRUE(c->deleteRecord().isOk());
    }
    oeffnen();
    EXPECT_TRUE(sperreDa());
    EXPECT_TRUE(startsperre::aktiv(prog));
    // Blanks around the password are ignored; one inside it is not, as "ge heim" in a later test
    // shows.
    anmelden("MAX", " geheim ");

    const nutzer& n = *g.nutzer;
    EXPECT_TRUE(form->geschlossen());
    EXPECT_TRUE(n.angemeldet);
    // Character fields come back padded with blanks to their width, hence the trimming in these
    // comparisons.
    EXPECT_EQ(n.kennzeichen.trimmed(), "MAX");
    EXPECT_EQ(n.rechte.trimmed(), "A");
    EXPECT_FALSE(sperreDa());
    // nobody else alive: the users table was packed
    EXPECT_EQ(zeilen("nutzer", true), 1);

    // the temporary folder on the row's drive letter, the per-user tables in it
    EXPECT_EQ(n.templw, "D:");
    // The drive letter becomes a folder below lokalordner, so the test needs no drive D.
    EXPECT_EQ(n.tempverz, umgebung.lokalordner + "/D/temp/MAX/");
    EXPECT_EQ(n.pv_savedn, n.tempverz + "pv_save_MAX.dbf");
    EXPECT_EQ(rechentabellen.aufrufe, QStringList({"pv_save=pv_save_MAX.dbf", "pv_res=pv_res_MAX.dbf",
                                                   "resultate=resultate_MAX.dbf"}));
    EXPECT_TRUE(QFile::exists(n.resultatedn));
    // The global context has to point to the same result table as the user object.
    EXPECT_EQ(g.resdn, n.resultatedn);

    // the plain password became a salted hash
    EXPECT_EQ(nutzerfeld("MAX", "kennwort").trimmed(), "");
    // An encoded Argon2 hash begins with the name of its variant, so the prefix shows which method
    // was used without fixing the random salt.
    EXPECT_TRUE(QString::fromStdString(nutzerfeld("MAX", "kwhash").trimmed()).startsWith("$argon2id$"));
    // the company record got the program folder
    tables::Workspace f(tables::Settings::unbuffered());
    auto firma = f.use(db, "pvxfirma").value();
    EXPECT_TRUE(firma->top().isOk());
    EXPECT_EQ(textvon(*firma, "progpfad"), prog);
    EXPECT_EQ(textvon(*firma, "pv_host"), "www.kalvera.example");
}

TEST_F(Anmeldung, SecondLogOnChecksAgainstTheHash) {
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    oeffnen();
    // This first log-on replaces the plain password with the hash, so the cases below are checked
    // against the hash alone.
    anmelden("MAX", "geheim");
    ASSERT_TRUE(g.nutzer->angemeldet);

    struct Fall {
        const char* kennwort;
        bool angemeldet;
    };
    // The plain password field is empty by now, so the empty entry matters: it must not pass by
    // matching that field.
    for (const Fall& fall : {Fall{"geheim", true}, Fall{"Geheim", false}, Fall{"", false}}) {
        // The old object is still logged in and would hide a refusal.
        g.nutzer = std::make_unique<nutzer>();
        dialoge.clear();
        oeffnen();
        anmelden("MAX", fall.kennwort);
        EXPECT_EQ(g.nutzer->angemeldet, fall.angemeldet) << fall.kennwort;
    }
}

TEST_F(Anmeldung, WrongNameOrPasswordEndsWithoutChange) {
    struct Fall {
        const char* name;
        const char* kennwort;
        const char* meldung;
    };
    // The name is checked first: an empty or unknown name gives the name message even with the
    // right password. Upper and lower case count in both, so "max" and "GEHEIM" fail.
    const Fall faelle[] = {
        {"", "geheim", "Anmeldename ist falsch!"},    {"MO", "geheim", "Anmeldename ist falsch!"},
        {"max", "geheim", "Anmeldename ist falsch!"}, {"MAX", "GEHEIM", "Kennwort ist falsch!"},
        {"MAX", "ge heim", "Kennwort ist falsch!"},   {"MAX", "", "Kennwort ist falsch!"},
    };
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    nutzerAnlegen({"ALT", "x", "", false, std::nullopt, ""});
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "nutzer").value();
        EXPECT_TRUE(c->bottom().isOk());
        // Leaves a deleted row behind. If a refused log-on packed the table, the count of 2 below
        // would drop to 1.
        EXPECT_TRUE(c->deleteRecord().isOk());
    }
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.name) + "/" + f.kennwort);
        g.nutzer = std::make_unique<nutzer>();
        dialoge.clear();
        oeffnen();
        anmelden(f.name, f.kennwort);
        EXPECT_FALSE(g.nutzer->angemeldet);
        EXPECT_TRUE(form->geschlossen());
        ASSERT_FALSE(meldungen().isEmpty());
        EXPECT_EQ(meldungen().last(), f.meldung);
        // The message must not repeat the typed password. Every text contains the empty one, so
        // entries of up to one character are exempt.
        EXPECT_FALSE(meldungen().last().contains(f.kennwort) && QString(f.kennwort).size() > 1);
        // nothing was packed and the password stays in its old form
        EXPECT_EQ(zeilen("nutzer", true), 2);
        EXPECT_EQ(nutzerfeld("MAX", "kennwort").trimmed(), "geheim");
        EXPECT_FALSE(sperreDa());
    }
}

TEST_F(Anmeldung, CancelAndTimeOutEndTheForm) {
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    oeffnen();
    form->Abbruch1();
    EXPECT_TRUE(form->geschlossen());
    EXPECT_FALSE(g.nutzer->angemeldet);
    EXPECT_FALSE(sperreDa());

    dialoge.clear();
    oeffnen();
    // Thirty seconds of waiting are allowed, the thirty-first ends the form. The fake clock drives
    // the form's timer, so no real time passes.
    uhr.advance(30000);
    EXPECT_FALSE(form->geschlossen());
    uhr.advance(1000);
    EXPECT_TRUE(form->geschlossen());
    EXPECT_EQ(form->wartezeit, 31);
    EXPECT_TRUE(dialoge.shownTexts().join("|").contains("454: Zeitüberschreitung  -1"))
        << dialoge.shownTexts().join("|").toStdString();
    EXPECT_FALSE(g.nutzer->angemeldet);
    EXPECT_FALSE(sperreDa());
    uhr.advance(5000);  // the stopped timer does not fire again
    EXPECT_EQ(form->wartezeit, 31);
}

TEST_F(Anmeldung, SecondUserIsAsked) {
    tabellenAnlegen();
    // EVA's row says logged in, and the lock taken below makes her session a live one; the
    // multiple-use question needs such a session.
    nutzerAnlegen({"EVA", "eva", "", true, uhr.now(), ""});
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    nutzerAnlegen({"ALT", "x", "", false, std::nullopt, ""});
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "nutzer").value();
        EXPECT_TRUE(c->bottom().isOk());
        EXPECT_TRUE(c->deleteRecord().isOk());
    }
    auto eva = sitzungssperre::halten(datenordner(), "EVA");  // EVA works elsewhere
    ASSERT_TRUE(eva.isOk());

    oeffnen();
    // Queued before the log-on, because the question is asked inside Start1. No ends the form
    // although the password is right.
    dialoge.queueAnswer(ui::Answer::No);
    anmelden("MAX", "geheim");
    EXPECT_FALSE(g.nutzer->angemeldet);
    EXPECT_TRUE(form->geschlossen());
    EXPECT_TRUE(meldungen().last().startsWith("1 Nutzer ist angemeldet."));
    EXPECT_EQ(dialoge.last()->title, "Kalvera - Mehrfachnutzung");

    dialoge.clear();
    oeffnen();
    dialoge.queueAnswer(ui::Answer::Yes);
    anmelden("MAX", "geheim");
    EXPECT_TRUE(g.nutzer->angemeldet);
    const auto& shown = dialoge.shown();
    // Looked up by its title, since other dialogs may be recorded before or after it.
    bool hinweis = false;
    for (const auto& s : shown)
        if (s.title == "Hinweis bei 2 Nutzern") hinweis = s.text == "Das Pogramm wurde mehrfach gestartet!";
    EXPECT_TRUE(hinweis);
    // EVA, MAX and the deleted ALT are all still in the file.
    EXPECT_EQ(zeilen("nutzer", true), 3);  // not packed while EVA works
    EXPECT_TRUE(nutzerfeld("EVA", "angemeldet").asLogical());
}

TEST_F(Anmeldung, CrashCleanUpOnlyForEndedSessions) {
    tabellenAnlegen();
    nutzerAnlegen({"EVA", "eva", "", true, uhr.now(), ""});
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    {
        // The lock lasts until the end of this block. After that EVA's row still says logged in
        // but nobody holds her session, which is what a crash leaves behind.
        auto eva = sitzungssperre::halten(datenordner(), "EVA");
        oeffnen();
        EXPECT_FALSE(dialoge.shownTexts().join("|").contains("Absturz"));
        form->Abbruch1();
    }
    // EVA's program has ended without logging off
    dialoge.clear();
    dialoge.queueAnswer(ui::Answer::Yes);
    oeffnen();
    ASSERT_FALSE(meldungen().isEmpty());
    EXPECT_EQ(meldungen().first(), "Kalvera-Absturz bereinigen ? \rNutzer: EVA");
    // Answering Yes resets the flag in the row.
    EXPECT_FALSE(nutzerfeld("EVA", "angemeldet").asLogical());
    // a dead session does not count: no multiple-use question
    dialoge.clear();
    // No answer is queued, as no question is expected here.
    anmelden("MAX", "geheim");
    EXPECT_TRUE(g.nutzer->angemeldet);
    EXPECT_FALSE(dialoge.shownTexts().join("|").contains("Mehrfach"));
}

TEST_F(Anmeldung, StaleDataAcrossMidnight) {
    tabellenAnlegen();
    // Twelve hours back crosses midnight because the test clock stands in the morning. The same
    // span appears below as EVA(720Min).
    const QDateTime gestern = uhr.now().addSecs(-12 * 3600);
    nutzerAnlegen({"EVA", "eva", "", true, gestern, ""});
    nutzerAnlegen({"TOM", "tom", "", true, gestern, ""});
    // Only EVA holds a lock. TOM's row is just as old, but his session is over, so only his flag
    // may be reset.
    auto eva = sitzungssperre::halten(datenordner(), "EVA");
    oeffnen();
    EXPECT_TRUE(nutzerfeld("EVA", "angemeldet").asLogical());   // still working since yesterday
    EXPECT_FALSE(nutzerfeld("TOM", "angemeldet").asLogical());  // ended yesterday
    const QString gezeigt = dialoge.shownTexts().join("|");
    EXPECT_TRUE(gezeigt.contains("Datum 05.03.24, Anmeldung 04.03.24, EVA kurz")) << gezeigt.toStdString();
    EXPECT_TRUE(gezeigt.contains("Datum prüfen!"));
    EXPECT_EQ(form->NUTZER1, "TOM");
    // With TOM proposed the cursor waits in the password; when the administrator is proposed it
    // stays in the name, as a later test expects.
    EXPECT_EQ(form->fokus, anmeld::feld::KENNWORT1);
    EXPECT_TRUE(form->nutzl_sichtbar);
    EXPECT_TRUE(form->nutzl.startsWith("EVA(720Min)")) << form->nutzl.toStdString();
}

TEST_F(Anmeldung, StaleLogInErrorsAreOnlyNoted) {
    tabellenAnlegen();
    nutzerAnlegen({"TOM", "tom", "", true, uhr.now().addDays(-1), ""});
    // another workstation holds TOM's row (logged off yesterday, so no crash clean-up is offered)
    tables::Workspace andere;
    auto c = andere.use(db, "nutzer");
    ASSERT_TRUE(c);
    ASSERT_TRUE((*c)->top());
    ASSERT_TRUE((*c)->replace("abmeldzeit", wert(uhr.now().addDays(-1))));
    ASSERT_TRUE((*c)->commit());
    // Held until the test ends, so the form cannot write TOM's row when it tries to reset the old
    // flag.
    ASSERT_TRUE((*c)->lock());
    int fehlerfaelle = 0;
    QStringList faelle;
    // Would be called if the failed write reached the general error handling. It counts and
    // records the case, so that a failing test can say what arrived.
    g.fehlerbehandlung = [&](globale&, const fehlerfall& f) {
        ++fehlerfaelle;
        faelle << f.programm + ": " + f.quellzeile + " " + f.meldung;
        return fehlerentscheidung::weiter;
    };
    // Shortens the wait for the locked row, which never becomes free here.
    ws.settings().lockRetry = std::chrono::milliseconds(50);
    oeffnen();
    EXPECT_TRUE(form->anmeldefehler);
    EXPECT_EQ(fehlerfaelle, 0) << faelle.join("|").toStdString();
    // The row could not be written, so the flag is unchanged, yet the form opened all the same.
    EXPECT_TRUE(nutzerfeld("TOM", "angemeldet").asLogical());
}

TEST_F(Anmeldung, DefaultNameWithoutLoggedOnUsersIsTheAdministrator) {
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    oeffnen();
    EXPECT_EQ(form->NUTZER1, Administrator);
    EXPECT_EQ(form->fokus, anmeld::feld::NUTZER1);
    EXPECT_FALSE(form->nutzl_sichtbar);
    EXPECT_EQ(form->caption.left(10), "Anmeldung ");
}

TEST_F(Anmeldung, AutostartNeverLogsOnWithoutAPassword) {
    tabellenAnlegen();
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto f = w.use(db, "pvxfirma").value();
        EXPECT_TRUE(f->top().isOk());
        // Switches on the automatic start in the company record, which the form reads when it
        // opens.
        EXPECT_TRUE(f->replace("autostart", tables::Value(true)).isOk());
    }
    nutzerAnlegen({"M", "geheim", "", false, std::nullopt, ""});
    oeffnen();
    form->NUTZER1 = "M";
    // One second later the automatic start runs the log-on with an empty password, and it is
    // refused like any other wrong one.
    uhr.advance(1000);
    EXPECT_EQ(texteVon(Kind::ShowWaitWindow), QStringList{"Auto-Start!"});
    EXPECT_TRUE(form->geschlossen());
    EXPECT_FALSE(g.nutzer->angemeldet);
    EXPECT_EQ(meldungen().last(), "Kennwort ist falsch!");

    // a longer name that is not the administrator's: the auto-start waits ten seconds and tries again
    g.nutzer = std::make_unique<nutzer>();
    dialoge.clear();
    oeffnen();
    form->NUTZER1 = "MAXI";
    uhr.advance(1000);
    // Nothing has been decided yet: the form stays open and only the timer's interval has grown
    // from the first second to ten.
    EXPECT_EQ(form->automat().interval(), 10000);
    EXPECT_FALSE(form->geschlossen());
    uhr.advance(10000);
    // One window per attempt, counted since the list was cleared.
    EXPECT_EQ(texteVon(Kind::ShowWaitWindow).size(), 2);
}

TEST_F(Anmeldung, Verbindungszustand) {
    struct Fall {
        int zustand;
        const char* sprache;
        const char* text;
    };
    const Fall faelle[] = {
        // the text from the fifth character of "738: ..." on
        {-1, "deu", " keine Internetverbindung. Status: -1"},
        {2, "deu", " Verbindung über LAN. Status: 2"},
        {66, "deu", " Verbindung eingerichtet. Status: 66"},
        {66, "eng", " connection configured. State:66"},
    };
    tabellenAnlegen();
    oeffnen();
    for (const auto& f : faelle) {
        verbindung.zustand = f.zustand;
        g.aplsprache = f.sprache;
        // Activate reads the connection state and the language anew, so one open form serves all
        // the cases.
        form->Activate();
        EXPECT_TRUE(form->Text3_sichtbar);
        EXPECT_EQ(form->Text3, f.text);
    }
}

TEST_F(Anmeldung, SecretsAreEncryptedAndReachTheUserObject) {
    tabellenAnlegen();
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto f = w.use(db, "pvxfirma").value();
        EXPECT_TRUE(f->top().isOk());
        // The secrets are stored in plain text here; opening the form has to encrypt them, before
        // anyone logs on.
        EXPECT_TRUE(f->replace({{"pv_pass", tables::Value("7654321")},
                                {"pv_user", tables::Value("firma")},
                                {"pv_host", tables::Value("ftp.firma.example")},
                                {"locftppass", tables::Value("lokal!")}})
                        .isOk());
    }
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    oeffnen();
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto f = w.use(db, "pvxfirma").value();
        EXPECT_TRUE(f->top().isOk());
        // Read through a workspace of its own, so the check sees what is stored in the table and
        // not the form's copy.
        const QString gespeichert = textvon(*f, "pv_pass");
        EXPECT_TRUE(geheimschluessel::verschluesselt(gespeichert));
        EXPECT_FALSE(gespeichert.contains("7654321"));
        EXPECT_FALSE(textvon(*f, "locftppass").contains("lokal!"));
    }
    anmelden("MAX", "geheim");
    ASSERT_TRUE(g.nutzer->angemeldet);
    // The user object gets the decrypted value, while ftpcom and the dialogs must not show it.
    EXPECT_EQ(g.nutzer->pv_pass, "7654321");
    EXPECT_EQ(g.nutzer->pv_user, "firma");
    // An absent value turns into an empty text, so the comparison fails instead of reading an
    // empty optional.
    EXPECT_EQ(g.nutzer->locftppass.value_or(""), "lokal!");
    EXPECT_FALSE(g.nutzer->ftpcom.contains("7654321"));
    EXPECT_FALSE(dialoge.shownTexts().join("|").contains("7654321"));
}

TEST_F(Anmeldung, LogOnAndLogOffThroughTheUserObject) {
    // Stands in for the log-on window: the log-on function calls ausfuehren, which runs the whole
    // form without waiting for input. The form lives only for that call, so what is checked later
    // must be in the user object or the tables.
    struct formular : anmeldung {
        anmeldtest* t;
        anmeldumgebung* u;
        tables::Workspace ws;
        void ausfuehren(globale& g, nutzer& n) override {
            anmeld a(g, n, ws, *u);
            a.Load();
            a.Init();
            a.NUTZER1 = "MAX";
            a.KENNWORT1 = "geheim";
            a.Start1();
        }
    } f;
    f.t = this;
    f.u = &umgebung;
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    ASSERT_TRUE(db->createTable({"positionen", {tables::FieldDef::C("pos", 5)}, {}}).isOk());
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto p = w.use(db, "positionen").value();
        // A left-over row, so that the emptying at the log-on can be seen.
        EXPECT_TRUE(p->appendBlank().isOk());
        EXPECT_TRUE(p->replace("pos", tables::Value("1")).isOk());
    }
    // Fully qualified, because the fixture's own anmelden(name, kennwort) would hide the function
    // of the program.
    ASSERT_TRUE(::kalvera::anmelden(g, *g.nutzer, f));
    EXPECT_TRUE(nutzerfeld("MAX", "angemeldet").asLogical());
    EXPECT_EQ(nutzerfeld("MAX", "an_ab_zeit").asDateTime(), wert(uhr.now()).asDateTime());
    EXPECT_EQ(nutzerfeld("MAX", "pid").asInteger(), g.pidna);
    // The lock outlives the form: it belongs to the session and is held until the log-off.
    EXPECT_TRUE(sitzungssperre::lebt(datenordner(), "MAX"));
    EXPECT_EQ(zeilen("positionen"), 0);  // emptied at the log-on: nobody else was working

    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto p = w.use(db, "positionen").value();
        // Gives the log-off something to empty as well.
        EXPECT_TRUE(p->appendBlank().isOk());
    }
    // A minute later, so the log-off time cannot be confused with the log-on time.
    uhr.advance(60000);
    notabmeld(g);
    EXPECT_FALSE(nutzerfeld("MAX", "angemeldet").asLogical());
    EXPECT_EQ(nutzerfeld("MAX", "abmeldzeit").asDateTime(), wert(uhr.now()).asDateTime());
    EXPECT_FALSE(sitzungssperre::lebt(datenordner(), "MAX"));
    // The lock is not just released, its file is removed too.
    EXPECT_FALSE(QFile::exists(sitzungssperre::datei(datenordner(), "MAX")));
    EXPECT_EQ(zeilen("positionen"), 0);
    EXPECT_TRUE(g.nutzer->angemeldet);  // the object stays logged in until the program ends
}

TEST_F(Anmeldung, LogOffLeavesOtherProgramsWorkingTables) {
    tabellenAnlegen();
    nutzerAnlegen({"EVA", "eva", "", true, uhr.now(), ""});
    nutzerAnlegen({"MAX", "geheim", "", true, uhr.now(), ""});
    ASSERT_TRUE(db->createTable({"positionen", {tables::FieldDef::C("pos", 5)}, {}}).isOk());
    {
        tables::Workspace w(tables::Settings::unbuffered());
        EXPECT_TRUE(w.use(db, "positionen").value()->appendBlank().isOk());
    }
    // EVA's live session is what protects the shared table from being emptied below.
    auto eva = sitzungssperre::halten(datenordner(), "EVA");
    auto max = sitzungssperre::halten(datenordner(), "MAX");
    g.nutzer->kennzeichen = "MAX";
    // Builds the logged-on state by hand. The lock moves into the user object, where notabmeld
    // finds and releases it.
    g.nutzer->sitzung = std::make_unique<sitzungssperre>(std::move(max.value()));
    // this program's working tables go with it, whoever else is logged in
    ASSERT_TRUE(QDir().mkpath(arbeitsordner(g)));
    QFile ortcursor(QDir(arbeitsordner(g)).filePath("ortcursor.dbf"));
    ASSERT_TRUE(ortcursor.open(QIODevice::WriteOnly));
    // With a file in it, the folder can only go if the log-off deletes its content too.
    ortcursor.close();
    notabmeld(g);
    EXPECT_FALSE(QFileInfo::exists(arbeitsordner(g)));
    EXPECT_FALSE(nutzerfeld("MAX", "angemeldet").asLogical());
    EXPECT_TRUE(nutzerfeld("EVA", "angemeldet").asLogical());
    // The shared table keeps its row while EVA works, in contrast to the log-off before, when
    // nobody else was there.
    EXPECT_EQ(zeilen("positionen"), 1);
    EXPECT_TRUE(sitzungssperre::lebt(datenordner(), "EVA"));
}

}  // namespace
}  // namespace kalvera::test

namespace kalvera::test {
namespace {

// Adds nothing to anmeldtest; it gives the window tests a suite name of their own.
class Anmeldfenster : public anmeldtest {};

TEST_F(Anmeldfenster, ControlsCarryTheirNamesAndStartLogsOn) {
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    nutzerAnlegen({"EVA", "eva", "", true, uhr.now(), ""});
    auto eva = sitzungssperre::halten(QDir(prog).filePath("daten"), "EVA");
    // The window may delete itself after the log-on; the QPointer lets the last check tell a
    // deleted window from a hidden one.
    QPointer<anmeldfenster> f = new anmeldfenster(g, *g.nutzer, umgebung);
    ASSERT_TRUE(f->starten());
    f->show();
    auto* name = f->findChild<QLineEdit*>("NUTZER1");
    auto* kennwort = f->findChild<QLineEdit*>("KENNWORT1");
    auto* start = f->findChild<QPushButton*>("Start1");
    auto* liste = f->findChild<QLineEdit*>("nutzl");
    ASSERT_TRUE(name && kennwort && start && liste);
    EXPECT_EQ(name->text(), "MAX");
    EXPECT_EQ(kennwort->echoMode(), QLineEdit::Password);
    EXPECT_EQ(kennwort->maxLength(), 10);
    // A screen reader must hear the caption without the mark of its shortcut key.
    EXPECT_EQ(ui::spokenName(start), ui::plainCaption(start->text()));
    EXPECT_TRUE(liste->isVisibleTo(f));
    EXPECT_TRUE(liste->text().startsWith("EVA("));

    QTest::keyClicks(kennwort, "geheim");
    dialoge.queueAnswer(ui::Answer::Yes);  // EVA works elsewhere: run all the same
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(g.nutzer->angemeldet);
    EXPECT_EQ(g.nutzer->kennzeichen.trimmed(), "MAX");
    // Carries out a pending deletion of the window, so that the check below sees its final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull() || !f->isVisible());
}

TEST_F(Anmeldfenster, ReturnGoesFromTheNameToThePasswordAndThenLogsOn) {
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    QPointer<anmeldfenster> f = new anmeldfenster(g, *g.nutzer, umgebung);
    ASSERT_TRUE(f->starten());
    f->show();
    auto* name = f->findChild<QLineEdit*>("NUTZER1");
    auto* kennwort = f->findChild<QLineEdit*>("KENNWORT1");
    ASSERT_TRUE(name && kennwort);
    name->setFocus();
    // The field may already hold a proposed name; selecting it makes the typed one replace it.
    name->selectAll();
    QTest::keyClicks(name, "MAX");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), kennwort);
    EXPECT_FALSE(g.nutzer->angemeldet);  // not started with an empty password
    QTest::keyClicks(kennwort, "geheim");
    // Now that a password is entered, the same key starts the log-on.
    QTest::keyClick(kennwort, Qt::Key_Return);
    EXPECT_TRUE(g.nutzer->angemeldet);
    EXPECT_EQ(g.nutzer->kennzeichen.trimmed(), "MAX");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull() || !f->isVisible());
}

}  // namespace
}  // namespace kalvera::test
