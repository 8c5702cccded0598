/*
 * Binds the PostgreSQL client library at run time and hands its functions out as one table of
 * pointers. The first request for the table opens the library and looks the names up one after
 * another; later requests get the same table back. A caller has to look at loadFailure before
 * calling through a pointer, because a load that stopped midway leaves the remaining pointers
 * null.
 */
#include "office/libpq_library.h"

#include <dlfcn.h>

#include "io/library_function.h"

namespace pko {
namespace {

// The name carries the ABI number 5, so dlopen takes a library of that ABI and needs no
// development package with its unversioned link.
constexpr char kLibpq[] = "libpq.so.5";

LibpqFunctions LoadLibpq() {
    LibpqFunctions pq;
    // RTLD_NOW makes a library with unresolved symbols fail here, where it can be reported, and
    // not at some later call. The handle is not closed, since the pointers are valid only while
    // the library stays loaded.
    void* library = dlopen(kLibpq, RTLD_NOW | RTLD_LOCAL);
    // The && chain stops at the first name that fails, so one absent function makes the whole
    // library count as unavailable.
    const bool found = library != nullptr &&
                       ResolveFunction(library, "PQconnectStartParams", pq.connectStartParams) &&
                       ResolveFunction(library, "PQconnectPoll", pq.connectPoll) &&
                       ResolveFunction(library, "PQstatus", pq.status) &&
                       ResolveFunction(library, "PQerrorMessage", pq.errorMessage) &&
                       ResolveFunction(library, "PQfinish", pq.finish) &&
                       ResolveFunction(library, "PQsocket", pq.socket) &&
                       ResolveFunction(library, "PQsetnonblocking", pq.setNonblocking) &&
                       ResolveFunction(library, "PQsendQuery", pq.sendQuery) &&
                       ResolveFunction(library, "PQsendQueryParams", pq.sendQueryParams) &&
                       ResolveFunction(library, "PQflush", pq.flush) &&
                       ResolveFunction(library, "PQconsumeInput", pq.consumeInput) &&
                       ResolveFunction(library, "PQisBusy", pq.isBusy) &&
                       ResolveFunction(library, "PQgetResult", pq.getResult) &&
                       ResolveFunction(library, "PQresultStatus", pq.resultStatus) &&
                       ResolveFunction(library, "PQresultErrorField", pq.resultErrorField) &&
                       ResolveFunction(library, "PQresultErrorMessage", pq.resultErrorMessage) &&
                       ResolveFunction(library, "PQclear", pq.clear) &&
                       ResolveFunction(library, "PQntuples", pq.ntuples) &&
                       ResolveFunction(library, "PQgetvalue", pq.getvalue) &&
                       ResolveFunction(library, "PQgetlength", pq.getlength) &&
                       ResolveFunction(library, "PQgetisnull", pq.getisnull) &&
                       ResolveFunction(library, "PQtransactionStatus", pq.transactionStatus) &&
                       ResolveFunction(library, "PQconninfoParse", pq.conninfoParse) &&
                       ResolveFunction(library, "PQconninfoFree", pq.conninfoFree) &&
                       ResolveFunction(library, "PQfreemem", pq.freemem) &&
                       ResolveFunction(library, "PQsetNoticeProcessor", pq.setNoticeProcessor);
    if (!found) {
        // dlerror gives null when no error is pending, and reading it clears it, hence one call
        // kept in a variable and a fallback text.
        const char* reason = dlerror();
        pq.loadFailure = std::string("библиотека клиента PostgreSQL «") + kLibpq +
                         "» недоступна (" + (reason != nullptr ? reason : "нет функции") +
                         "); установите пакет libpq5";
    }
    return pq;
}

}  // namespace

const LibpqFunctions& Libpq() {
    // A function-local static is initialised once even when threads race here. A failed load is
    // kept as well, so installing the package helps only after a restart.
    static const LibpqFunctions pq = LoadLibpq();
    return pq;
}

}  // namespace pko
