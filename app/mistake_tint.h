#pragma once

#include <QColor>

namespace pko {

// The tint of a value that cannot be right, on the form and in its editor; never on paper.
inline const QColor kMistakeTint{255, 205, 205};

}  // namespace pko
