/*
 * Builds the failures the table engine reports and reduces each to a one-byte DOS code. An
 * operating-system error is made by SystemFailure, while a refusal keeps its TableFault in `what`
 * and leaves `code` at 0. The DOS code is not stored in the failure: DosCodeOf works it out on
 * request, using the fault to pick either the errno mapping or the refusal mapping.
 */
#include "dbf/table_error.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "io/file_error.h"
#include "io/result.h"

namespace pko {
namespace {

struct DosError {
    std::uint8_t code;
    const char* reason;
};

// Several errno values share one code, so the mapping cannot be reversed: ENOTDIR, ENAMETOOLONG
// and ELOOP all give 3. A value without a case gives 31.
std::uint8_t DosCodeFor(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EISDIR:
        // Not an errno name but a constant beside them, so its value must differ from the other
        // cases or the switch does not compile.
        case kNotRegularFile:
            return 5;
        case EBADF:
            return 6;
        case ENOMEM:
            return 8;
        case EROFS:
            return 19;
        case EBUSY:
        case ETXTBSY:
            return 32;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 39;
        case EXDEV:
            return 17;
        default:
            return 31;
    }
}

// Each refusal with the DOS code closest to it.
DosError DosErrorFor(TableFault fault) {
    // There is no default here, so a compiler that warns about unhandled enumerators points at a
    // newly added fault. kSystem has no row of its own and falls to the general answer at the end.
    switch (fault) {
        case TableFault::kSystem:
            break;
        case TableFault::kNotOpen:
            return {6, "таблица не открыта"};
        case TableFault::kFileTooShort:
            return {11, "файл короче заголовка таблицы (32 байт)"};
        case TableFault::kHeaderTooShort:
            return {11, "длина заголовка в таблице меньше 32 байт"};
        case TableFault::kHeaderPastEnd:
            return {11, "заголовок таблицы длиннее самого файла"};
        case TableFault::kTooManyFields:
            return {11, "в таблице больше 128 полей"};
        case TableFault::kDescriptorsPastEnd:
            return {11, "описания полей выходят за конец файла"};
        case TableFault::kRecordLengthZero:
            return {11, "длина записи в таблице равна нулю"};
        case TableFault::kRecordTooLong:
            return {11, "записи таблицы длиннее 1001 байта"};
        case TableFault::kFieldsPastRecord:
            return {11, "поля не помещаются в длину записи"};
        case TableFault::kTooManyRecords:
            return {11, "в таблице больше 65535 записей"};
        case TableFault::kRecordsPastEnd:
            return {11, "в файле меньше записей, чем указано в заголовке"};
        case TableFault::kNoSuchRecord:
            return {13, "такой записи в таблице нет"};
        case TableFault::kBadStructure:
            return {13, "неверное описание структуры таблицы"};
        case TableFault::kReadOnly:
            return {5, "таблица открыта только для чтения"};
    }
    return {31, "сбой"};
}

}  // namespace

Failure SystemError(int errorNumber, const std::filesystem::path& file) {
    return SystemFailure(errorNumber, file);
}

Failure Refusal(TableFault fault, const std::filesystem::path& file) {
    return Failure{.what = static_cast<int>(fault),
                   .code = 0,
                   .file = file,
                   .reason = DosErrorFor(fault).reason,
                   .record = std::nullopt};
}

// The cast checks nothing: it relies on `what` holding a TableFault number, as Refusal stores it.
TableFault TableFaultOf(const Failure& failure) { return static_cast<TableFault>(failure.what); }

std::uint8_t DosCodeOf(const Failure& failure) {
    const TableFault fault = TableFaultOf(failure);
    // Only for kSystem is `failure.code` read as an errno, so ENOSPC gives 39. For a refusal the
    // fault alone decides, so kReadOnly gives 5.
    return fault == TableFault::kSystem ? DosCodeFor(failure.code) : DosErrorFor(fault).code;
}

}  // namespace pko
