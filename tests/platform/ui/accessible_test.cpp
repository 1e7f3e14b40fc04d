#include "platform/ui/accessible.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kalvera::ui;

TEST(Accessible, CaptionIsReadAlsoWhenSetAfterNaming) {
    QWidget w;
    auto* b = named(new QPushButton(&w), "Command1");
    b->setText("&Einstellungen");
    auto* l = named(new QLabel(&w), "Label3");
    l->setText("Entfernung:");
    auto* f = named(new QLineEdit(&w), "Text1");
    auto* g = named(new QLineEdit(&w), "namen", "Name des Patienten");
    EXPECT_EQ(b->objectName(), "Command1");
    EXPECT_EQ(spokenName(b), "Einstellungen");
    EXPECT_EQ(spokenName(l), "Entfernung:");
    EXPECT_EQ(spokenName(f), "Text1");  // a field without caption: its control name
    EXPECT_EQ(spokenName(g), "Name des Patienten");
    b->setText("Wegegeld nachts");  // a caption that changes is read as it stands
    EXPECT_EQ(spokenName(b), "Wegegeld nachts");
}

TEST(Accessible, MisnamedControlsAreReported) {
    QWidget w;
    w.setObjectName("pv_run");
    w.setWindowTitle("Formular");
    auto* layout = new QVBoxLayout(&w);
    auto add = [layout](QWidget* c) {
        layout->addWidget(c);
        return c;
    };
    // Well named: not reported.
    add(named(new QPushButton("Speichern"), "speichern"));
    add(named(new QLineEdit, "Text1"));
    add(named(new QTableView, "grid1"));
    auto* spin = named(new QDoubleSpinBox, "entfernung");
    add(spin);
    add(named(new QCalendarWidget, "kalenderblatt"));  // its month buttons are Qt's own
    auto* werkzeug = named(new QToolButton, "weiter");
    werkzeug->setToolTip("Nächster Datensatz");
    werkzeug->setAccessibleName("Nächster Datensatz");
    add(werkzeug);
    add(named(new QLabel, "bild1"));  // a picture without text is no control

    // Faults.
    auto* intern = add(new QPushButton("Einstellungen"));
    intern->setObjectName("Command1");
    intern->setAccessibleName("Command1");
    auto* leer = add(new QLineEdit);
    leer->setObjectName("Text2");
    auto* stumm = add(named(new QToolButton, "letzter"));  // no text, no tooltip, no name
    auto* ohneTipp = add(named(new QToolButton, "erster"));
    ohneTipp->setAccessibleName("Erster Datensatz");
    auto* bildknopf = add(named(new QPushButton, "Command4"));  // a picture button read by its control name
    bildknopf->setToolTip("Löschen der ausgewählten APKs");
    bildknopf->setAccessibleName("Command4");
    (void)stumm;

    const QStringList faults = misnamedControls(&w);
    ASSERT_EQ(faults.size(), 5) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith("Command1")) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].startsWith("Text2")) << faults[1].toStdString();
    EXPECT_TRUE(faults[2].startsWith("letzter")) << faults[2].toStdString();
    EXPECT_TRUE(faults[3].startsWith("erster")) << faults[3].toStdString();
    EXPECT_TRUE(faults[4].startsWith("Command4")) << faults[4].toStdString();

    // A window read by its internal name while it has a caption.
    w.setAccessibleName("pv_run");
    EXPECT_EQ(misnamedControls(&w).size(), 6);
}
