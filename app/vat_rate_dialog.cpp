/*
 * Shows one radio button for each VAT rate and returns the rate picked, or nothing when the dialog
 * is cancelled. A button's id is the index of its rate in the dialog's own copy of the list, and
 * both presetting and reading the choice go through that index.
 */
#include "app/vat_rate_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pko {
namespace {

QString RateText(VatRate rate) {
    return rate.none ? QStringLiteral("Без НДС") : QStringLiteral("НДС %1 %").arg(rate.percent);
}

}  // namespace

VatRateDialog::VatRateDialog(std::span<const VatRate> rates, QWidget* parent)
    : QDialog(parent), rates_(rates.begin(), rates.end()), buttons_(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("НДС"));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < rates_.size(); ++i) {
        auto* button = new QRadioButton(RateText(rates_[i]), this);
        // The id is given explicitly because QButtonGroup would otherwise assign negative ids,
        // which cannot serve as indexes: the second button gets 1 and stands for rates_[1].
        buttons_->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
    }
    if (!rates_.empty()) buttons_->button(0)->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Заполнить"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void VatRateDialog::Choose(VatRate rate) {
    const auto found = std::find(rates_.begin(), rates_.end(), rate);
    // A rate that is not offered leaves the present choice as it is.
    if (found != rates_.end())
        buttons_->button(static_cast<int>(found - rates_.begin()))->setChecked(true);
}

VatRate VatRateDialog::Rate() const {
    const int chosen = buttons_->checkedId();
    // checkedId() is -1 when no button is checked; the first rate then stands in, which requires a
    // list that is not empty.
    return chosen < 0 ? rates_.front() : rates_[static_cast<std::size_t>(chosen)];
}

std::optional<VatRate> AskVatRate(QWidget* parent, std::span<const VatRate> rates) {
    VatRateDialog dialog(rates, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Rate();
}

}  // namespace pko
