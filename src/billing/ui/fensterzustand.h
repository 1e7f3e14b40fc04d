#pragma once
// The program's main window as the editor supervision sees it: minimised while the user edits in the
// word processor, shown normally again when the user is done, with the program's forms in front of it.

#include <QPointer>
#include <QWidget>

#include "billing/editoraufsicht.h"

namespace kalvera {

class hauptfenster : public hauptfensterzustand {
  public:
    explicit hauptfenster(QWidget* fenster) : fenster_(fenster) {}
    bool minimiert() const override { return fenster_ && fenster_->isMinimized(); }
    void minimieren() override {
        if (fenster_) fenster_->showMinimized();
    }
    void normal() override;

  private:
    QPointer<QWidget> fenster_;
};

}  // namespace kalvera
