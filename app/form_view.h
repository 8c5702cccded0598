#pragma once

#include <QAbstractScrollArea>
#include <QPoint>

#include "app/form_area.h"
#include "form/order_printout.h"
#include "order/order_record.h"

namespace pko {

// The window's view of the form: a scroll area that scrolls exactly as far as the blank
// needs beyond the viewport, with scroll bars only while the blank does not fit. The scroll
// position is the view offset: the form point shown at viewport point (cx, cy) is
// (cx + horizontal, cy + vertical). Paints the order it is given; the record and the
// appearance must outlive the view. The arrow keys sent to the view scroll it by a step;
// those a focused child (the field editor) leaves unused do not.
class FormView final : public QAbstractScrollArea {
  public:
    // One arrow key's scroll, and the scroll bars' single step.
    static constexpr int kHorizontalKeyStep = 10;
    static constexpr int kVerticalKeyStep = 24;

    FormView(const OrderRecord& record, const FormAppearance& appearance,
             QWidget* parent = nullptr);

    QPoint ScrollPosition() const;

    // Scrolls so that the area's corner lies kFormAreaMargin in from the viewport's top-left
    // corner, as far as the scroll range allows.
    void ShowArea(const FormArea& area);

    // The whole blank inside the view's frame, without scroll bars.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UpdateScrollRanges();

    const OrderRecord& record_;
    const FormAppearance& appearance_;
};

}  // namespace pko
