#pragma once

// The Qt boundary of the core's CP1251 texts.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace pko {

QString QStringFromCp1251(std::string_view cp1251);

// nullopt when the text holds a character CP1251 cannot; `firstFailure` then receives its
// index in the QString.
std::optional<std::string> Cp1251FromQString(const QString& text,
                                             qsizetype* firstFailure = nullptr);

}  // namespace pko
