#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/ui/formregistry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/modalrunner.h"

using namespace kalvera::ui;

namespace {

// A form that refuses to close while its data are unsaved.
class EntryForm : public Form {
  public:
    using Form::Form;
    bool unsaved = false;
    bool queryUnload() override { return !unsaved; }
};

}  // namespace

TEST(Form, RefusesItsCloseBoxUntilReleased) {
    Form f("anmeld");
    QSignalSpy refused(&f, &Form::closeRefused);
    QSignalSpy closed(&f, &Form::closed);
    f.show();
    EXPECT_FALSE(f.close());  // the close box
    EXPECT_FALSE(f.requestClose());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(refused.count(), 2);

    f.release();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(closed.count(), 1);

    // Shown again, the form refuses again.
    f.show();
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isOpen());
    f.release();
}

TEST(Form, ClosableFormAsksItsOwnRule) {
    EntryForm f("nutzer");
    f.setClosable(true);
    QSignalSpy refused(&f, &Form::closeRefused);
    f.show();
    f.unsaved = true;
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.requestClose());
    EXPECT_EQ(refused.count(), 2);
    EXPECT_TRUE(f.isOpen());
    f.unsaved = false;
    EXPECT_TRUE(f.requestClose());
    EXPECT_FALSE(f.isOpen());
}

TEST(FormRegistry, OpeningOrderActiveFormAndDosname) {
    FormRegistry reg;
    QSignalSpy active(&reg, &FormRegistry::activeChanged);
    auto* run = new Form("pv_run");
    run->setDosname("pv_run");
    auto* service = new Form("service");
    service->setDosname("pv_run  ");
    auto* info = new Form("info");  // empty dosname never blocks
    reg.showModeless(run);
    reg.showModeless(service);
    reg.showModeless(info);

    EXPECT_EQ(reg.forms(), (QList<Form*>{run, service, info}));
    EXPECT_EQ(reg.active(), info);
    EXPECT_EQ(reg.findByDosname("pv_run"), run);
    EXPECT_EQ(reg.findByDosname("pv_run   "), run);
    EXPECT_EQ(reg.findByDosname(""), nullptr);
    EXPECT_EQ(reg.findByDosname("nutzer"), nullptr);
    EXPECT_EQ(reg.findByName("PV_RUN"), run);

    reg.activate(run);
    EXPECT_EQ(reg.active(), run);
    run->release();  // the active form closes: the one active before it takes over
    EXPECT_EQ(reg.forms(), (QList<Form*>{service, info}));
    EXPECT_EQ(reg.active(), info);
    EXPECT_EQ(reg.findByDosname("pv_run"), service);

    delete info;  // destroyed without closing
    EXPECT_EQ(reg.forms(), (QList<Form*>{service}));
    EXPECT_EQ(reg.active(), service);
    service->release();
    EXPECT_TRUE(reg.isEmpty());
    EXPECT_EQ(reg.active(), nullptr);
    ASSERT_GE(active.count(), 1);
    EXPECT_EQ(active.last().at(0).value<Form*>(), nullptr);
    delete run;
    delete service;
}

TEST(ModalRunner, ReturnsWhenTheFormIsClosedByCode) {
    Form f("anmeld");
    QTimer::singleShot(20, &f, [&] { f.release(); });
    EXPECT_TRUE(runModal(f));
    EXPECT_FALSE(f.isOpen());
}

TEST(ModalRunner, OtherWindowsKeepWorkingWhileTheCallerWaits) {
    MainWindow main;
    auto* button = new QPushButton("Formular schließen");
    button->setObjectName("beenden");
    main.setCentralWidget(button);
    main.show();

    FormRegistry reg;
    Form f("pv_run");
    bool clicked = false;
    QObject::connect(button, &QPushButton::clicked, [&] {
        clicked = true;
        EXPECT_EQ(reg.active(), &f);  // the main window is no form: the active form stays
        f.release();
    });
    QTimer::singleShot(20, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_TRUE(reg.runModal(&f));
    EXPECT_TRUE(clicked);  // the click released the form, so it came while the caller waited
    EXPECT_TRUE(reg.isEmpty());
}

TEST(ModalRunner, NestedModalFormsReturnInTurn) {
    Form outer("pv_run");
    Form inner("nutzer");
    QStringList order;
    QTimer::singleShot(10, &outer, [&] {
        // The outer form's code opens a modal form of its own and waits for it.
        QTimer::singleShot(10, &inner, [&] {
            order << "inner released";
            inner.release();
        });
        runModal(inner);
        order << "inner returned";
        outer.release();
    });
    EXPECT_TRUE(runModal(outer));
    order << "outer returned";
    EXPECT_EQ(order, (QStringList{"inner released", "inner returned", "outer returned"}));
}

TEST(ModalRunner, DestroyedFormEndsTheWait) {
    auto* f = new Form("pv_ww");
    QTimer::singleShot(10, qApp, [f] { delete f; });
    EXPECT_TRUE(runModal(*f));
}

TEST(Form, ItsPopupsCloseWithIt) {
    Form f("pv_run");
    auto* diagnosen = new QWidget(&f, Qt::Tool);
    auto* seite = new QWidget(&f);
    auto* tief = new QWidget(seite, Qt::Window);  // a popup opened from one of the form's pages
    f.show();
    diagnosen->show();
    tief->show();
    f.release();
    EXPECT_FALSE(diagnosen->isVisible());
    EXPECT_FALSE(tief->isVisible());
}

TEST(Form, OwnedFormIsADialogOfItsOwnerAndBlocksNothing) {
    MainWindow main;
    main.show();
    Form f("pv_run");
    f.setWindowModality(Qt::WindowModal);  // would block the owner once it is the form's transient parent
    FormRegistry reg;
    reg.setOwnerWindow(&main);  // the registry hands every form the main window as its owner
    QTimer::singleShot(0, &f, [&] {
        EXPECT_EQ(f.windowHandle()->transientParent(), main.windowHandle());
        EXPECT_EQ(f.windowType(), Qt::Dialog);
        EXPECT_EQ(f.windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        f.release();
    });
    EXPECT_TRUE(reg.runModal(&f));
}
