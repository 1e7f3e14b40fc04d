// The browser form: its address and the rule for the web access data.
#include "ftp/ui/http_brow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

TEST(HttpBrow, AddressAndAccessDataOnlyForTheMakersHostOverHttps) {
    // An address typed without a scheme gets https, while a scheme that is already there stays, so
    // an explicit http address is not lifted to https.
    EXPECT_EQ(browseradresse(QStringLiteral("www.kalvera.example/kunden")),
              QUrl(QStringLiteral("https://www.kalvera.example/kunden")));
    EXPECT_EQ(browseradresse(QStringLiteral("http://www.kalvera.example")),
              QUrl(QStringLiteral("http://www.kalvera.example")));
    struct Fall {
        const char* url;
        bool zugang;
    };
    // The last two cases hold the maker's host only as the front part of a longer host name and
    // inside the query. A plain text search would accept both, so the rule has to compare the
    // whole host, without regard to case.
    const Fall faelle[] = {
        {"https://www.kalvera.example/kunden", true},
        {"https://WWW.KALVERA.EXAMPLE/", true},
        {"http://www.kalvera.example/kunden", false},  // never in clear
        {"https://www.kalvera.example.other.example/", false},
        {"https://fremd.example/?host=www.kalvera.example", false},
    };
    for (const auto& f : faelle) {
        // The user name goes in with blanks around it and must come back as "kunde".
        const auto z = browserzugang(QUrl(QString::fromLatin1(f.url)), QStringLiteral("www.kalvera.example"),
                                     QStringLiteral(" kunde "), QStringLiteral("geheim"));
        EXPECT_EQ(z.has_value(), f.zugang) << f.url;
        if (z) EXPECT_EQ(*z, std::pair(QStringLiteral("kunde"), QStringLiteral("geheim")));
    }
    EXPECT_FALSE(browserzugang(QUrl(QStringLiteral("https://www.kalvera.example/")),
                               QStringLiteral("www.kalvera.example"), QString(),
                               QString()));  // a user without access data: no log-on
}

// The program around the form: scripted dialogs, a clock, the main window and a user.
class HttpBrowForm : public ::testing::Test {
  protected:
    void SetUp() override {
        g.dialoge = &dialoge;
        g.uhr = &uhr;
        g.formulare = &formulare;
        // The context is given the addresses of the fixture's own members. It is declared after
        // them and therefore destroyed first, while they still exist.
        g.bildschirm = &haupt;
        g.nutzer = std::make_unique<nutzer>();
        // The blanks are deliberate: the caption test expects "(abc)", so the form has to trim the
        // mark.
        g.nutzer->kennzeichen = QStringLiteral(" abc ");
    }
    ui::FakeDialogs dialoge;
    ui::FakeClock uhr;
    ui::FormRegistry formulare;
    ui::MainWindow haupt;
    globale g;
};

TEST_F(HttpBrowForm, OpensTheParameterWithTheUsersMarkInTheCaption) {
    g.nutzer->pv_user = QStringLiteral("kunde");
    g.nutzer->pv_pass = QStringLiteral("geheim");
    // The form takes ownership of the view that the factory makes. This plain pointer is kept for
    // looking inside and is valid only while the form lives.
    ui::FakeHtmlView* ansicht = nullptr;
    http_brow f(
        g,
        [&](QWidget* p) {
            auto v = std::make_unique<ui::FakeHtmlView>(p);
            ansicht = v.get();
            return v;
        },
        QStringLiteral("www.kalvera.example"));
    ASSERT_TRUE(f.starten(QStringLiteral("www.kalvera.example/kunden")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("(abc)->:https://www.kalvera.example/kunden"));
    EXPECT_EQ(ansicht->navigations, QStringList({"https://www.kalvera.example/kunden"}));
    EXPECT_EQ(f.cboURL()->currentText(), QStringLiteral("https://www.kalvera.example/kunden"));
    ASSERT_TRUE(ansicht->credentials);
    // The view asks for the access data per address, so the host rule applies again to each
    // address and not just to the one opened first.
    EXPECT_TRUE(ansicht->credentials(QUrl(QStringLiteral("https://www.kalvera.example/kunden"))));
    EXPECT_FALSE(ansicht->credentials(QUrl(QStringLiteral("https://fremd.example/"))));
    EXPECT_TRUE(ui::misnamedControls(&f).isEmpty()) << ui::misnamedControls(&f).join('\n').toStdString();
}

TEST_F(HttpBrowForm, TheAddressBoxOffersTheUsersEarlierAddressesNewestFirst) {
    QTemporaryDir dir;
    g.nutzer->tempverz = dir.path() + QLatin1Char('/');
    // The name carries no extension; the table appears on disk with ".dbf" added, which is checked
    // below.
    g.nutzer->urlhistdn = g.nutzer->tempverz + QStringLiteral("urlhist_abc");
    auto eintraege = [](const QComboBox* b) {
        QStringList l;
        for (int i = 0; i < b->count(); ++i) l << b->itemText(i);
        return l;
    };
    {
        // The block destroys the first form before the second one is made, so the second can know
        // the earlier addresses only from the table. The view factory is empty, as the history
        // needs no view.
        http_brow f(g, {}, QStringLiteral("www.kalvera.example"));
        ASSERT_TRUE(f.starten(QStringLiteral("www.kalvera.example/kunden")));
        // Moving the clock gives the second visit a later time than the first, which makes "newest
        // first" a definite order.
        uhr.set(uhr.now().addSecs(5));
        f.navigate(QStringLiteral("https://b.example"));
        EXPECT_EQ(eintraege(f.cboURL()),
                  QStringList({"https://b.example", "https://www.kalvera.example/kunden"}));
    }
    EXPECT_TRUE(QFile::exists(g.nutzer->urlhistdn + QStringLiteral(".dbf")));
    uhr.set(uhr.now().addSecs(5));
    http_brow f(g, {}, QStringLiteral("www.kalvera.example"));
    ASSERT_TRUE(f.starten(QStringLiteral("www.kalvera.example/kunden")));
    // the earlier visits came back from the table; the new visit of an earlier address moves it first
    EXPECT_EQ(eintraege(f.cboURL()),
              QStringList({"https://www.kalvera.example/kunden", "https://b.example"}));
    EXPECT_EQ(f.cboURL()->currentText(), QStringLiteral("https://www.kalvera.example/kunden"));
}

}  // namespace
}  // namespace kalvera
