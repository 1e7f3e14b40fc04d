/*
 * Builds the condition dialog and runs it modally within one call. Double clicks in the two lists
 * and clicks on the operator buttons all insert text through einfuegen, while the check button and
 * OK share pruefen. The lambdas may refer to local variables because the dialog is destroyed
 * before the function returns.
 */
#include "frame/forms/ausdrucksgenerator.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/tables/condition.h"
#include "platform/ui/accessible.h"

namespace kalvera {

QString qtausdrucksgenerator::bedingung(const QString& titel, const QString& vorgabe,
                                        const std::vector<tables::FieldDef>& felder) {
    QDialog d(eltern_);
    d.setWindowTitle(titel);
    ui::nameControl(&d, QStringLiteral("ausdrucksgenerator"), titel);
    auto* raster = new QGridLayout(&d);

    auto* text = ui::named(new QPlainTextEdit(vorgabe, &d), QStringLiteral("bedingung"));
    auto* meldung = ui::named(new QLabel(&d), QStringLiteral("pruefung"));
    meldung->setWordWrap(true);
    // Inserts at the cursor, replacing a selection, and gives the focus back to the text so that
    // typing can go on. The pointer is captured by value because the connections below keep copies
    // of this lambda.
    auto einfuegen = [text](const QString& s) {
        text->insertPlainText(s);
        text->setFocus();
    };

    auto* feldliste = ui::named(new QListWidget(&d), QStringLiteral("felder"));
    for (const auto& f : felder) feldliste->addItem(QString::fromStdString(f.name));
    QObject::connect(feldliste, &QListWidget::itemDoubleClicked, &d,
                     [einfuegen](QListWidgetItem* i) { einfuegen(i->text()); });

    auto* funktionen = ui::named(new QListWidget(&d), QStringLiteral("funktionen"));
    for (const auto& f : tables::conditionFunctions()) funktionen->addItem(QString::fromStdString(f) + "()");
    QObject::connect(funktionen, &QListWidget::itemDoubleClicked, &d,
                     [einfuegen](QListWidgetItem* i) { einfuegen(i->text()); });

    auto* operatoren = new QWidget(&d);
    auto* opraster = new QGridLayout(operatoren);
    const char* const ops[] = {"=", "==", "<>", "<", "<=", ">", ">=", "$", "AND", "OR", "NOT", "(", ")"};
    int n = 0;
    for (const char* op : ops) {
        auto* b = new QPushButton(QString::fromLatin1(op), operatoren);
        // Push buttons in a QDialog are auto-default; without this, Enter could trigger an
        // operator button.
        b->setAutoDefault(false);
        // The blanks around the operator keep it apart from its neighbours, so AND does not run
        // into a field name. Capturing op as a pointer is enough, since string literals live as
        // long as the program.
        QObject::connect(b, &QPushButton::clicked, &d,
                         [einfuegen, op] { einfuegen(QStringLiteral(" %1 ").arg(QString::fromLatin1(op))); });
        // Seven buttons to a row: "$" has n = 7 and starts row 1 at column 0, and ")" with n = 12
        // lands in column 5.
        opraster->addWidget(b, n / 7, n % 7);
        ++n;
    }

    auto pruefen = [&]() -> bool {
        const QString t = text->toPlainText().trimmed();
        // An empty text passes, so that the user can remove a condition with OK.
        if (t.isEmpty()) {
            meldung->clear();
            return true;
        }
        auto c = tables::Condition::parse(t.toStdString(), felder);
        if (!c) {
            meldung->setText(QString::fromStdString(c.status().message));
            return false;
        }
        // Text can parse and still be no condition, for example when it yields a number or a
        // string.
        if (c->type() != tables::ExprType::Logical) {
            meldung->setText(QStringLiteral("Die Bedingung ergibt keinen logischen Wert."));
            return false;
        }
        meldung->clear();
        return true;
    };

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    // The action role emits neither accepted nor rejected, so checking leaves the dialog open.
    auto* pruefknopf = knoepfe->addButton(QStringLiteral("Prüfen"), QDialogButtonBox::ActionRole);
    QObject::connect(pruefknopf, &QPushButton::clicked, &d, [&] { pruefen(); });
    // OK is not connected straight to accept: a failed check keeps the dialog open with its
    // message showing.
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, [&] {
        if (pruefen()) d.accept();
    });
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);

    raster->addWidget(new QLabel(QStringLiteral("Felder"), &d), 0, 0);
    raster->addWidget(new QLabel(QStringLiteral("Funktionen"), &d), 0, 1);
    raster->addWidget(feldliste, 1, 0);
    raster->addWidget(funktionen, 1, 1);
    raster->addWidget(operatoren, 2, 0, 1, 2);
    raster->addWidget(text, 3, 0, 1, 2);
    raster->addWidget(meldung, 4, 0, 1, 2);
    raster->addWidget(knoepfe, 5, 0, 1, 2);
    d.resize(520, 420);
    if (d.exec() != QDialog::Accepted) return {};
    // Trimmed in the same way as in pruefen, so the answer is exactly the text that was checked.
    return text->toPlainText().trimmed();
}

}  // namespace kalvera
