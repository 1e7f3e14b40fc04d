/*
 * Opens forms by name through a directory of factories and checks what comes back, what was
 * registered and which messages appeared. DoForm looks up the factory, passes the parameters on
 * and returns a modeless form, or null once a modal form has closed or nothing was opened.
 * DoFormModal and DoFormModal2 run a form to its end, while FensterOffen, FormIsObject and
 * FormIndex ask which windows are open. The fixture supplies fake dialogs, a form registry, a main
 * window and small factories that record their parameters.
 */
#include "frame/forms/formen.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QToolBar>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/leistenbefehle.h"
#include "frame/frame_test_app.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

class Formen : public ::testing::Test {
  protected:
    // Wires the context to the fixture's own objects and fills the directory with the forms that
    // the tests ask for by name.
    Formen() {
        g.dialoge = &dialoge;
        g.formulare = &registry;
        g.bildschirm = &screen;
        g.nutzer = std::make_unique<nutzer>();
        // Records the error number and answers to go on, so a failed opening returns to the test
        // and can be checked there.
        g.fehlerbehandlung = [this](globale&, const fehlerfall& f) {
            fehler.push_back(f.nummer);
            return fehlerentscheidung::weiter;
        };
        // The contacts window and the data service form share one dosname.
        modeless("pv_run", "pv_run");
        modeless("service", "pv_run");
        modeless("nutzer", "nutzer");
        modeless("info", "");
        modeless("zrk_werb", "");
        // The timer fires as soon as the modal event loop runs and releases the form. Without it
        // the call that shows the form would never return.
        verzeichnis.eintragen("modal", [this](globale&, const QVariantList& p) {
            parameter = p;
            auto* f = new ui::Form("modal");
            f->setWindowModality(Qt::ApplicationModal);
            QTimer::singleShot(0, f, [f] { f->release(); });
            return f;
        });
        // A factory may decline by returning null, which differs from a name that is not in the
        // directory.
        verzeichnis.eintragen("verweigert", [](globale&, const QVariantList&) { return nullptr; });
    }
    // Modeless forms stay open after a test. They are deleted in the destructor body, while the
    // registry and the main window still exist.
    ~Formen() override {
        for (ui::Form* f : registry.forms()) delete f;
    }

    // Registers a factory for a form that stays open. Name and dosname are captured by value,
    // because the factory runs long after this call has ended.
    void modeless(const QString& name, const QString& dosname) {
        verzeichnis.eintragen(name, [this, name, dosname](globale&, const QVariantList& p) {
            parameter = p;
            auto* f = new ui::Form(name);
            f->setDosname(dosname);
            return f;
        });
    }

    // Members are initialised in the order of declaration and Qt needs its application object
    // before a widget is built, so this must stay above screen.
    bool app_ = (frameTestApp(), true);  // before any widget
    globale g;
    ui::FakeDialogs dialoge;
    ui::FormRegistry registry;
    ui::MainWindow screen;
    formverzeichnis verzeichnis;
    QVariantList parameter;
    std::vector<int> fehler;
};

TEST_F(Formen, ModelessFormIsAnsweredWithItsOwnReference) {
    ui::Form* f = DoForm(g, verzeichnis, "nutzer", {1, "zwei", 3, 4, 5, 6});
    ASSERT_NE(f, nullptr);
    // The form carries a pointer to itself in the property "zeiger".
    EXPECT_EQ(f->property("zeiger").value<QObject*>(), f);
    EXPECT_EQ(registry.forms(), QList<ui::Form*>{f});
    EXPECT_EQ(parameter, QVariantList({1, "zwei", 3, 4, 5}));  // at most five
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Formen, TenParameters) {
    // Eleven values go in, one more than DoFormp10 passes on, so the cut after ten becomes
    // visible.
    QVariantList elf;
    for (int i = 1; i <= 11; ++i) elf << i;
    ASSERT_NE(DoFormp10(g, verzeichnis, "nutzer", elf), nullptr);
    EXPECT_EQ(parameter, elf.mid(0, 10));
}

// The wanted name is compared with the dosname of the open forms, while the message gives the open
// form's own name. With service open, whose dosname is pv_run, a wish for pv_run is refused; the
// other way round it opens, as no open form has the dosname service.
TEST_F(Formen, SecondOpeningByDosnameIsRefused) {
    struct Fall {
        const char* offen;
        const char* gewuenscht;
        const char* meldung;  // empty: opens
    };
    for (const Fall& f : {
             Fall{"pv_run", "pv_run", "Das Formular pv_run ist schon aktiv"},
             Fall{"service", "pv_run", "Das Formular service ist schon aktiv"}, Fall{"pv_run", "service", ""},
             Fall{"nutzer", "nutzer", "Das Formular nutzer ist schon aktiv"},
             Fall{"info", "info", ""},  // an empty dosname never blocks
         }) {
        // Each row starts without open forms, otherwise a form from the row before could block
        // this one.
        for (ui::Form* alt : registry.forms()) delete alt;
        dialoge.clear();
        ASSERT_NE(DoForm(g, verzeichnis, f.offen), nullptr);
        ui::Form* neu = DoForm(g, verzeichnis, f.gewuenscht);
        if (*f.meldung) {
            EXPECT_EQ(neu, nullptr) << f.offen << " / " << f.gewuenscht;
            ASSERT_EQ(dialoge.shown().size(), 1);
            EXPECT_EQ(dialoge.last()->text, f.meldung);
            EXPECT_EQ(dialoge.last()->title, "-PV-");
            EXPECT_EQ(dialoge.last()->icon, ui::Icon::Exclamation);
            EXPECT_EQ(registry.forms().size(), 1);
        } else {
            EXPECT_NE(neu, nullptr) << f.offen << " / " << f.gewuenscht;
            EXPECT_TRUE(dialoge.shown().isEmpty());
        }
    }
}

