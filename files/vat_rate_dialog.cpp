/*
 * Asks for a VAT rate with one radio button for each row of a table. The button group uses the
 * numeric value of VatRate as the button's id, which lets Choose find a button by rate and Rate
 * turn the checked button back into a rate. AskVatRate wraps the whole exchange in one call.
 */
#include "files/vat_rate_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pko {
namespace {

// The rows are shown in this order. A rate without a row has no button, and Choose would then get
// a null pointer from the group.
constexpr struct {
    VatRate rate;
    const char16_t* text;
} kRates[] = {
    {VatRate::k20, u"НДС 20 %"},
    {VatRate::k10, u"НДС 10 %"},
    {VatRate::k0, u"НДС 0 %"},
    {VatRate::kNone, u"Без НДС"},
};

}  // namespace

VatRateDialog::VatRateDialog(QWidget* parent) : QDialog(parent), rates_(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("НДС"));
    auto* layout = new QVBoxLayout(this);
    for (const auto& entry : kRates) {
        auto* button = new QRadioButton(QString::fromUtf16(entry.text), this);
        rates_->addButton(button, static_cast<int>(entry.rate));
        layout->addWidget(button);
    }
    // The group is exclusive, so from here on one button stays checked and Rate does not meet the
    // id -1 that means none.
    Choose(VatRate::k20);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Заполнить"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void VatRateDialog::Choose(VatRate rate) {
    rates_->button(static_cast<int>(rate))->setChecked(true);
}

VatRate VatRateDialog::Rate() const { return static_cast<VatRate>(rates_->checkedId()); }

std::optional<VatRate> AskVatRate(QWidget* parent) {
    // The dialog lives until the return, so the rate is read while its buttons still exist.
    VatRateDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Rate();
}

}  // namespace pko
