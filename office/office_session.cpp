/*
 * Talks to PostgreSQL through libpq without blocking beyond a deadline. Connect starts a
 * connection and sets it up, EnsureConnected renews a dead one between transactions, and Run sends
 * statements, collects the results and sorts the server's error codes into office faults. These
 * share the one connection_: when it is lost or an answer is overdue, Drop closes it and sets it
 * to null, and the next Run connects again. WaitFor does the waiting, and Fail writes the messages
 * with passwords masked.
 */
#include "office/office_session.h"

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "office/connection_text.h"

namespace pko {
namespace {

using Clock = std::chrono::steady_clock;

// How much longer than the server's own time limit the desk waits for its answer: the server
// undoes a statement past the limit and says so, which takes a moment to arrive.
constexpr std::chrono::milliseconds kAnswerGrace{2000};

std::string WithoutTrailingNewlines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The server's notices (a table there already, ...) are no business of the desk's user.
void IgnoreNotice(void*, const char*) {}

// Rounds to tenths and writes a decimal comma: 2000 ms gives "2 с", and 12345 ms gives 123 tenths,
// "12,3 с".
std::string Seconds(std::chrono::milliseconds limit) {
    const auto tenths = (limit.count() + 50) / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text + " с";
}

}  // namespace

// Text that is no number, or one too large for 64 bits, gives 0, so a caller to whom NULL matters
// asks IsNull first.
std::int64_t OfficeRows::Number(int row, int column) const {
    const std::string_view text = Text(row, column);
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

OfficeSession::OfficeSession(OfficeSetting setting, OfficeLimits limits)
    : setting_(std::move(setting)), limits_(limits), shown_(ShownConnection(setting_.connection)) {}

OfficeSession::~OfficeSession() { Drop(); }

// Can be called again without harm, since the pointer is null afterwards. Closing the connection
// also makes the server undo an open transaction.
void OfficeSession::Drop() {
    if (connection_ != nullptr) Libpq().finish(connection_);
    connection_ = nullptr;
}

OfficeResult OfficeSession::Fail(OfficeFault fault, const std::string& reason) const {
    std::string text;
    switch (fault) {
        case OfficeFault::kUnreachable:
            text = "Нет связи с сервером конторы «" + shown_ + "»: " + reason;
            break;
        case OfficeFault::kTimeout:
            text = "Сервер конторы «" + shown_ + "» не ответил вовремя: " + reason;
            break;
        default:
            text = "Сервер конторы «" + shown_ + "» отказал: " + reason;
            break;
    }
    // A server's or the library's reason never quotes a password, but should one ever do,
    // it is not shown either.
    const PasswordSpans passwords = FindPasswords(setting_.connection);
    // The search covers the finished text, so the shown server name is masked as well as the
    // reason.
    for (const auto& [start, length] : passwords.spans) {
        const std::string secret = setting_.connection.substr(start, length);
        if (secret.size() < 3) continue;
        for (std::size_t at; (at = text.find(secret)) != std::string::npos;)
            text.replace(at, secret.size(), "***");
    }
    return OfficeFailure(fault, text);
}

// Success means only that poll reported something, which can be an error or a hang-up; the libpq
// call that follows finds out which. A timeout carries no reason, because callers recognise the
// fault and write their own message.
OfficeResult OfficeSession::WaitFor(short events, Clock::time_point deadline) {
    pollfd descriptor{Libpq().socket(connection_), events, 0};
    if (descriptor.fd < 0) return Fail(OfficeFault::kUnreachable, "соединение закрыто");
    while (true) {
        // Worked out anew each round, so that an interrupted poll does not lengthen the wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return OfficeFailure(OfficeFault::kTimeout, {});
        // poll takes an int, so very long waits are cut to 2^30 ms; when such a piece runs out,
        // the loop goes round again.
        const int ready =
            ::poll(&descriptor, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready > 0) return {};
        if (ready < 0 && errno != EINTR)
            return Fail(OfficeFault::kUnreachable, "ожидание ответа прервано");
    }
}

OfficeResult OfficeSession::Connect() {
    Drop();
    const LibpqFunctions& pq = Libpq();
    if (!pq.loadFailure.empty()) {
        return OfficeFailure(OfficeFault::kLibrary,
                             "Нет связи с сервером конторы «" + shown_ + "»: " + pq.loadFailure);
    }
    // Whole seconds, rounded up and at least 2: 1500 ms gives 2, and 2500 ms gives 3.
    const auto seconds = std::max<long long>(
        2, (std::chrono::duration_cast<std::chrono::milliseconds>(limits_.connect).count() + 999) /
               1000);
    const std::string timeout = std::to_string(seconds);
    // The setting's own values win over the first two; the texts must come as UTF-8.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", "client_encoding",
                              nullptr};
    const char* values[] = {timeout.c_str(), "pko", setting_.connection.c_str(), "UTF8", nullptr};
    // The 1 lets libpq read dbname as a whole connection string. Later keywords win over earlier
    // ones, so client_encoding has to stand after it.
    connection_ = pq.connectStartParams(keywords, values, 1);
    if (connection_ == nullptr) return Fail(OfficeFault::kUnreachable, "не хватает памяти");
    const Clock::time_point deadline = Clock::now() + limits_.connect;
    // libpq asks that the first wait be for writing, before connectPoll has been called at all.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (pq.status(connection_) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        // WaitFor asks for the socket each time, as libpq may change it between polls, for
        // instance when it tries another address.
        const OfficeResult waited =
            WaitFor(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
        if (FaultOf(waited) == OfficeFault::kTimeout) {
            Drop();
            return Fail(OfficeFault::kUnreachable,
                        "сервер не ответил за " + Seconds(limits_.connect));
        }
        // The status is not OK yet at this point, so the check after the loop reports the failure.
        if (!waited.Ok()) break;
        polling = pq.connectPoll(connection_);
    }
    if (pq.status(connection_) != CONNECTION_OK) {
        // Copied before Drop, because the message belongs to the connection.
        const std::string reason = WithoutTrailingNewlines(pq.errorMessage(connection_));
        Drop();
        return Fail(OfficeFault::kUnreachable,
                    reason.empty() ? "соединение не установлено" : reason);
    }
    pq.setNoticeProcessor(connection_, IgnoreNotice, nullptr);
    // Without this, sending a large statement could block inside libpq, where the deadline is not
    // watched.
    if (pq.setNonblocking(connection_, 1) != 0) {
        Drop();
        return Fail(OfficeFault::kUnreachable, "соединение не переходит в неблокирующий режим");
    }
    const std::string limit = std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(limits_.statement).count());
    // The order images are read as hex whatever the database's own setting of bytea_output.
    return Run("SET statement_timeout = " + limit +
               "; SET client_min_messages = warning; SET bytea_output = hex");
}

