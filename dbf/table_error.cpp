#include "dbf/table_error.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace pko {
namespace {

struct DosError {
    std::uint8_t code;
    const char* reason;
};

DosError DosErrorFor(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return {2, "файл не найден"};
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return {3, "путь не найден"};
        case EMFILE:
        case ENFILE:
            return {4, "слишком много открытых файлов"};
        case EACCES:
        case EPERM:
        case EISDIR:
            return {5, "доступ запрещён"};
        case EBADF:
            return {6, "файл не открыт"};
        case ENOMEM:
            return {8, "не хватает памяти"};
        case EROFS:
            return {19, "диск защищён от записи"};
        case EBUSY:
        case ETXTBSY:
            return {32, "файл занят другой программой"};
        case ENOSPC:
        case EDQUOT:
            return {39, "диск переполнен"};
        case EXDEV:
            return {17, "файлы на разных устройствах"};
        default:
            return {31, nullptr};
    }
}

// Each refusal with the DOS code closest to it.
DosError DosErrorFor(TableFault fault) {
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
    }
    return {31, "сбой"};
}

}  // namespace

TableError SystemError(int errorNumber, const std::filesystem::path& file) {
    const DosError dos = DosErrorFor(errorNumber);
    return TableError{
        TableFault::kSystem,
        dos.code,
        errorNumber,
        file,
        dos.reason ? std::string(dos.reason) : std::generic_category().message(errorNumber),
        std::nullopt};
}

TableError Refusal(TableFault fault, const std::filesystem::path& file) {
    const DosError dos = DosErrorFor(fault);
    return TableError{fault, dos.code, 0, file, dos.reason, std::nullopt};
}

}  // namespace pko
