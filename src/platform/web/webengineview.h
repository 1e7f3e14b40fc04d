#pragma once
// The HTML view over Qt WebEngine. A page from the network never reaches the local files: neither by its
// links nor by its scripts.

#include <memory>

#include "platform/ui/htmlview.h"

namespace kalvera::web {

std::unique_ptr<ui::HtmlView> createWebEngineView(QWidget* parent);

// Qt WebEngine wants its contexts shared before the application object exists; main() calls this first.
void prepareWebEngine();

}  // namespace kalvera::web