TEST_F(Formen, ModalFormReturnsAfterItClosed) {
    // Null is the normal answer here, since the form is already gone when the call returns. The
    // recorded parameter shows that it was opened.
    EXPECT_EQ(DoForm(g, verzeichnis, "modal", {"x"}), nullptr);
    EXPECT_EQ(parameter, QVariantList({"x"}));
    EXPECT_TRUE(registry.forms().isEmpty());
}

TEST_F(Formen, UnknownFormGoesToTheErrorHandler) {
    EXPECT_EQ(DoForm(g, verzeichnis, "gibtsnicht"), nullptr);
    EXPECT_EQ(fehler, std::vector<int>{err::FileNotFound});
    EXPECT_EQ(DoForm(g, verzeichnis, "verweigert"), nullptr);
    // The count stays at one: a factory that declines is not reported as an error.
    EXPECT_EQ(fehler.size(), 1u);
}

TEST_F(Formen, WhichWindowsAreOpen) {
    // The main window must be shown so that showing and hiding the side bar really changes what is
    // visible.
    screen.show();
    auto* leiste = new QToolBar;
    leiste->setObjectName("toolbarzrk");
    screen.dockTopToolBar(leiste);
    EXPECT_FALSE(FensterOffen(g));
    EXPECT_FALSE(FormIsObject(g));

    ASSERT_NE(DoForm(g, verzeichnis, "zrk_werb"), nullptr);
    // Neither the docked toolbar nor the form zrk_werb counts as an open window here.
    EXPECT_FALSE(FensterOffen(g));

    auto* seitenleiste = new QToolBar;
    seitenleiste->setObjectName("pv_htmlbar");
    screen.addToolBar(Qt::RightToolBarArea, seitenleiste);
    seitenleiste->show();
    EXPECT_TRUE(FensterOffen(g));
    seitenleiste->hide();
    EXPECT_FALSE(FensterOffen(g));

    ui::Form* info = DoForm(g, verzeichnis, "info");
    ASSERT_NE(DoForm(g, verzeichnis, "service"), nullptr);
    EXPECT_TRUE(FensterOffen(g));
    EXPECT_TRUE(FormIsObject(g));
    // The search goes by dosname and counts from 1: after zrk_werb and info, service is third.
    // Trailing blanks are ignored. A dosname that is not open gives 0, and so does an empty one,
    // although two open forms have an empty dosname.
    EXPECT_EQ(FormIndex(g, "pv_run"), 3);
    EXPECT_EQ(FormIndex(g, "pv_run  "), 3);
    EXPECT_EQ(FormIndex(g, "nutzer"), 0);
    EXPECT_EQ(FormIndex(g, ""), 0);
    registry.activate(info);
    EXPECT_TRUE(FormIsObject(g));
}

TEST_F(Formen, DoFormModalOnlyWithoutOtherWindows) {
    ASSERT_NE(DoForm(g, verzeichnis, "info"), nullptr);
    EXPECT_EQ(DoFormModal(g, verzeichnis, "modal"), nullptr);
    // The null result alone proves nothing, since a modal form that ran also gives null; the
    // message shows the refusal.
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->text,
              "Zum Start dieser Anwendung müssen alle anderen Fenster geschlossen sein!");
    EXPECT_TRUE(parameter.isEmpty());
}

TEST_F(Formen, DoFormModalWaitsForAModelessFormAndRestartsWhenAsked) {
    // A modeless form is shown modally: the call returns only after it has closed.
    verzeichnis.eintragen("frei", [](globale&, const QVariantList&) {
        auto* f = new ui::Form("frei");
        QTimer::singleShot(0, f, [f] { f->release(); });
        return f;
    });
    EXPECT_EQ(DoFormModal(g, verzeichnis, "frei"), nullptr);
    EXPECT_TRUE(registry.forms().isEmpty());
    EXPECT_TRUE(dialoge.shown().isEmpty());

    // With this flag set, DoFormModal announces the restart after the form has closed.
    g.nutzer->neustart = true;
    EXPECT_EQ(DoFormModal(g, verzeichnis, "modal"), nullptr);
    EXPECT_EQ(dialoge.standingWaitText(), "Neustart wird  ausgelöst...");

    dialoge.clear();
    EXPECT_EQ(DoFormModal2(g, verzeichnis, "modal", 7), nullptr);
    EXPECT_EQ(parameter, QVariantList({7}));
    EXPECT_TRUE(dialoge.shown().isEmpty());  // no restart
}

TEST_F(Formen, ReportButtonOpensNothing) {
    ASSERT_NE(DoForm(g, verzeichnis, "info"), nullptr);
    berichte(g, verzeichnis);
    // Only the form opened before is registered, so the call added none.
    EXPECT_EQ(registry.forms().size(), 1);
    EXPECT_TRUE(dialoge.shown().isEmpty());
    EXPECT_TRUE(fehler.empty());
}

}  // namespace
}  // namespace kalvera
