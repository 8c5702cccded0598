#pragma once

#include <QDialog>

#include <optional>
#include <span>
#include <vector>

#include "words/vat_text.h"

class QButtonGroup;

namespace pko {

// "НДС": which rate "В том числе" states, out of `rates` (VatRatesOn the order's date). The
// first is chosen when it opens; "Заполнить" accepts and "Отменить" or Escape gives no rate.
class VatRateDialog : public QDialog {
  public:
    explicit VatRateDialog(std::span<const VatRate> rates, QWidget* parent = nullptr);

    // Chooses `rate` when it is offered.
    void Choose(VatRate rate);
    // The rate chosen; meaningful after the dialog was accepted.
    VatRate Rate() const;

  private:
    std::vector<VatRate> rates_;
    QButtonGroup* buttons_;
};

// Runs the dialog; no value when the user cancelled.
std::optional<VatRate> AskVatRate(QWidget* parent, std::span<const VatRate> rates);

}  // namespace pko
