#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

#include "app/form_area.h"
#include "form/order_printout.h"
#include "order/order_record.h"

namespace pko {

// The window's view of the form: a scroll area that scrolls exactly as far as the blank
// needs beyond the viewport, with scroll bars only while the blank does not fit. The scroll
// position is the view offset: the form point shown at viewport point (cx, cy) is
// (cx + horizontal, cy + vertical). Paints the order it is given; the record and the
// appearance must outlive the view. The arrow keys sent to the view scroll it by a step;
// those a focused child (the field editor) leaves unused do not. Presses and releases of
// the left button are reported, in form coordinates, to whoever listens.
class FormView final : public QAbstractScrollArea {
    Q_OBJECT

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

    // Keeps `widget`, a child of the viewport, over `formRect` whatever moves the view, until
    // another widget takes its place or it is destroyed.
    void KeepOverForm(QWidget& widget, const QRect& formRect);
    // Scrolls as little as it takes to show `formRect` whole with a margin of 10 pixels, where
    // the scroll range allows.
    void ScrollIntoView(const QRect& formRect);

    // Places of the form whose value cannot be right, tinted on the screen (never on paper)
    // with the reason as their tooltip.
    struct MistakeMark {
        QRect formRect;
        QString mistake;

        friend bool operator==(const MistakeMark&, const MistakeMark&) = default;
    };
    void SetMistakeMarks(std::vector<MistakeMark> marks);
    const std::vector<MistakeMark>& MistakeMarks() const { return marks_; }

  signals:
    void LeftButtonPressed(QPoint formPoint);
    void LeftButtonReleased();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void UpdateScrollRanges();
    void PlaceOverlay();

    const OrderRecord& record_;
    const FormAppearance& appearance_;
    QPointer<QWidget> overlay_;
    QRect overlayRect_;
    std::vector<MistakeMark> marks_;
};

}  // namespace pko