// Belongs before Begin, since a reconnect would silently leave the transaction behind.
OfficeResult OfficeSession::EnsureConnected() {
    const LibpqFunctions& pq = Libpq();
    if (connection_ == nullptr || pq.status(connection_) != CONNECTION_OK) return Connect();
    // A server that ended the connection (restarted, or its administrator did) has said so
    // on the socket, its farewell and then the end: looks that do not wait find both.
    for (int looks = 0; looks < 4; ++looks) {
        pollfd descriptor{pq.socket(connection_), POLLIN, 0};
        // A poll of 0 ms returns at once; nothing to read means no sign of an ended connection.
        if (::poll(&descriptor, 1, 0) <= 0) break;
        if (pq.consumeInput(connection_) == 0 || pq.status(connection_) != CONNECTION_OK)
            return Connect();
    }
    return {};
}

// `rows` is written only on success, and `sqlState` only when the server reports an error. The
// first failure is the one returned.
OfficeResult OfficeSession::Run(std::string_view sql, std::span<const OfficeParameter> parameters,
                                OfficeRows* rows, std::string* sqlState) {
    const LibpqFunctions& pq = Libpq();
    if (connection_ == nullptr) {
        if (OfficeResult connected = Connect(); !connected.Ok()) return connected;
    }
    const std::string statement(sql);
    int sent = 0;
    // sendQuery accepts several statements separated by semicolons, which the schema steps and the
    // SET statements need; sendQueryParams accepts just one.
    if (parameters.empty()) {
        sent = pq.sendQuery(connection_, statement.c_str());
    } else {
        std::vector<const char*> values;
        std::vector<int> lengths;
        values.reserve(parameters.size());
        for (const OfficeParameter& parameter : parameters) {
            // A null pointer sends SQL NULL, while an empty string stays an empty text. The
            // pointers refer to the caller's parameters, which outlive the call.
            values.push_back(parameter ? parameter->c_str() : nullptr);
            lengths.push_back(parameter ? static_cast<int>(parameter->size()) : 0);
        }
        sent = pq.sendQueryParams(connection_, statement.c_str(), static_cast<int>(values.size()),
                                  nullptr, values.data(), lengths.data(), nullptr, 0);
    }
    const auto lost = [&] {
        const std::string reason = WithoutTrailingNewlines(pq.errorMessage(connection_));
        Drop();
        return Fail(OfficeFault::kUnreachable,
                    "связь потеряна" + (reason.empty() ? std::string() : " (" + reason + ")"));
    };
    if (sent == 0) return lost();
    // One deadline covers sending and all the results: a limit of 10 s gives 12 s in all.
    const Clock::time_point deadline = Clock::now() + limits_.statement + kAnswerGrace;
    const auto timedOut = [&] {
        Drop();
        return Fail(OfficeFault::kTimeout,
                    "ответа нет дольше " + Seconds(limits_.statement + kAnswerGrace));
    };
    // flush returns 1 while data is still unsent. Reading is watched too, because a server that is
    // itself waiting to send may not take in more until its output is consumed.
    for (int flushed; (flushed = pq.flush(connection_)) != 0;) {
        if (flushed < 0) return lost();
        const OfficeResult waited = WaitFor(POLLIN | POLLOUT, deadline);
        if (FaultOf(waited) == OfficeFault::kTimeout) return timedOut();
        if (!waited.Ok() || pq.consumeInput(connection_) == 0) return lost();
    }
    OfficeRows last;
    std::optional<OfficeResult> failure;
    // libpq accepts no new command until getResult has returned null, so the loop goes on even
    // after an error.
    while (true) {
        while (pq.isBusy(connection_) != 0) {
            const OfficeResult waited = WaitFor(POLLIN, deadline);
            if (FaultOf(waited) == OfficeFault::kTimeout) return timedOut();
            if (!waited.Ok() || pq.consumeInput(connection_) == 0) return lost();
        }
        PGresult* result = pq.getResult(connection_);
        if (result == nullptr) break;
        OfficeRows held(result);
        const ExecStatusType status = pq.resultStatus(result);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            // Of several statements, the last successful result is the one kept.
            last = std::move(held);
            continue;
        }
        if (failure) continue;
        const char* state = pq.resultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string code = state != nullptr ? state : "";
        if (sqlState != nullptr) *sqlState = code;
        const char* primary = pq.resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const std::string reason =
            WithoutTrailingNewlines(primary != nullptr ? primary : pq.resultErrorMessage(result));
        // 23505 is a unique violation and 57014 a cancelled statement, as when statement_timeout
        // runs out. Class 08 and the 57P codes concern the connection or a server shutting down.
        if (code == "23505") {
            failure = Fail(OfficeFault::kNumberTaken, reason);
        } else if (code == "57014") {
            failure = Fail(OfficeFault::kTimeout, reason);
        } else if (code.starts_with("08") || code.starts_with("57P") ||
                   pq.status(connection_) == CONNECTION_BAD) {
            failure = Fail(OfficeFault::kUnreachable, reason);
        } else {
            failure = Fail(OfficeFault::kRefused, reason);
        }
    }
    // An error already reported by the server is kept in preference to the general message of a
    // lost connection.
    if (pq.status(connection_) == CONNECTION_BAD) {
        if (!failure) failure = lost();
        Drop();
    }
    if (failure) return *failure;
    if (rows != nullptr) *rows = std::move(last);
    return {};
}

OfficeResult OfficeSession::Begin() { return Run("BEGIN"); }

OfficeResult OfficeSession::Commit() { return Run("COMMIT"); }

// Does nothing when the connection is gone or no transaction is open. The result is ignored, as
// the caller already has the failure that led here.
void OfficeSession::Rollback() {
    if (connection_ != nullptr && Libpq().transactionStatus(connection_) != PQTRANS_IDLE) {
        static_cast<void>(Run("ROLLBACK"));
    }
}

}  // namespace pko
