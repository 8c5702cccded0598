#pragma once

#include "files/office_link.h"

class QWidget;

namespace pko {

// Runs `call` on a thread of its own while the window goes on drawing: the events of the
// keyboard and the mouse wait meanwhile, so no other command starts halfway through this one,
// and after a moment a small window over `parent` says that the server is being waited for.
// The office's own time limits bound the wait.
OfficeResult WaitForServer(QWidget* parent, const OfficeCall& call);

// An OfficeRunner that waits so over `parent`.
OfficeRunner ServerWaitOver(QWidget* parent);

}  // namespace pko
