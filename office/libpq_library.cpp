#include "office/libpq_library.h"

#include <dlfcn.h>

namespace pko {
namespace {

constexpr char kLibpq[] = "libpq.so.5";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

LibpqFunctions LoadLibpq() {
    LibpqFunctions pq;
    void* library = dlopen(kLibpq, RTLD_NOW | RTLD_LOCAL);
    const bool found =
        library != nullptr && Resolve(library, "PQconnectStartParams", pq.connectStartParams) &&
        Resolve(library, "PQconnectPoll", pq.connectPoll) && Resolve(library, "PQstatus", pq.status) &&
        Resolve(library, "PQerrorMessage", pq.errorMessage) && Resolve(library, "PQfinish", pq.finish) &&
        Resolve(library, "PQsocket", pq.socket) &&
        Resolve(library, "PQsetnonblocking", pq.setNonblocking) &&
        Resolve(library, "PQsendQuery", pq.sendQuery) &&
        Resolve(library, "PQsendQueryParams", pq.sendQueryParams) &&
        Resolve(library, "PQflush", pq.flush) && Resolve(library, "PQconsumeInput", pq.consumeInput) &&
        Resolve(library, "PQisBusy", pq.isBusy) && Resolve(library, "PQgetResult", pq.getResult) &&
        Resolve(library, "PQresultStatus", pq.resultStatus) &&
        Resolve(library, "PQresultErrorField", pq.resultErrorField) &&
        Resolve(library, "PQresultErrorMessage", pq.resultErrorMessage) &&
        Resolve(library, "PQclear", pq.clear) && Resolve(library, "PQntuples", pq.ntuples) &&
        Resolve(library, "PQgetvalue", pq.getvalue) && Resolve(library, "PQgetlength", pq.getlength) &&
        Resolve(library, "PQgetisnull", pq.getisnull) &&
        Resolve(library, "PQtransactionStatus", pq.transactionStatus) &&
        Resolve(library, "PQconninfoParse", pq.conninfoParse) &&
        Resolve(library, "PQconninfoFree", pq.conninfoFree) && Resolve(library, "PQfreemem", pq.freemem) &&
        Resolve(library, "PQsetNoticeProcessor", pq.setNoticeProcessor);
    if (!found) {
        const char* reason = dlerror();
        pq.loadFailure = std::string("библиотека клиента PostgreSQL «") + kLibpq +
                         "» недоступна (" + (reason != nullptr ? reason : "нет функции") +
                         "); установите пакет libpq5";
    }
    return pq;
}

}  // namespace

const LibpqFunctions& Libpq() {
    static const LibpqFunctions pq = LoadLibpq();
    return pq;
}

}  // namespace pko
