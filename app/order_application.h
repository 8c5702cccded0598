#pragma once

#include <QApplication>

#include "order/order_record.h"

namespace pko {

// The application: shows the one OrderWindow and runs until it is closed. A termination
// signal (SIGTERM, SIGINT, SIGHUP) closes open dialogs and then the window, as the user
// would, so the order is kept in "zet_p.dat".
// Moves the window of a second program in the same folder off the first one, which opened
// at the same kept place: down and right, or up and left where the screen ends.
void PlaceBesideFirstWindow(QWidget& window);

class OrderApplication final : public QApplication {
  public:
    OrderApplication(int& argc, char** argv);

    // Runs the window with `startOrder`; returns the exit code.
    int Run(const OrderRecord& startOrder);
};

}  // namespace pko
