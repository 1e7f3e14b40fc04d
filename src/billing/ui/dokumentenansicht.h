#pragma once
// The program's own preview of a billing document: its text, read-only, with a button that opens it in
// the editor. Each running program shows its own document.

#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace kalvera {

class dokumentenansicht : public QWidget {
  public:
    explicit dokumentenansicht(QWidget* parent = nullptr);
    // Shows the document's text; a document that cannot be read shows why.
    void zeigen(const QString& pfad);
    const QString& dokument() const { return pfad_; }
    void setBearbeiten(std::function<void(const QString&)> f) { bearbeiten_ = std::move(f); }

  private:
    QPlainTextEdit* text_;
    QPushButton* oleeditieren_;
    QString pfad_;
    std::function<void(const QString&)> bearbeiten_;
};

}  // namespace kalvera
