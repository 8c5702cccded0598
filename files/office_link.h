#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "office/office_connection.h"
#include "office/office_result.h"
#include "office/office_setting.h"

namespace pko {

// Runs one call to the office server and returns its result. The window runs it on a thread
// of its own so that it keeps drawing while the server answers; a batch command or a test
// runs it in place.
using OfficeCall = std::function<OfficeResult()>;
using OfficeRunner = std::function<OfficeResult(const OfficeCall& call)>;
inline OfficeResult RunHere(const OfficeCall& call) { return call(); }

// A desk's one connection to the office server, made when first needed and made again on the
// next call after making it failed. Each call, the making included, goes through `run`; the
// operations of office/ reconnect once by themselves after a lost connection.
class OfficeLink {
  public:
    explicit OfficeLink(OfficeSetting setting, OfficeRunner run = RunHere, OfficeLimits limits = {})
        : setting_(std::move(setting)), run_(std::move(run)), limits_(limits) {}

    // Runs `call` over the connection, connecting first when there is none.
    OfficeResult Run(const std::function<OfficeResult(OfficeConnection& connection)>& call) {
        return run_([&]() -> OfficeResult {
            if (!connection_) {
                OfficeResult opened = OfficeConnection::Open(setting_, connection_, limits_);
                if (!opened.Ok()) return opened;
                if (!desk_.empty()) connection_->SetDesk(desk_);
            }
            return call(*connection_);
        });
    }

    const OfficeSetting& Setting() const { return setting_; }
    // Who saves from here, instead of the account and the machine (see OfficeConnection).
    void SetDesk(std::string desk) { desk_ = std::move(desk); }

  private:
    OfficeSetting setting_;
    OfficeRunner run_;
    OfficeLimits limits_;
    std::string desk_;
    std::unique_ptr<OfficeConnection> connection_;
};

}  // namespace pko
