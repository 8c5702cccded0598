#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "office/libpq_library.h"
#include "office/office_connection.h"
#include "office/office_result.h"
#include "office/office_setting.h"

namespace pko {

// The rows a statement returned, as text (UTF-8, as the server sends them).
class OfficeRows {
  public:
    OfficeRows() = default;
    explicit OfficeRows(PGresult* result) : pq_(&Libpq()), result_(result, pq_->clear) {}

    int size() const { return result_ ? pq_->ntuples(result_.get()) : 0; }
    bool IsNull(int row, int column) const {
        return pq_->getisnull(result_.get(), row, column) != 0;
    }
    std::string_view Text(int row, int column) const {
        return {pq_->getvalue(result_.get(), row, column),
                static_cast<std::size_t>(pq_->getlength(result_.get(), row, column))};
    }
    std::int64_t Number(int row, int column) const;

  private:
    const LibpqFunctions* pq_ = nullptr;  // looked up once, not for each of a list's values
    std::unique_ptr<PGresult, void (*)(PGresult*)> result_{nullptr, nullptr};
};

// A statement's parameter: text (UTF-8) or SQL NULL.
using OfficeParameter = std::optional<std::string>;

// The connection to the server under an OfficeConnection: every statement sent without
// blocking and waited for with poll against the time limits, so nothing waits on a server
// that has gone; a connection found lost between operations is made again.
class OfficeSession {
  public:
    OfficeSession(OfficeSetting setting, OfficeLimits limits);
    ~OfficeSession();
    OfficeSession(const OfficeSession&) = delete;
    OfficeSession& operator=(const OfficeSession&) = delete;

    // Connects (again); on failure the message names the server and gives its reason.
    OfficeResult Connect();

    // Makes the connection again when the server has closed it since the last statement;
    // called at the start of each operation, never inside a transaction.
    OfficeResult EnsureConnected();

    // One statement with its parameters ($1, $2, ...). A unique constraint's refusal is
    // kNumberTaken (the callers that insert know what it means), the server's time limit
    // kTimeout, a lost connection kUnreachable; `sqlState` gets the server's code of any
    // refusal. Without parameters `sql` may hold several statements.
    OfficeResult Run(std::string_view sql, std::span<const OfficeParameter> parameters = {},
                     OfficeRows* rows = nullptr, std::string* sqlState = nullptr);

    // BEGIN, and ROLLBACK unless Commit ran; for a transaction spanning several statements.
    OfficeResult Begin();
    OfficeResult Commit();
    void Rollback();

    const std::string& ShownServer() const { return shown_; }
    const OfficeLimits& Limits() const { return limits_; }

  private:
    OfficeResult Fail(OfficeFault fault, const std::string& reason) const;
    OfficeResult WaitFor(short events, std::chrono::steady_clock::time_point deadline);
    void Drop();

    OfficeSetting setting_;
    OfficeLimits limits_;
    std::string shown_;
    PGconn* connection_ = nullptr;
};

}  // namespace pko
