#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "app/cell_cursor.h"
#include "form/order_printout.h"
#include "order/order_record.h"

namespace pko {

// The window's view of the form: a scroll area over fixed ranges 0..600 and 0..1800 with a
// step of 1 and a page step of the viewport's size. The scroll position is the view offset:
// the form point shown at viewport point (cx, cy) is (cx + horizontal, cy + vertical).
// Paints the order it is given; the record and the appearance must outlive the view. The
// arrow keys move the cell cursor and, at the view's edge, the view. Presses and releases of
// the left button are reported, in form coordinates, to whoever listens.
class FormView final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int kHorizontalRange = 600;
    static constexpr int kVerticalRange = 1800;

    FormView(const OrderRecord& record, const FormAppearance& appearance,
             QWidget* parent = nullptr);

    QPoint ScrollPosition() const;
    const CellCursor& Cursor() const { return cursor_; }

    // Sets the cell cursor and the view's position.
    void ShowArea(const FormArea& area);

    // Keeps `widget`, a child of the viewport, over `formRect` whatever moves the view, until
    // another widget takes its place or it is destroyed.
    void KeepOverForm(QWidget& widget, const QRect& formRect);
    // Scrolls as little as it takes to show `formRect` whole with a margin of 10 pixels, where
    // the scroll range allows.
    void ScrollIntoView(const QRect& formRect);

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

  private:
    void PlaceOverlay();

    const OrderRecord& record_;
    const FormAppearance& appearance_;
    CellCursor cursor_;
    QPointer<QWidget> overlay_;
    QRect overlayRect_;
};

}  // namespace pko
