#include "io/file_error.h"

#include <cerrno>
#include <system_error>

namespace pko {

std::string FileErrorText(int errorNumber) {
    switch (errorNumber) {
        case kNotRegularFile:
            return "это не обычный файл (канал, устройство или сокет)";
        case ENOENT:
            return "файл не найден";
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return "путь не найден";
        case EMFILE:
        case ENFILE:
            return "слишком много открытых файлов";
        case EACCES:
        case EPERM:
            return "доступ запрещён";
        case EISDIR:
            return "это папка, а не файл";
        case EBADF:
            return "файл не открыт";
        case ENOMEM:
            return "не хватает памяти";
        case EROFS:
            return "диск защищён от записи";
        case EBUSY:
        case ETXTBSY:
            return "файл занят другой программой";
        case ENOSPC:
        case EDQUOT:
            return "диск переполнен";
        case EFBIG:
            return "файл превысил допустимый размер";
        case EXDEV:
            return "файлы на разных устройствах";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            return std::generic_category().message(errorNumber);
    }
}

}  // namespace pko
