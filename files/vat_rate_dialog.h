#pragma once

#include <QDialog>

#include <optional>

#include "words/vat_text.h"

class QButtonGroup;

namespace pko {

// "НДС": which rate "В том числе" states. 20 % is chosen when it opens; "Заполнить" accepts
// and "Отменить" or Escape gives no rate.
class VatRateDialog : public QDialog {
  public:
    explicit VatRateDialog(QWidget* parent = nullptr);

    void Choose(VatRate rate);
    // The rate chosen; meaningful after the dialog was accepted.
    VatRate Rate() const;

  private:
    QButtonGroup* rates_;
};

// Runs the dialog; no value when the user cancelled.
std::optional<VatRate> AskVatRate(QWidget* parent);

}  // namespace pko
