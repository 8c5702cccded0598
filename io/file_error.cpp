/*
 * Turns an error number into a Russian reason through one switch, which takes errno values and the
 * program's own two codes alike. Codes that mean the same to a user share a text, and the result
 * is a phrase without the file's name or a final period, so the caller builds the sentence around
 * it.
 */
#include "io/file_error.h"

#include <cerrno>

namespace pko {

std::string FileErrorText(int errorNumber) {
    switch (errorNumber) {
        case 0:
            return "ошибки нет";
        // This code and the next lie beyond the errno range, so they cannot collide with a system
        // case below.
        case kNotRegularFile:
            return "это не обычный файл (канал, устройство или сокет)";
        case kFileTooLarge:
            return "файл слишком велик для файла такого рода";
        case ENOENT:
            return "файл не найден";
        case ENOTDIR:
            return "путь не найден";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ELOOP:
            return "символические ссылки замкнуты в круг (или их слишком много подряд)";
        case EMFILE:
        case ENFILE:
            return "слишком много открытых файлов";
        case EACCES:
        case EPERM:
            return "доступ запрещён";
        case EISDIR:
            return "это папка, а не файл";
        // Also what an operation on a File gives after its Close.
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
            return "диск переполнен";
        case EDQUOT:
            return "превышена квота на диске";
        case EFBIG:
            return "файл превысил допустимый размер";
        case EXDEV:
            return "файлы на разных устройствах";
        case EIO:
            return "ошибка ввода-вывода";
        case EEXIST:
            return "файл с таким именем уже есть";
        case ENOTEMPTY:
            return "папка не пуста";
        // Worded for a file system that cannot do what was asked, as when Exchange cannot swap two
        // names; an EINVAL from any other cause reads the same.
        case EINVAL:
            return "файловая система не поддерживает это действие";
        case ENOTSUP:
#if ENOTSUP != EOPNOTSUPP
        // On Linux this equals ENOTSUP, and a repeated case label does not compile, so it is added
        // only where the values differ.
        case EOPNOTSUPP:
#endif
        case ENOSYS:
            return "система не поддерживает это действие";
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        // Guarded for the same reason: EAGAIN and EWOULDBLOCK are one value on Linux.
        case EWOULDBLOCK:
#endif
            return "файл временно недоступен, попробуйте ещё раз";
        case EINTR:
            return "действие прервано";
        case ENXIO:
        case ENODEV:
            return "устройство не найдено";
        case EOVERFLOW:
            return "файл слишком велик";
        case EMLINK:
            return "слишком много ссылок на файл";
        case ESTALE:
            return "файл на сетевом диске больше недоступен";
        case ETIMEDOUT:
            return "истекло время ожидания";
        case EPIPE:
            return "получатель данных закрыл канал";
        case ESPIPE:
            return "в этом файле нельзя перейти к нужному месту";
        case ENOLCK:
            return "нет свободных блокировок файлов";
        default:
            // The number is kept so that an unlisted failure can still be looked up: 9999 gives
            // "сбой системы (код 9999)".
            return "сбой системы (код " + std::to_string(errorNumber) + ")";
    }
}

}  // namespace pko
